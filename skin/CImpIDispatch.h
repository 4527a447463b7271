#pragma once
// The external object that a hosted page reaches as window.external: one
// property, "xxyyzz", whose value is the string "Wibble". Its reference
// count is kept but never ends its life: BrowserHostSetup owns it.
// UI thread only.
#include <cstdint>

#include "skin/ComInterfaces.h"

class CImpIDispatch final : public com::IDispatch {
 public:
  // The name and dispatch identifier of the one property.
  static constexpr char16_t kPropertyName[] = u"xxyyzz";
  static constexpr com::DISPID kPropertyId = 12345;

  CImpIDispatch() = default;
  CImpIDispatch(const CImpIDispatch&) = delete;
  CImpIDispatch& operator=(const CImpIDispatch&) = delete;
  ~CImpIDispatch() = default;

  // IDispatch and IUnknown answer with this object (AddRef'ed); any other
  // identifier E_NOINTERFACE. *out is set to nullptr first; a null out is
  // E_POINTER.
  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override;
  // Count up or down and return the new count; Release never deletes.
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  std::uint32_t RefCount() const { return refCount_; }

  // E_NOTIMPL: there is no type information.
  com::HRESULT GetTypeInfoCount(unsigned* count) override;
  com::HRESULT GetTypeInfo(unsigned index, com::LCID locale, com::ITypeInfo** info) override;
  // "xxyyzz" (compared ignoring character width: full-width letters match)
  // gets kPropertyId, any other name DISPID_UNKNOWN and the result
  // DISP_E_UNKNOWNNAME; every name gets an identifier. A whole name must
  // match; a longer name that only begins so is unknown.
  com::HRESULT GetIDsOfNames(const com::Guid& iid, const char16_t* const* names, unsigned count,
                             com::LCID locale, com::DISPID* ids) override;
  // A property get of kPropertyId with a result variant empties the variant
  // and gives it the string "Wibble" (VT_BSTR). S_OK for every call.
  com::HRESULT Invoke(com::DISPID id, const com::Guid& iid, com::LCID locale, std::uint16_t flags,
                      com::DispParams* params, com::Variant* result, com::ExcepInfo* exception,
                      unsigned* argumentError) override;

  // True when name is the property's name, ignoring character width.
  static bool IsPropertyName(const char16_t* name);

 private:
  std::uint32_t refCount_ = 0;
};
