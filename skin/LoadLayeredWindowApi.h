#pragma once
// The window system's layered-window functions, looked up by name before
// main runs. Each user tests its pointer right before the call and skips the
// call when the function was not found. Written only at start-up and exit.
#include "platform/win/LayeredWindowFunctions.h"

// The window-system library; null when it did not load.
extern platform::WindowSystemLibrary* g_hUser32;
// "UpdateLayeredWindow"; null when not found.
extern platform::UpdateLayeredWindowFunction g_pfnUpdateLayeredWindow;
// "SetLayeredWindowAttributes"; null when not found.
extern platform::SetLayeredWindowAttributesFunction g_pfnSetLayeredWindowAttributes;

// Loads the library and looks both functions up; runs among the static
// initialisers and registers FreeLayeredWindowApi to run at exit. Calling it
// again (tests) first frees what the last call loaded.
void LoadLayeredWindowApi();
// Releases the library (also when it is null) and clears both pointers.
void FreeLayeredWindowApi();
