// The browser-site customisation: the external object's names, answers and
// reference counts, the site's host answers, and the start-up object's
// lifetime rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "platform/win/Application.h"
#include "skin/BrowserHostSetup.h"

namespace {

using namespace com;

// Each case calls GetIDsOfNames with its list of names. A known name must get its identifier and
// an unknown one -1. If any name is unknown the whole call returns DISP_E_UNKNOWNNAME, but the
// known names beside it are still filled in. Matching is exact and case-sensitive, and full-width
// letters count as equal.
TEST(BrowserSiteTest, ExternalObjectNamesAndAnswers) {
  CImpIDispatch object;
  struct Case {
    const char* name;
    std::vector<const char16_t*> names;
    std::vector<DISPID> ids;
    HRESULT result;
  } cases[] = {
      {"the property", {u"xxyyzz"}, {12345}, S_OK},
      {"known and unknown", {u"xxyyzz", u"other"}, {12345, -1}, DISP_E_UNKNOWNNAME},
      {"full-width letters match", {u"ｘｘｙｙｚｚ"}, {12345}, S_OK},
      {"case matters", {u"XXYYZZ"}, {-1}, DISP_E_UNKNOWNNAME},
      {"a longer name only begins so", {u"xxyyzzz"}, {-1}, DISP_E_UNKNOWNNAME},
      {"a prefix", {u"xxyy"}, {-1}, DISP_E_UNKNOWNNAME},
      {"no names", {}, {}, S_OK},
  };
  for (const Case& c : cases) {
    // Each slot starts at 777, so a slot the call leaves unwritten shows up as a mismatch. With no
    // names the vector is empty, and the call must still succeed with a count of zero.
    std::vector<DISPID> ids(c.names.size(), 777);
    EXPECT_EQ(object.GetIDsOfNames(IID_NULL, c.names.data(), unsigned(c.names.size()), 0, ids.data()), c.result)
        << c.name;
    EXPECT_EQ(ids, c.ids) << c.name;
  }

  // untouched is put into the result before each Invoke. A case that expects it back proves that
  // Invoke returned S_OK without writing anything.
  const Variant untouched{VT_I4, 42, {}};
  const Variant wibble{VT_BSTR, 0, u"Wibble"};
  struct Call {
    const char* name;
    DISPID id;
    std::uint16_t flags;
    Variant expected;
  } calls[] = {
      {"property get", 12345, DISPATCH_PROPERTYGET, wibble},
      {"get as method or property", 12345, DISPATCH_METHOD | DISPATCH_PROPERTYGET, wibble},
      {"method only: result untouched", 12345, DISPATCH_METHOD, untouched},
      {"put: untouched", 12345, DISPATCH_PROPERTYPUT, untouched},
      {"other identifier", 1, DISPATCH_PROPERTYGET, untouched},
  };
  for (const Call& c : calls) {
    Variant result = untouched;
    EXPECT_EQ(object.Invoke(c.id, IID_NULL, 0, c.flags, nullptr, &result, nullptr, nullptr), S_OK) << c.name;
    EXPECT_EQ(result, c.expected) << c.name;
  }
  // A null result pointer with a property get must still return S_OK, so Invoke has to check the
  // pointer before it writes.
  EXPECT_EQ(object.Invoke(12345, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr), S_OK);
  unsigned count = 0;
  // No type information is offered. GetTypeInfo is given a null out pointer and is expected to
  // return E_NOTIMPL without writing through it.
  EXPECT_EQ(object.GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(object.GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
}

// The cases run in order on one object, so countAfter adds up. The count starts at zero, each
// successful query adds one (0, then 1, then 2), and the refused query leaves it at 2.
TEST(BrowserSiteTest, ExternalObjectInterfacesAndReferenceCounts) {
  CImpIDispatch object;
  struct Case {
    const char* name;
    const Guid* iid;
    HRESULT result;
    std::uint32_t countAfter;
  } cases[] = {
      {"IDispatch", &IID_IDispatch, S_OK, 1},
      {"IUnknown", &IID_IUnknown, S_OK, 2},
      {"other", &IID_IDocHostUIHandler, E_NOINTERFACE, 2},
  };
  for (const Case& c : cases) {
    // out starts non-null, so the check can see that a refused query clears it. On success it must
    // hold the object's IDispatch view.
    void* out = &object;
    EXPECT_EQ(object.QueryInterface(*c.iid, &out), c.result) << c.name;
    EXPECT_EQ(out, c.result == S_OK ? static_cast<IDispatch*>(&object) : nullptr) << c.name;
    EXPECT_EQ(object.RefCount(), c.countAfter) << c.name;
  }
  // Releasing the two references taken above brings the count from 2 to 1 to 0.
  EXPECT_EQ(object.Release(), 1u);
  EXPECT_EQ(object.Release(), 0u);  // alive: its owner ends it
  // The object still works after reaching zero: AddRef brings it back to 1.
  EXPECT_EQ(object.AddRef(), 1u);
}

TEST(BrowserSiteTest, SiteAnswersTheBrowsersHostQuestions) {
  CCustomOccManager manager;
  // CreateSite with a null argument must still give a site.
  std::unique_ptr<CCustomControlSite> site = manager.CreateSite(nullptr);
  ASSERT_NE(site, nullptr);
  ASSERT_EQ(CCustomControlSite::GetInterfaceMap().size(), 2u);
  EXPECT_EQ(*CCustomControlSite::GetInterfaceMap()[0].iid, IID_IDocHostUIHandler);

  void* out = nullptr;
  // The handler is reached through the site's query and is the site's own member. Handing it out
  // raises the site's count to 2. The handler itself refuses IDispatch and clears out.
  ASSERT_EQ(site->ExternalQueryInterface(IID_IDocHostUIHandler, &out), S_OK);
  auto* handler = static_cast<IDocHostUIHandler*>(out);
  EXPECT_EQ(handler, &site->DocHostUIHandler());
  EXPECT_EQ(site->RefCount(), 2u);
  EXPECT_EQ(handler->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  // GetHostInfo sets dwFlags to 12 and dwDoubleClick to 0, and must leave pchHostCss as the caller
  // set it.
  DocHostUIInfo info;
  info.pchHostCss = u"kept";
  EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, 12u);
  EXPECT_EQ(info.dwDoubleClick, 0u);
  EXPECT_EQ(info.pchHostCss, u"kept");

  // Every answer is computed while the array is built, with null or zero arguments. Each method
  // must return its fixed result without touching those pointers. S_FALSE from
  // TranslateAccelerator means the key is not handled here.
  struct Answer {
    const char* name;
    HRESULT actual;
    HRESULT expected;
  } answers[] = {
      {"ShowContextMenu", handler->ShowContextMenu(0, nullptr, nullptr, nullptr), S_OK},
      {"ShowUI", handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK},
      {"HideUI", handler->HideUI(), S_OK},
      {"UpdateUI", handler->UpdateUI(), S_OK},
      {"EnableModeless", handler->EnableModeless(true), E_NOTIMPL},
      {"OnDocWindowActivate", handler->OnDocWindowActivate(true), E_NOTIMPL},
      {"OnFrameWindowActivate", handler->OnFrameWindowActivate(true), E_NOTIMPL},
      {"ResizeBorder", handler->ResizeBorder(nullptr, nullptr, true), E_NOTIMPL},
      {"TranslateAccelerator", handler->TranslateAccelerator(nullptr, nullptr, 0), S_FALSE},
      {"GetOptionKeyPath", handler->GetOptionKeyPath(nullptr, 0), E_NOTIMPL},
      {"GetDropTarget", handler->GetDropTarget(nullptr, nullptr), E_NOTIMPL},
      {"TranslateUrl", handler->TranslateUrl(0, nullptr, nullptr), E_NOTIMPL},
      {"FilterDataObject", handler->FilterDataObject(nullptr, nullptr), E_NOTIMPL},
  };
  for (const Answer& a : answers) EXPECT_EQ(a.actual, a.expected) << a.name;
}

// Before BrowserHostSetup exists there is no external object. While it lives, the global object
// exists with a count of zero and the application's control container is the setup's manager.
// GetExternal hands out that same object and adds one reference.
TEST(BrowserSiteTest, TheStartUpObjectOwnsTheExternalObject) {
  int argc = 0;
  // An Application is needed because the setup installs its manager as the application's control
  // container.
  platform::win::Application app{argc, nullptr};
  CCustomOccManager manager;
  std::unique_ptr<CCustomControlSite> site = manager.CreateSite(nullptr);
  IDispatch* external = nullptr;
  EXPECT_EQ(g_pExternalDispatch, nullptr);
  {
    BrowserHostSetup setup;
    ASSERT_NE(g_pExternalDispatch, nullptr);
    EXPECT_EQ(g_pExternalDispatch->RefCount(), 0u);
    EXPECT_EQ(app.ControlContainer(), &BrowserHostSetup::Manager());
    ASSERT_EQ(site->DocHostUIHandler().GetExternal(&external), S_OK);
    EXPECT_EQ(external, g_pExternalDispatch);
    EXPECT_EQ(g_pExternalDispatch->RefCount(), 1u);
    EXPECT_EQ(external->Release(), 0u);  // alive at 0: the start-up object ends it
    EXPECT_EQ(g_pExternalDispatch->AddRef(), 1u);
    // The program then puts the default container back.
    app.EnableControlContainer();
    EXPECT_EQ(app.ControlContainer(), nullptr);
  }
  // Once the setup is destroyed the global is cleared. GetExternal still returns S_OK but writes a
  // null pointer, and since external was non-null before the call, the last check proves it was
  // overwritten.
  EXPECT_EQ(g_pExternalDispatch, nullptr);
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(site->DocHostUIHandler().GetExternal(&external), S_OK);
  EXPECT_EQ(external, nullptr);
}

}  // namespace
