#pragma once
// The application object: prepares the window layer, runs the background
// dialog modally until the user leaves, and ends the program.
#include <string>
#include <string_view>

#include "app/BackgroundDialog.h"
#include "app/Ctavek_BTDownloadDlg.h"
#include "app/ServerUrls.h"
#include "platform/win/Application.h"

// The background window of the program and the dialog it carries.
using ProgramBackgroundDialog = BackgroundDialog<Ctavek_BTDownloadDlg, 180>;

class Ctavek_BTDownloadApp {
 public:
  static constexpr int kBackgroundTemplate = 176;
  static constexpr std::u16string_view kTitle = u"Drowmere下载器";
  static constexpr std::u16string_view kRegistryKey = u"应用程序向导生成的本地应用程序";

  // The whole run: makes the window layer's application, registers the
  // program's dialog templates, InitInstance,
  // ExitInstance. Returns the exit code. When a worker thread still runs at
  // the end, the process ends here without running static destructors.
  int Run(int& argc, char** argv);

  // Start-up, the modal background dialog, and the end of its objects.
  // Always false: no further message loop runs.
  bool InitInstance();
  int ExitInstance();

  // Where the main dialog fetches the advertisement list; empty fetches
  // nothing. Set before Run.
  std::u16string adListUrl{app::kAdListUrl};

  // The window layer's application while Run runs, else nullptr.
  platform::win::Application* Application() const { return application_; }

 private:
  platform::win::Application* application_ = nullptr;
};

extern Ctavek_BTDownloadApp theApp;
