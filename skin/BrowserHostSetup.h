#pragma once
// Start-up of the browser-site customisation: for the lifetime of one
// BrowserHostSetup the external object exists (g_pExternalDispatch) and the
// customising manager (CCustomOccManager, which lives to the end of the
// process) is the application's control-container manager, until the
// application enables another. No window of the program hosts a browser, and
// this platform needs no per-thread object-model initialisation, so nothing
// else is set up. UI thread only; one at a time.
#include "skin/CCustomOccManager.h"
#include "skin/CImpIDispatch.h"

// The one external object; nullptr before a BrowserHostSetup and after it.
extern CImpIDispatch* g_pExternalDispatch;

class BrowserHostSetup {
 public:
  // Creates the manager (once per process) and the external object (count
  // 0), and enables the manager in the live application, when there is one.
  BrowserHostSetup();
  // Deletes the external object, whatever its count; the manager stays.
  ~BrowserHostSetup();
  BrowserHostSetup(const BrowserHostSetup&) = delete;
  BrowserHostSetup& operator=(const BrowserHostSetup&) = delete;

  // The manager the constructor enabled.
  static CCustomOccManager& Manager();
};
