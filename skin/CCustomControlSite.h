#pragma once
// The site through which a dialog would host a browser control: it answers
// the browser's questions about its look (no 3-D border, no scroll bars, no
// context menu of the browser's own, no host accelerators) and hands the
// page the external object (g_pExternalDispatch). Its interface map has one
// entry, IID_IDocHostUIHandler at the nested handler, and then the plain
// site's IUnknown.
//
// The reference count is kept for the browser; the site's owner (whoever
// took it from CCustomOccManager::CreateSite) ends its life. UI thread only.
#include <cstdint>
#include <span>

#include "skin/ComInterfaces.h"

namespace platform::win {
class Window;
}

class CCustomControlSite final : public com::IUnknown {
 public:
  // One row of the interface map: an identifier and the interface it names.
  struct InterfaceMapEntry {
    const com::Guid* iid;
    const char* name;
  };

  // A site for a control of container (the hosting window; may be nullptr).
  explicit CCustomControlSite(platform::win::Window* container) : container_(container), handler_(*this) {}
  CCustomControlSite(const CCustomControlSite&) = delete;
  CCustomControlSite& operator=(const CCustomControlSite&) = delete;
  ~CCustomControlSite() = default;

  platform::win::Window* Container() const { return container_; }

  // This site's own map, IID_IDocHostUIHandler, then the plain site's
  // entries (IID_IUnknown), in order.
  static std::span<const InterfaceMapEntry> GetInterfaceMap();

  // The site's answers through its map: the handler for
  // IID_IDocHostUIHandler, the site for IID_IUnknown, AddRef'ed; otherwise
  // E_NOINTERFACE with *out nullptr.
  com::HRESULT ExternalQueryInterface(const com::Guid& iid, void** out);
  std::uint32_t ExternalAddRef() { return ++refCount_; }
  std::uint32_t ExternalRelease() { return refCount_ > 0 ? --refCount_ : 0; }
  std::uint32_t RefCount() const { return refCount_; }

  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override { return ExternalQueryInterface(iid, out); }
  std::uint32_t AddRef() override { return ExternalAddRef(); }
  std::uint32_t Release() override { return ExternalRelease(); }

  // The browser's host questions, answered for this site.
  class XDocHostUIHandler final : public com::IDocHostUIHandler {
   public:
    explicit XDocHostUIHandler(CCustomControlSite& site) : site_(site) {}

    com::HRESULT QueryInterface(const com::Guid& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    // S_OK: the browser shows no context menu of its own.
    com::HRESULT ShowContextMenu(std::uint32_t id, com::Point* point, com::IUnknown* commandTarget,
                                 com::IDispatch* object) override;
    // Flags NO3DBORDER | SCROLL_NO (12) and the default double click; the
    // other fields are left alone. E_POINTER for a null info.
    com::HRESULT GetHostInfo(com::DocHostUIInfo* info) override;
    // S_OK: no menus or toolbars of the browser's own.
    com::HRESULT ShowUI(std::uint32_t id, com::IOleInPlaceActiveObject* activeObject,
                        com::IOleCommandTarget* commandTarget, com::IOleInPlaceFrame* frame,
                        com::IOleInPlaceUIWindow* document) override;
    com::HRESULT HideUI() override;
    com::HRESULT UpdateUI() override;
    // E_NOTIMPL.
    com::HRESULT EnableModeless(bool enable) override;
    com::HRESULT OnDocWindowActivate(bool activate) override;
    com::HRESULT OnFrameWindowActivate(bool activate) override;
    com::HRESULT ResizeBorder(const com::Rect* border, com::IOleInPlaceUIWindow* window, bool frameWindow) override;
    // S_FALSE: the host translates no key.
    com::HRESULT TranslateAccelerator(com::Msg* message, const com::Guid* group, std::uint32_t commandId) override;
    // E_NOTIMPL.
    com::HRESULT GetOptionKeyPath(char16_t** key, std::uint32_t reserved) override;
    com::HRESULT GetDropTarget(com::IDropTarget* browserTarget, com::IDropTarget** hostTarget) override;
    // The external object AddRef'ed, or nullptr when there is none; S_OK
    // either way (E_POINTER for a null out).
    com::HRESULT GetExternal(com::IDispatch** external) override;
    // E_NOTIMPL.
    com::HRESULT TranslateUrl(std::uint32_t translate, const char16_t* url, char16_t** translated) override;
    com::HRESULT FilterDataObject(com::IDataObject* object, com::IDataObject** filtered) override;

   private:
    CCustomControlSite& site_;
  };

  XDocHostUIHandler& DocHostUIHandler() { return handler_; }

 private:
  platform::win::Window* container_;
  std::uint32_t refCount_ = 1;
  XDocHostUIHandler handler_;
};
