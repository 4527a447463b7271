#include "app/Ctavek_BTDownloadApp.h"

#include <cstdio>
#include <cstdlib>

#include "app/GdiplusStartupGuard.h"
#include "app/ProgramTemplates.h"
#include "skin/BrowserHostSetup.h"

Ctavek_BTDownloadApp theApp;

namespace {

// The common-control classes the program asks for (ICC_WIN95_CLASSES).
constexpr std::uint32_t kCommonControlClasses = 0xFF;

}  // namespace

int Ctavek_BTDownloadApp::Run(int& argc, char** argv) {
  platform::win::Application application(argc, argv);
  application_ = &application;
  app::RegisterProgramTemplates();
  InitInstance();
  const int code = ExitInstance();
  application_ = nullptr;
  // The program does not wait for a download worker; ending normally would
  // run the static destructors under it.
  if (platform::win::Application::RunningWorkers() > 0) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}

bool Ctavek_BTDownloadApp::InitInstance() {
  platform::win::Application& app = *application_;
  app.InitCommonControls(kCommonControlClasses);
  // The customised control container comes and goes with this scope; the
  // default one replaces it below, as no window hosts a browser control.
  [[maybe_unused]] BrowserHostSetup browserHost;
  [[maybe_unused]] GdiplusStartupGuard gdiplus;
  app.EnableControlContainer();
  app.SetRegistryKey(kRegistryKey);
  {
    ProgramBackgroundDialog background(kBackgroundTemplate, nullptr, 0, 0);
    background.dragEnabled = true;
    background.SetCaption(std::u16string(kTitle));
    background.child.adListUrl = adListUrl;
    app.SetMainWindow(&background.child);
    background.DoModal();
    app.SetMainWindow(nullptr);
    // A download worker blocked in a fetch or in the engine may still write
    // the main dialog's fields when it comes back: end the process before
    // the dialogs are destroyed, without static destructors.
    if (platform::win::Application::RunningWorkers() > 0) {
      std::fflush(nullptr);
      std::_Exit(ExitInstance());
    }
  }
  return false;
}

int Ctavek_BTDownloadApp::ExitInstance() { return 0; }
