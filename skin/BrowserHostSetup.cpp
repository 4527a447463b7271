/*
 * Ties the external object's lifetime to a BrowserHostSetup and enables the process-wide manager;
 * the global pointer mirrors the owner so the site's handler can reach the object.
 */
#include "skin/BrowserHostSetup.h"

#include <memory>
#include <new>

#include "platform/win/Application.h"

CImpIDispatch* g_pExternalDispatch = nullptr;

namespace {

// Owner of the object that g_pExternalDispatch names.
std::unique_ptr<CImpIDispatch>& ExternalOwner() {
  static std::unique_ptr<CImpIDispatch> owner;
  return owner;
}

}  // namespace

CCustomOccManager& BrowserHostSetup::Manager() {
  static CCustomOccManager manager;
  return manager;
}

BrowserHostSetup::BrowserHostSetup() {
  CCustomOccManager& manager = Manager();
  // With nothrow allocation the owner may stay empty; the global is then null and GetExternal
  // hands the page nothing.
  ExternalOwner().reset(new (std::nothrow) CImpIDispatch);
  g_pExternalDispatch = ExternalOwner().get();
  if (auto* app = platform::win::Application::Instance()) app->EnableControlContainer(&manager);
}

BrowserHostSetup::~BrowserHostSetup() {
  ExternalOwner().reset();
  g_pExternalDispatch = nullptr;
}
