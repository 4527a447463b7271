#include "app/Ctavek_BTDownloadApp.h"

#include <cstdio>
#include <cstdlib>

#include "app/GdiplusStartupGuard.h"

Ctavek_BTDownloadApp theApp;

namespace {

// The common-control classes the program asks for (ICC_WIN95_CLASSES).
constexpr std::uint32_t kCommonControlClasses = 0xFF;

}  // namespace

int Ctavek_BTDownloadApp::Run(int& argc, char** argv) {
  platform::win::Application application(argc, argv);
  application_ = &application;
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
  // No window of the program hosts a browser control, so neither COM nor a
  // customised control container is set up.
  [[maybe_unused]] GdiplusStartupGuard gdiplus;
  app.EnableControlContainer();
  app.SetRegistryKey(kRegistryKey);
  {
    ProgramBackgroundDialog background(kBackgroundTemplate, nullptr, 0, 0);
    background.dragEnabled = true;
    background.SetCaption(std::u16string(kTitle));
    app.SetMainWindow(&background.child);
    background.DoModal();
    app.SetMainWindow(nullptr);
  }
  return false;
}

int Ctavek_BTDownloadApp::ExitInstance() { return 0; }
