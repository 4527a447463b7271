#pragma once
// The application object of the window layer: the process's QApplication,
// the main-window registry that worker threads post to (through the UI
// queue), and the few start-up settings the program makes.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/ControlContainerManager.h"
#include "platform/win/UiQueue.h"

class QApplication;
class QTranslator;

namespace platform::win {

class Dialog;

class Application {
 public:
  // Makes the QApplication unless one exists (tests make their own). One
  // Application at a time; UI thread for all members unless said otherwise.
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The live application, or nullptr. Any thread.
  static Application* Instance();

  // Start-up settings of the program. Common-control classes need nothing
  // here; the registry key is only kept (nothing is stored under it).
  void InitCommonControls(std::uint32_t classes);
  // manager: the control-container manager dialogs host controls through
  // from now on; nullptr puts the layer's default back. Not owned.
  void EnableControlContainer(ControlContainerManager* manager = nullptr);
  ControlContainerManager* ControlContainer() const { return containerManager_; }
  void SetRegistryKey(std::u16string_view key);
  const std::u16string& RegistryKey() const { return registryKey_; }
  // The application's name: the executable's file name without extension.
  std::u16string AppName() const;

  // The main window: the dialog that posted messages go to. It receives them
  // while its window exists; set it before the window is created.
  void SetMainWindow(Dialog* dialog);
  Dialog* MainWindow() const { return mainWindow_; }
  UiQueue& Queue() { return *queue_; }

  // For the layer: the main window's window came or went.
  void WindowCreated(Dialog& dialog);
  void WindowDestroyed(Dialog& dialog);

  // Runs f on the UI thread while the calling thread waits; false when it did
  // not run because the main window is gone or there is no application. Any
  // thread; on the UI thread f runs directly.
  static bool CallOnUiThread(const std::function<void()>& f);

  // Worker threads that must not outlive the program's orderly end register
  // themselves for their whole run; the program's end checks the count and
  // ends the process without running static destructors while one runs.
  static int RunningWorkers() { return runningWorkers_.load(); }
  class WorkerScope {
   public:
    WorkerScope() { ++runningWorkers_; }
    ~WorkerScope() { --runningWorkers_; }
    WorkerScope(const WorkerScope&) = delete;
    WorkerScope& operator=(const WorkerScope&) = delete;
  };

 private:
  std::unique_ptr<QApplication> ownedApp_;
  std::unique_ptr<QTranslator> translator_;
  std::unique_ptr<UiQueue> queue_;
  Dialog* mainWindow_ = nullptr;
  ControlContainerManager* containerManager_ = nullptr;
  std::u16string registryKey_;
  static std::atomic<int> runningWorkers_;
};

}  // namespace platform::win
