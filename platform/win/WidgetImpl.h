#pragma once
// Inside the window layer only: the Qt widgets behind dialogs and controls
// and the conversions between the layer's values and Qt's.
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "platform/win/Window.h"

namespace platform::win {

class Control;
class Dialog;

QString ToQString(std::u16string_view text);
QColor FromColorRef(std::uint32_t colour);
QFont ToQFont(const FontSpec& font);
unsigned VirtualKeyOf(int qtKey);

// Reaches the layer-only parts of windows and controls.
class WidgetAccess {
 public:
  static void Attach(Window& window, QWidget* widget) { window.AttachWidget(widget); }
  static void Detach(Window& window) { window.DetachWidget(); }
  static void ReportPosition(Window& window) { window.ReportPosition(); }
  static bool& Pressed(Control& control);
};

// What both widget kinds share: the owning window (nullptr once it let go)
// and the pointer tracking that TrackMouseEvent arms.
class OwnedWidget {
 public:
  explicit OwnedWidget(Window* owner);
  virtual ~OwnedWidget() = default;
  Window* owner = nullptr;
  bool hoverArmed = false;
  bool leaveArmed = false;
  int hoverMs = 0;
  bool pointerInside = false;
  QTimer hoverTimer;
  QString windowText;  // window text of widgets that show no text of their own

  // Offers a key or double-click message to the owner and its parents;
  // true when one of them swallowed it. May rewrite message.kind.
  bool Translate(Message& message) const;
};

OwnedWidget* AsOwned(QObject* object);

// The widget of dialogs, buttons, statics and progress bars.
class WindowWidget final : public QWidget, public OwnedWidget {
 public:
  WindowWidget(QWidget* parent, Window* owner);
  ~WindowWidget() override;

  // Caption drag by mouse deltas, where the window system cannot move it.
  bool dragging = false;
  QPoint dragStartGlobal;
  QPoint dragStartPosition;
  QPoint lastPressGlobal;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// The widget of edit controls.
class EditWidget final : public QLineEdit, public OwnedWidget {
 public:
  EditWidget(QWidget* parent, Window* owner);
  ~EditWidget() override;

  // Draws a flat one-pixel border in the text colour (WS_BORDER).
  bool flatBorder = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

}  // namespace platform::win
