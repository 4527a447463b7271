/*
 * Makes a window layered and gives it one PNG resource as its whole picture: the image is drawn
 * into a transparent surface of its own size, which goes to UpdateLayeredWindow at the window's
 * screen position with the fixed blend and is then handed to the caller.
 */
#include "skin/ApplyLayeredPngBackground.h"

#include "platform/paint/Canvas.h"
#include "skin/GdiPlusResource.h"
#include "skin/LoadLayeredWindowApi.h"

void ApplyLayeredPngBackground(platform::LayeredWindowTarget& window, unsigned pngId, platform::BlendFunction* blend,
                               platform::paint::Surface* memoryDC) {
  const platform::BlendFunction used{platform::AC_SRC_OVER, 0, 250, platform::AC_SRC_ALPHA};
  // The blend is reported even when the image fails to load.
  if (blend != nullptr) *blend = used;
  window.AddLayeredStyle();
  platform::paint::Surface surface;
  GdiPlusResource image;
  if (image.Load(pngId, u"PNG")) {
    const int w = image.bitmap->Width();
    const int h = image.bitmap->Height();
    // A new surface is transparent, so the picture is exactly the image.
    surface = platform::paint::Surface({w, h});
    const platform::paint::Point destination = window.ScreenPosition();
    {
      // The canvas ends with this block, before the surface is passed on or moved out.
      platform::paint::Canvas canvas(surface);
      canvas.DrawImage(*image.bitmap, platform::paint::Rect{0, 0, w, h}, platform::paint::Rect{0, 0, w, h});
    }
    if (g_pfnUpdateLayeredWindow != nullptr) {
      const platform::paint::Size size{w, h};
      const platform::paint::Point source{0, 0};
      g_pfnUpdateLayeredWindow(&window, &destination, &size, &surface, &source, 0, &used, platform::ULW_ALPHA);
    }
  }
  if (memoryDC != nullptr) *memoryDC = std::move(surface);
}
