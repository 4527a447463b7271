// Command line of the skin generator (see CMakeLists.txt).
#include <QDir>
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "SkinArt.h"
#include "SkinPreview.h"

namespace {

// Writes every image from DrawAllImages as a PNG at compression level 9, after creating the png
// and icon subfolders. Image 229 goes to icon/ and every other id to png/, the same paths
// WritePreview reads back. Returns 1 at the first failed save, which leaves earlier files written,
// and 0 otherwise.
int WriteImages(const QString& resDir) {
  QDir().mkpath(resDir + "/png");
  QDir().mkpath(resDir + "/icon");
  for (const auto& [id, image] : skin_gen::DrawAllImages()) {
    const QString path = id == 229 ? QString("%1/icon/%2.png").arg(resDir).arg(id)
                                   : QString("%1/png/%2.png").arg(resDir).arg(id);
    if (!image.save(path, "PNG", 9)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Makes Qt render offscreen so the tool needs no display, but keeps any platform already named
  // in the environment.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Exit codes: 0 on success, 1 on a failed write or preview, 2 on a wrong command line.
  if (args.size() == 3 && args[1] == "images") return WriteImages(args[2]);
  if (args.size() == 4 && args[1] == "preview") return skin_gen::WritePreview(args[2], args[3]) ? 0 : 1;
  std::fprintf(stderr, "usage: skin-gen images <res dir> | skin-gen preview <res dir> <out.png>\n");
  return 2;
}
