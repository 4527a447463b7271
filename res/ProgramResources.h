#pragma once
// The resources compiled into the program: the skin's PNG images (type
// "PNG": 180 the background, 200 to 228 the button faces and the progress
// bar) and the window icon (type "ICON", 229, a 128 by 128 PNG).
#include "platform/paint/ResourceModule.h"

namespace res {

// The program's resource table; valid for the whole run, any thread.
const platform::paint::ResourceModule& ProgramResources();

}  // namespace res
