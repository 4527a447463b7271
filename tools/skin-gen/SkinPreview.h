#pragma once
#include <QString>

namespace skin_gen {

// Composes the committed images of resDir as the window shows them: the
// start, folder and progress screens over a desktop, and a sheet of every
// face with its hover and disabled looks. False when an image is missing.
bool WritePreview(const QString& resDir, const QString& outPath);

}  // namespace skin_gen
