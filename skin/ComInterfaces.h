#pragma once
// The three scriptable-object interfaces the browser-site classes implement,
// as abstract classes in the interfaces' own order. Reference counts are
// the implementer's business; a Release that reaches 0 need not destroy.
#include <cstdint>

#include "skin/ComTypes.h"

namespace com {

// Objects that a browser passes through without this program looking at
// them; only their addresses travel.
struct IOleInPlaceActiveObject;
struct IOleCommandTarget;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct IDropTarget;
struct IDataObject;
struct ITypeInfo;
struct Msg;
struct Point;
struct Rect;

class IUnknown {
 public:
  // The object as the interface iid asks for, AddRef'ed, in *out; *out is
  // nullptr and the result E_NOINTERFACE when it has no such interface.
  virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;
  // The new reference count.
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(unsigned* count) = 0;
  virtual HRESULT GetTypeInfo(unsigned index, LCID locale, ITypeInfo** info) = 0;
  // Fills ids[0..count) with the dispatch identifiers of names[0..count).
  virtual HRESULT GetIDsOfNames(const Guid& iid, const char16_t* const* names, unsigned count, LCID locale,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, const Guid& iid, LCID locale, std::uint16_t flags, DispParams* params,
                         Variant* result, ExcepInfo* exception, unsigned* argumentError) = 0;

 protected:
  ~IDispatch() = default;
};

class IDocHostUIHandler : public IUnknown {
 public:
  virtual HRESULT ShowContextMenu(std::uint32_t id, Point* point, IUnknown* commandTarget, IDispatch* object) = 0;
  virtual HRESULT GetHostInfo(DocHostUIInfo* info) = 0;
  virtual HRESULT ShowUI(std::uint32_t id, IOleInPlaceActiveObject* activeObject, IOleCommandTarget* commandTarget,
                         IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) = 0;
  virtual HRESULT HideUI() = 0;
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT EnableModeless(bool enable) = 0;
  virtual HRESULT OnDocWindowActivate(bool activate) = 0;
  virtual HRESULT OnFrameWindowActivate(bool activate) = 0;
  virtual HRESULT ResizeBorder(const Rect* border, IOleInPlaceUIWindow* window, bool frameWindow) = 0;
  virtual HRESULT TranslateAccelerator(Msg* message, const Guid* group, std::uint32_t commandId) = 0;
  virtual HRESULT GetOptionKeyPath(char16_t** key, std::uint32_t reserved) = 0;
  virtual HRESULT GetDropTarget(IDropTarget* browserTarget, IDropTarget** hostTarget) = 0;
  virtual HRESULT GetExternal(IDispatch** external) = 0;
  virtual HRESULT TranslateUrl(std::uint32_t translate, const char16_t* url, char16_t** translated) = 0;
  virtual HRESULT FilterDataObject(IDataObject* object, IDataObject** filtered) = 0;

 protected:
  ~IDocHostUIHandler() = default;
};

}  // namespace com
