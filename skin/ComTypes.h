#pragma once
// Value types and numbers of the scriptable-object interfaces that the
// browser-site classes answer: result codes, interface identifiers, dispatch
// identifiers and flags, the result variant and the host-information record.
// Plain C++; the numbers are the ones browser hosts and pages know.
#include <cstdint>
#include <string>

namespace com {

using HRESULT = std::int32_t;
using DISPID = std::int32_t;
using LCID = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT DISP_E_UNKNOWNNAME = HRESULT(0x80020006u);

// An interface identifier.
struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
  friend bool operator==(const Guid&, const Guid&) = default;
};

constexpr Guid IID_NULL{};
constexpr Guid IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr Guid IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr Guid IID_IDocHostUIHandler{0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

constexpr DISPID DISPID_UNKNOWN = -1;

// Invoke flags.
constexpr std::uint16_t DISPATCH_METHOD = 1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;

// Variant types used here.
constexpr std::uint16_t VT_EMPTY = 0;
constexpr std::uint16_t VT_I4 = 3;
constexpr std::uint16_t VT_BSTR = 8;

// A result or argument value: a type tag and the value of that type.
struct Variant {
  std::uint16_t vt = VT_EMPTY;
  std::int32_t lVal = 0;        // VT_I4
  std::u16string bstrVal;       // VT_BSTR (owned)
  friend bool operator==(const Variant&, const Variant&) = default;
};

// Empties a variant (VariantInit).
inline void VariantInit(Variant& variant) { variant = Variant{}; }

// The arguments of a call; nothing here reads them.
struct DispParams {
  const Variant* args = nullptr;
  unsigned count = 0;
};

// Exception details of a failed call; nothing here fills them.
struct ExcepInfo {
  std::u16string description;
};

// What a browser asks its host about its look (GetHostInfo).
struct DocHostUIInfo {
  std::uint32_t cbSize = sizeof(DocHostUIInfo);
  std::uint32_t dwFlags = 0;
  std::uint32_t dwDoubleClick = 0;
  std::u16string pchHostCss;
  std::u16string pchHostNS;
};

constexpr std::uint32_t DOCHOSTUIFLAG_NO3DBORDER = 0x4;
constexpr std::uint32_t DOCHOSTUIFLAG_SCROLL_NO = 0x8;
constexpr std::uint32_t DOCHOSTUIDBLCLK_DEFAULT = 0;

}  // namespace com
