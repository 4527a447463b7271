/*
 * Looks up the window system's layered-window functions once before main and keeps the library and
 * both function pointers in globals, each left null when loading or lookup fails.
 */
#include "skin/LoadLayeredWindowApi.h"

#include <cstdlib>

platform::WindowSystemLibrary* g_hUser32 = nullptr;
platform::UpdateLayeredWindowFunction g_pfnUpdateLayeredWindow = nullptr;
platform::SetLayeredWindowAttributesFunction g_pfnSetLayeredWindowAttributes = nullptr;

void LoadLayeredWindowApi() {
  // The static local registers FreeLayeredWindowApi with atexit on the first call only, however
  // often the loader runs.
  static const bool registered = std::atexit(FreeLayeredWindowApi) == 0;
  (void)registered;
  if (g_hUser32 != nullptr) FreeLayeredWindowApi();
  g_hUser32 = platform::LoadWindowSystemLibrary("User32.DLL");
  // Both pointers are cleared before the lookup, so a failed load leaves them null.
  g_pfnUpdateLayeredWindow = nullptr;
  g_pfnSetLayeredWindowAttributes = nullptr;
  if (g_hUser32 == nullptr) return;
  g_pfnUpdateLayeredWindow = reinterpret_cast<platform::UpdateLayeredWindowFunction>(
      platform::FindWindowSystemFunction(g_hUser32, "UpdateLayeredWindow"));
  g_pfnSetLayeredWindowAttributes = reinterpret_cast<platform::SetLayeredWindowAttributesFunction>(
      platform::FindWindowSystemFunction(g_hUser32, "SetLayeredWindowAttributes"));
}

void FreeLayeredWindowApi() {
  platform::FreeWindowSystemLibrary(g_hUser32);
  g_hUser32 = nullptr;
  g_pfnUpdateLayeredWindow = nullptr;
  g_pfnSetLayeredWindowAttributes = nullptr;
}

namespace {

// The lookup runs before main, as soon as this unit is part of the program
// (it is whenever a pointer above is used).
const bool g_layeredWindowApiLoaded = (LoadLayeredWindowApi(), true);

}  // namespace
