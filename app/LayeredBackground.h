#pragma once
// Paints a layered top-level window from a PNG resource of the program: the
// image with its per-pixel alpha and a constant opacity of 250/255, at its
// own size, at the window's current position. UI thread.
#include "platform/paint/Surface.h"
#include "platform/win/LayeredWindowFunctions.h"

void ApplyBackgroundImage(platform::LayeredWindowTarget& window, int pngId, platform::BlendFunction& blend,
                          platform::paint::Surface& memoryDC);
