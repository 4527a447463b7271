/*
 * Implements the external object's dispatch: names map to the one property's identifier after
 * full-width forms are folded to half-width, and a property get of that identifier fills the
 * result with a fixed string.
 */
#include "skin/CImpIDispatch.h"

#include <string_view>

using namespace com;

namespace {

// The half-width form of a full-width ASCII character or ideographic space.
char16_t NarrowForm(char16_t c) {
  // Full-width forms U+FF01 to U+FF5E map onto ASCII 0x21 to 0x7E; for example U+FF58 gives 0xFF58
  // - 0xFF01 + 0x21 = 0x78, 'x'.
  if (c >= 0xFF01 && c <= 0xFF5E) return char16_t(c - 0xFF01 + 0x21);
  if (c == 0x3000) return u' ';
  return c;
}

}  // namespace

HRESULT CImpIDispatch::QueryInterface(const Guid& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IDispatch && iid != IID_IUnknown) return E_NOINTERFACE;
  *out = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

std::uint32_t CImpIDispatch::AddRef() { return ++refCount_; }

std::uint32_t CImpIDispatch::Release() { return --refCount_; }

HRESULT CImpIDispatch::GetTypeInfoCount(unsigned*) { return E_NOTIMPL; }

HRESULT CImpIDispatch::GetTypeInfo(unsigned, LCID, ITypeInfo**) { return E_NOTIMPL; }

bool CImpIDispatch::IsPropertyName(const char16_t* name) {
  if (name == nullptr) return false;
  const std::u16string_view expected = kPropertyName;
  std::size_t i = 0;
  // Only the given name is folded; a longer name fails at its first extra character, and a shorter
  // one fails the final length check.
  for (; name[i] != 0; ++i) {
    if (i >= expected.size() || NarrowForm(name[i]) != expected[i]) return false;
  }
  return i == expected.size();
}

HRESULT CImpIDispatch::GetIDsOfNames(const Guid&, const char16_t* const* names, unsigned count, LCID,
                                     DISPID* ids) {
  // With count 0 neither pointer is read and the result is S_OK.
  if (count > 0 && (names == nullptr || ids == nullptr)) return E_POINTER;
  HRESULT result = S_OK;
  for (unsigned i = 0; i < count; ++i) {
    // Each slot is filled even after an unknown name, so the caller gets an identifier for every
    // name.
    ids[i] = IsPropertyName(names[i]) ? kPropertyId : DISPID_UNKNOWN;
    if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
  }
  return result;
}

HRESULT CImpIDispatch::Invoke(DISPID id, const Guid&, LCID, std::uint16_t flags, DispParams*, Variant* result,
                              ExcepInfo*, unsigned*) {
  if (id == kPropertyId && (flags & DISPATCH_PROPERTYGET) != 0 && result != nullptr) {
    VariantInit(*result);
    result->vt = VT_BSTR;
    result->bstrVal = u"Wibble";
  }
  return S_OK;
}
