#pragma once
// Layered top-level windows: the interface such a window implements, and the
// window system's layered-window functions, found by name at start-up in a
// table of named functions so that a missing function stays a real case.
// No Qt here: the skin and the application include this header.
#include <cstdint>
#include <string_view>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Surface.h"

namespace platform {

// Extended window style bit of a layered window.
constexpr std::uint32_t WS_EX_LAYERED = 0x80000;
// Blend function values.
constexpr std::uint8_t AC_SRC_OVER = 0;
constexpr std::uint8_t AC_SRC_ALPHA = 1;
// Flags of UpdateLayeredWindow.
constexpr std::uint32_t ULW_COLORKEY = 1;
constexpr std::uint32_t ULW_ALPHA = 2;
constexpr std::uint32_t ULW_OPAQUE = 4;
// Flags of SetLayeredWindowAttributes.
constexpr std::uint32_t LWA_COLORKEY = 1;
constexpr std::uint32_t LWA_ALPHA = 2;

// How a layered window's picture is blended over what lies beneath.
struct BlendFunction {
  std::uint8_t blendOp = AC_SRC_OVER;
  std::uint8_t blendFlags = 0;
  std::uint8_t sourceConstantAlpha = 255;  // multiplies every pixel, 255 = unchanged
  std::uint8_t alphaFormat = 0;            // AC_SRC_ALPHA: the picture has per-pixel alpha
  friend bool operator==(const BlendFunction&, const BlendFunction&) = default;
};

// A top-level window that can be layered. The window layer's frameless,
// translucent window implements it; tests implement it to record calls.
// UI thread only.
class LayeredWindowTarget {
 public:
  virtual ~LayeredWindowTarget() = default;

  // Adds WS_EX_LAYERED to the window's extended style (idempotent). A layered
  // window shows nothing until SetLayeredImage or SetLayeredAttributes ran.
  virtual void AddLayeredStyle() = 0;
  virtual bool HasLayeredStyle() const = 0;
  // Top-left corner of the window on the screen.
  virtual paint::Point ScreenPosition() const = 0;

  // The window's whole picture: a premultiplied ARGB image (per-pixel alpha
  // and any constant opacity already applied) shown at its own size. The
  // window moves to position and takes size (the image's size), and pixels of
  // alpha 0 let mouse presses through.
  virtual void SetLayeredImage(const paint::Bitmap& premultiplied, paint::Point position, paint::Size size) = 0;

  // The window paints itself as usual, then: with LWA_COLORKEY, pixels of the
  // colour key (a COLORREF, red in the low byte) are left out and mouse
  // presses on them go to the window beneath; with LWA_ALPHA, the picture is
  // drawn with the constant opacity alpha/255.
  virtual void SetLayeredAttributes(std::uint32_t colourKey, std::uint8_t alpha, std::uint32_t flags) = 0;
};

// The signatures of the two named functions. The window system's device
// context argument of the originals has no counterpart here.
//
// UpdateLayeredWindow: composes size (or the source's size when null) pixels
// of source from sourcePoint (or (0, 0)) as blend says and hands the
// result to window->SetLayeredImage at destination (or the window's current
// position). Only ULW_ALPHA with AC_SRC_OVER is supported; ULW_OPAQUE drops
// the per-pixel alpha. False, with nothing handed on, when window or source
// is null, the size is empty or too large to allocate, or the flags are not
// supported.
using UpdateLayeredWindowFunction = bool (*)(LayeredWindowTarget* window, const paint::Point* destination,
                                             const paint::Size* size, const paint::Surface* source,
                                             const paint::Point* sourcePoint, std::uint32_t colourKey,
                                             const BlendFunction* blend, std::uint32_t flags);
// SetLayeredWindowAttributes: forwards to window->SetLayeredAttributes; false
// when window is null.
using SetLayeredWindowAttributesFunction = bool (*)(LayeredWindowTarget* window, std::uint32_t colourKey,
                                                    std::uint8_t alpha, std::uint32_t flags);

// A loaded library of named window-system functions (opaque).
struct WindowSystemLibrary;
// Any function pointer as returned by FindWindowSystemFunction; cast it to
// the function's own type (as with GetProcAddress).
using AnyFunction = void (*)();

// Loads the library of that name: "User32.DLL" (case does not matter) is the
// only one; nullptr for any other name. Each load is balanced by one free.
WindowSystemLibrary* LoadWindowSystemLibrary(std::string_view name);
// Releases a loaded library; nullptr is allowed and does nothing.
void FreeWindowSystemLibrary(WindowSystemLibrary* library);
// The function of that exact name ("UpdateLayeredWindow",
// "SetLayeredWindowAttributes"), or nullptr when library is null or holds no
// function of that name.
AnyFunction FindWindowSystemFunction(WindowSystemLibrary* library, std::string_view name);

// For tests: makes a name unknown to FindWindowSystemFunction (missing true)
// or known again. Not thread-safe; call before the lookup.
void SetWindowSystemFunctionMissing(std::string_view name, bool missing);

}  // namespace platform
