/*
 * Implements the real shell with Qt widgets and desktop services, and chooses which shell is used.
 * CurrentShell returns an installed shell, or else a function-local static QtShell. ShowMessageBox
 * runs the box through Application::CallOnUiThread and keeps the default answer when that call
 * fails. Each QtShell method turns one request into a single Qt dialog or desktop call.
 */
#include "platform/win/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QUrl>
#include <QWidget>

#include "platform/win/Application.h"
#include "platform/win/WidgetImpl.h"
#include "platform/win/Window.h"

namespace platform::win {
namespace {

QWidget* OwnerWidget(Window* owner) {
  // The dialog is parented to the top-level window of the owner's widget; a null owner or an owner
  // without a widget gives an unparented dialog.
  return owner != nullptr && owner->Widget() != nullptr ? owner->Widget()->window() : nullptr;
}

class QtShell final : public Shell {
 public:
  int MessageBox(Window* owner, const MessageBoxRequest& request) override {
    QMessageBox box(OwnerWidget(owner));
    box.setWindowTitle(ToQString(request.caption));
    // Plain text, so any markup in the message is shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(request.text));
    // Every icon other than Exclamation shows no icon.
    box.setIcon(request.icon == MessageBoxIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    // The program speaks Chinese whatever the system's language, and its
    // boxes' buttons with it.
    if (request.buttons == MessageBoxButtons::YesNo) {
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.button(QMessageBox::Yes)->setText(QString::fromUtf8("是(&Y)"));
      box.button(QMessageBox::No)->setText(QString::fromUtf8("否(&N)"));
      // Any result other than Yes, including closing the box, counts as IDNO.
      return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8("确定"));
    box.exec();
    return IDOK;
  }

  std::optional<std::u16string> BrowseForFolder(Window* owner, std::u16string_view title) override {
    // From the user's home, as a tree from the desktop would: not from
    // whatever folder the program happened to be started in.
    const QString folder = QFileDialog::getExistingDirectory(OwnerWidget(owner), ToQString(title), QDir::homePath());
    // The dialog returns an empty string on cancel.
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdU16String();
  }

  bool OpenUrl(std::u16string_view url, bool) override {
    const QUrl target(ToQString(url), QUrl::StrictMode);
    // Strict parsing rejects malformed URLs; only http and https go on to the desktop handler, and
    // minimized is ignored.
    if (!target.isValid() || (target.scheme() != "http" && target.scheme() != "https")) return false;
    return QDesktopServices::openUrl(target);
  }

  bool OpenFile(std::u16string_view file, std::u16string_view directory) override {
    const QFileInfo info(ToQString(file));
    if (!info.exists()) return false;
    // An executable file starts detached with no arguments in the given directory; folders and
    // other files go to the desktop's opener.
    if (info.isFile() && info.isExecutable()) {
      return QProcess::startDetached(info.absoluteFilePath(), {}, ToQString(directory));
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
  }
};

QtShell& DefaultShell() {
  static QtShell shell;
  return shell;
}

// Null selects the default Qt shell.
Shell* g_shell = nullptr;

}  // namespace

Shell& CurrentShell() { return g_shell != nullptr ? *g_shell : DefaultShell(); }

void SetShell(Shell* shell) { g_shell = shell; }

int ShowMessageBox(Window* owner, const MessageBoxRequest& request) {
  int answer = request.buttons == MessageBoxButtons::YesNo ? IDNO : IDOK;
  int shown = answer;
  // shown is copied into answer only when CallOnUiThread reports that the lambda ran; otherwise
  // the default answer stands.
  if (Application::CallOnUiThread([&] { shown = CurrentShell().MessageBox(owner, request); })) answer = shown;
  return answer;
}

}  // namespace platform::win
