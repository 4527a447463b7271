/*
 * Sets up the process-wide application object: it adopts or creates the QApplication, tries to
 * install the toolkit's Chinese translations, creates the UI queue and then publishes itself
 * through an atomic pointer. The main-window registration opens the queue with a callback that
 * hands posted messages to that dialog's OnAppMessage, and closes it when the window goes or
 * another dialog takes over. CallOnUiThread runs work directly on the UI thread and sends it
 * through the queue from any other thread.
 */
#include "platform/win/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

#include "platform/win/Dialog.h"

namespace platform::win {
namespace {

// Atomic so that Instance can be read from worker threads; the constructor sets it last and the
// destructor clears it first.
std::atomic<Application*> g_instance{nullptr};

}  // namespace

std::atomic<int> Application::runningWorkers_{0};

Application::Application(int& argc, char** argv) {
  // When a QApplication already exists, ownedApp_ stays null, so the destructor deletes only one
  // it created itself.
  if (QCoreApplication::instance() == nullptr) ownedApp_ = std::make_unique<QApplication>(argc, argv);
  // The program's interface is Simplified Chinese on any system: the
  // toolkit's own dialogs (the folder picker) follow when its translations
  // are installed, and stay in English otherwise.
  auto translator = std::make_unique<QTranslator>();
  // The translator is kept only when both loading and installing succeed; otherwise it is dropped
  // here, so the destructor removes only an installed one.
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator.get())) {
    translator_ = std::move(translator);
  }
  queue_ = std::make_unique<UiQueue>();
  // Published only after queue_ exists, so a caller of Instance never reaches Queue() with a null
  // queue.
  g_instance = this;
}

Application::~Application() {
  // Cleared before the queue is reset, so new callers of Instance get nullptr rather than a dying
  // queue.
  g_instance = nullptr;
  queue_.reset();
  if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  // The QApplication goes last, after its translator has been removed from it.
  ownedApp_.reset();
}

Application* Application::Instance() { return g_instance.load(); }

void Application::InitCommonControls(std::uint32_t) {}

void Application::EnableControlContainer(ControlContainerManager* manager) { containerManager_ = manager; }

void Application::SetRegistryKey(std::u16string_view key) { registryKey_ = key; }

std::u16string Application::AppName() const {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdU16String();
}

void Application::SetMainWindow(Dialog* dialog) {
  if (mainWindow_ != nullptr && mainWindow_->IsWindow()) queue_->Close();
  mainWindow_ = dialog;
  // When the window does not exist yet, Dialog::CreateWindow opens the queue later through
  // WindowCreated.
  if (dialog != nullptr && dialog->IsWindow()) WindowCreated(*dialog);
}

void Application::WindowCreated(Dialog& dialog) {
  if (&dialog != mainWindow_) return;
  // The callback holds a reference to the dialog; WindowDestroyed or a new SetMainWindow closes
  // the queue before that dialog's window is gone.
  queue_->Open([&dialog](const platform::PostedMessage& message) { dialog.OnAppMessage(message); });
}

void Application::WindowDestroyed(Dialog& dialog) {
  if (&dialog == mainWindow_) queue_->Close();
}

bool Application::CallOnUiThread(const std::function<void()>& f) {
  const QCoreApplication* qt = QCoreApplication::instance();
  // The thread that owns the QCoreApplication object is taken as the UI thread.
  if (qt != nullptr && QThread::currentThread() == qt->thread()) {
    f();
    return true;
  }
  Application* app = Instance();
  return app != nullptr && app->Queue().Call(f);
}

}  // namespace platform::win
