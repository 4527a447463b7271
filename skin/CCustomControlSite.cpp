/*
 * Answers a hosted browser's host questions for one site; the nested handler forwards its IUnknown
 * calls to the site, so both share one reference count, and a query through either returns the
 * handler or the site by the interface map.
 */
#include "skin/CCustomControlSite.h"

#include "skin/CImpIDispatch.h"
#include "skin/BrowserHostSetup.h"

using namespace com;

namespace {

// Kept in the header's order: this site's own entry first, then the plain site's IUnknown.
constexpr CCustomControlSite::InterfaceMapEntry kInterfaceMap[] = {
    {&IID_IDocHostUIHandler, "IDocHostUIHandler"},
    {&IID_IUnknown, "IUnknown"},  // the plain site's map
};

}  // namespace

std::span<const CCustomControlSite::InterfaceMapEntry> CCustomControlSite::GetInterfaceMap() { return kInterfaceMap; }

HRESULT CCustomControlSite::ExternalQueryInterface(const Guid& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // The handler is a member of the site, so the pointer handed out stays valid as long as the site
  // does.
  if (iid == IID_IDocHostUIHandler) {
    *out = static_cast<IDocHostUIHandler*>(&handler_);
  } else if (iid == IID_IUnknown) {
    *out = static_cast<IUnknown*>(this);
  } else {
    return E_NOINTERFACE;
  }
  // The count is raised once for the returned pointer, whichever interface it is; the caller
  // releases it.
  ExternalAddRef();
  return S_OK;
}

using Handler = CCustomControlSite::XDocHostUIHandler;

HRESULT Handler::QueryInterface(const Guid& iid, void** out) { return site_.ExternalQueryInterface(iid, out); }
std::uint32_t Handler::AddRef() { return site_.ExternalAddRef(); }
std::uint32_t Handler::Release() { return site_.ExternalRelease(); }

// S_OK tells the browser the host dealt with the menu, so the browser shows none.
HRESULT Handler::ShowContextMenu(std::uint32_t, Point*, IUnknown*, IDispatch*) { return S_OK; }

HRESULT Handler::GetHostInfo(DocHostUIInfo* info) {
  if (info == nullptr) return E_POINTER;
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

HRESULT Handler::ShowUI(std::uint32_t, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) {
  return S_OK;
}
HRESULT Handler::HideUI() { return S_OK; }
HRESULT Handler::UpdateUI() { return S_OK; }
HRESULT Handler::EnableModeless(bool) { return E_NOTIMPL; }
HRESULT Handler::OnDocWindowActivate(bool) { return E_NOTIMPL; }
HRESULT Handler::OnFrameWindowActivate(bool) { return E_NOTIMPL; }
HRESULT Handler::ResizeBorder(const Rect*, IOleInPlaceUIWindow*, bool) { return E_NOTIMPL; }
// S_FALSE means no key was translated here, so the browser handles each key itself.
HRESULT Handler::TranslateAccelerator(Msg*, const Guid*, std::uint32_t) { return S_FALSE; }
HRESULT Handler::GetOptionKeyPath(char16_t**, std::uint32_t) { return E_NOTIMPL; }
HRESULT Handler::GetDropTarget(IDropTarget*, IDropTarget**) { return E_NOTIMPL; }

HRESULT Handler::GetExternal(IDispatch** external) {
  if (external == nullptr) return E_POINTER;
  *external = nullptr;
  // The page receives a counted reference only while the object exists; otherwise S_OK still goes
  // out, with a null external.
  if (g_pExternalDispatch != nullptr) {
    g_pExternalDispatch->AddRef();
    *external = g_pExternalDispatch;
  }
  return S_OK;
}

HRESULT Handler::TranslateUrl(std::uint32_t, const char16_t*, char16_t**) { return E_NOTIMPL; }
HRESULT Handler::FilterDataObject(IDataObject*, IDataObject**) { return E_NOTIMPL; }
