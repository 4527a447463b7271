#pragma once
// Turns a top-level window into a layered window whose whole picture is one
// PNG resource, drawn with its per-pixel alpha and a constant opacity of
// 250/255. UI thread; once per window, before it is first shown.
#include "platform/paint/Surface.h"
#include "platform/win/LayeredWindowFunctions.h"

// Adds the layered style to window, draws PNG pngId into a new memory
// surface that starts transparent, and (when "UpdateLayeredWindow" was
// found) hands it to the window at its current top-left corner, which gives
// the window the image's size. Out: *blend is the blend function used
// ({AC_SRC_OVER, 0, 250, AC_SRC_ALPHA}); *memoryDC the surface (without
// pixels when the image did not load). Either pointer may be null. Failures
// are not reported: the window then shows nothing.
void ApplyLayeredPngBackground(platform::LayeredWindowTarget& window, unsigned pngId, platform::BlendFunction* blend,
                               platform::paint::Surface* memoryDC);
