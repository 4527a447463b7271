#pragma once
#include <QString>

namespace skin_gen {

// Shows the images of resDir as the window does: the start, folder and
// progress screens over a desktop, and a sheet of every face with its hover
// and disabled looks. The faces, the bar, the texts and the link are painted
// by the program's own controls from resDir's PNGs; needs a QApplication.
// False when an image is missing.
bool WritePreview(const QString& resDir, const QString& outPath);

}  // namespace skin_gen
