/*
 * Stands in for the window system's layered-window functions. Loading "User32.DLL" returns one
 * shared library object whose load count Load and Free raise and lower. FindWindowSystemFunction
 * answers from a two-entry name table, but only while that count is above zero and the name was
 * not marked missing. UpdateLayeredWindowImpl copies the requested source area into a new
 * premultiplied bitmap, forcing alpha and applying the constant opacity, and hands it to the
 * target. SetLayeredWindowAttributesImpl forwards its arguments unchanged.
 */
#include "platform/win/LayeredWindowFunctions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>

namespace platform {

struct WindowSystemLibrary {
  // Outstanding loads; at zero every lookup through this library yields nullptr.
  int loads = 0;
};

namespace {

// Scales one premultiplied pixel by the constant opacity k/255.
std::uint32_t ScalePremultiplied(std::uint32_t pixel, unsigned k) {
  // All four bytes, alpha included, are scaled with rounding: c = 200, k = 128 gives (25600 + 127)
  // / 255 = 100, and k = 255 returns c unchanged because 127 < 255.
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned c = (pixel >> shift) & 0xFF;
    out |= std::uint32_t((c * k + 127) / 255) << shift;
  }
  return out;
}

bool UpdateLayeredWindowImpl(LayeredWindowTarget* window, const paint::Point* destination, const paint::Size* size,
                             const paint::Surface* source, const paint::Point* sourcePoint, std::uint32_t,
                             const BlendFunction* blend, std::uint32_t flags) {
  // A colour key is refused here, before anything is allocated or handed on.
  if (window == nullptr || source == nullptr || (flags & ULW_COLORKEY) != 0) return false;
  const paint::Size area = size != nullptr ? *size : source->GetSize();
  if (area.width <= 0 || area.height <= 0) return false;
  const paint::Point from = sourcePoint != nullptr ? *sourcePoint : source->Origin();
  // Without per-pixel alpha the alpha byte is forced to 0xFF before scaling, so k = 128 leaves it
  // at (32640 + 127) / 255 = 128.
  const bool opaque = (flags & ULW_OPAQUE) != 0 || blend == nullptr || blend->alphaFormat != AC_SRC_ALPHA;
  // The constant opacity is 255 unless ULW_ALPHA is set and a blend is given.
  const unsigned k = (flags & ULW_ALPHA) != 0 && blend != nullptr ? blend->sourceConstantAlpha : 255;

  paint::Bitmap picture(area.width, area.height, paint::PixelFormat::PremultipliedArgb);
  if (picture.IsNull()) return false;  // too large to allocate
  for (int y = 0; y < area.height; ++y) {
    std::uint32_t* row = picture.Row(y);
    for (int x = 0; x < area.width; ++x) {
      std::uint32_t pixel = source->PixelAt(from.x + x, from.y + y);
      if (opaque) pixel |= 0xFF000000u;
      row[x] = ScalePremultiplied(pixel, k);
    }
  }
  // A null destination keeps the window where it is.
  const paint::Point position = destination != nullptr ? *destination : window->ScreenPosition();
  window->SetLayeredImage(picture, position, area);
  return true;
}

bool SetLayeredWindowAttributesImpl(LayeredWindowTarget* window, std::uint32_t colourKey, std::uint8_t alpha,
                                    std::uint32_t flags) {
  if (window == nullptr) return false;
  window->SetLayeredAttributes(colourKey, alpha, flags);
  return true;
}

struct NamedFunction {
  std::string_view name;
  AnyFunction function;
};

// Built on first use: the lookup runs among other units' static initialisers.
const std::array<NamedFunction, 2>& User32Functions() {
  // The entries are stored as AnyFunction; a caller must cast them back to
  // UpdateLayeredWindowFunction or SetLayeredWindowAttributesFunction before calling.
  static const std::array<NamedFunction, 2> functions = {{
      {"UpdateLayeredWindow", reinterpret_cast<AnyFunction>(&UpdateLayeredWindowImpl)},
      {"SetLayeredWindowAttributes", reinterpret_cast<AnyFunction>(&SetLayeredWindowAttributesImpl)},
  }};
  return functions;
}

std::set<std::string, std::less<>>& MissingNames() {
  // The transparent std::less<> lets contains and find take a string_view without building a
  // string.
  static std::set<std::string, std::less<>> names;
  return names;
}

WindowSystemLibrary& User32() {
  static WindowSystemLibrary library;
  return library;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

WindowSystemLibrary* LoadWindowSystemLibrary(std::string_view name) {
  // The library name compares without regard to case, and every successful load returns the same
  // static object.
  if (!SameNameIgnoringCase(name, "User32.DLL")) return nullptr;
  ++User32().loads;
  return &User32();
}

void FreeWindowSystemLibrary(WindowSystemLibrary* library) {
  // A null pointer, or a free beyond the loads, changes nothing, so the count never goes below
  // zero.
  if (library != nullptr && library->loads > 0) --library->loads;
}

AnyFunction FindWindowSystemFunction(WindowSystemLibrary* library, std::string_view name) {
  // The missing set is checked first, so a test can hide an entry of the table; function names,
  // unlike the library name, must match exactly.
  if (library == nullptr || library->loads == 0 || MissingNames().contains(name)) return nullptr;
  for (const NamedFunction& entry : User32Functions()) {
    if (entry.name == name) return entry.function;
  }
  return nullptr;
}

void SetWindowSystemFunctionMissing(std::string_view name, bool missing) {
  if (missing) {
    // Marking a name twice, or unmarking one that was never marked, leaves the set as it was.
    MissingNames().emplace(name);
  } else if (auto it = MissingNames().find(name); it != MissingNames().end()) {
    MissingNames().erase(it);
  }
}

}  // namespace platform
