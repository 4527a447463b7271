/*
 * Decodes a PNG resource into a premultiplied-alpha surface and hands it to the window system's
 * layered-window update, leaving the blend settings and the surface in the caller's objects.
 */
#include "app/LayeredBackground.h"

#include "platform/paint/Bitmap.h"
#include "res/ProgramResources.h"

void ApplyBackgroundImage(platform::LayeredWindowTarget& window, int pngId, platform::BlendFunction& blend,
                          platform::paint::Surface& memoryDC) {
  blend = {platform::AC_SRC_OVER, 0, 250, platform::AC_SRC_ALPHA};
  window.AddLayeredStyle();
  const auto bytes = res::ProgramResources().Find(unsigned(pngId), u"PNG");
  // A missing or undecodable image leaves the window layered but unpainted.
  if (!bytes) return;
  const platform::paint::Bitmap image = platform::paint::Bitmap::Decode(*bytes);
  if (image.IsNull()) return;
  memoryDC = platform::paint::Surface({image.Width(), image.Height()});
  // Per-pixel alpha blending expects premultiplied pixels.
  memoryDC.Pixels() = image.ConvertedTo(platform::paint::PixelFormat::PremultipliedArgb);
  // The library handle is looked up once per process and kept.
  static platform::WindowSystemLibrary* library = platform::LoadWindowSystemLibrary("User32.DLL");
  auto update = reinterpret_cast<platform::UpdateLayeredWindowFunction>(
      platform::FindWindowSystemFunction(library, "UpdateLayeredWindow"));
  if (update == nullptr) return;
  const platform::paint::Point destination = window.ScreenPosition();
  const platform::paint::Size size{image.Width(), image.Height()};
  const platform::paint::Point source{0, 0};
  update(&window, &destination, &size, &memoryDC, &source, 0, &blend, platform::ULW_ALPHA);
}
