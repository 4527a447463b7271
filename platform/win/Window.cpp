/*
 * Implements the window layer's common window on top of a Qt widget that the layer attaches and
 * detaches. Most public methods wrap their work in OnUi, so a worker thread's call runs on the UI
 * thread through Application::CallOnUiThread, while capture, tracking, cursor, icon and style
 * methods run in place. The widget and this object point at each other: AttachWidget sets the
 * widget's owner, and the destructor clears it. Style bits live here and steer BorderWidth,
 * GetClientRect and MoveWindow. ReportPosition turns geometry changes into OnMove only when the
 * position differs.
 */
#include "platform/win/Window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QIcon>
#include <QPixmap>
#include <QThread>
#include <QWindow>
#include <cmath>
#include <type_traits>

#include "platform/paint/QtAccess.h"
#include "platform/win/Application.h"
#include "platform/win/WidgetImpl.h"

namespace platform::win {
namespace {

bool IsUiThread() {
  auto* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// Runs f on the UI thread; from another thread the caller waits, and gets a
// default value when the UI is gone.
template <class F>
auto OnUi(F f) -> decltype(f()) {
  using R = decltype(f());
  // Running directly on the UI thread avoids posting a call that this same thread would have to
  // deliver while waiting for it.
  if (IsUiThread()) return f();
  if constexpr (std::is_void_v<R>) {
    Application::CallOnUiThread(f);
  } else {
    // R must be default-constructible; result keeps that default when the queue is closed and the
    // lambda never runs, e.g. false, an empty string or Rect{}. Capturing result by reference
    // relies on the caller waiting until the call is done.
    R result{};
    Application::CallOnUiThread([&] { result = f(); });
    return result;
  }
}

}  // namespace

Window::Window() = default;

Window::~Window() {
  if (widget_ == nullptr) return;
  // Clearing owner stops the widget from calling back into this object and from detaching it in
  // its own destructor.
  if (auto* owned = AsOwned(widget_)) owned->owner = nullptr;
  widget_ = nullptr;
}

void Window::AttachWidget(QWidget* widget) {
  widget_ = widget;
  if (auto* owned = AsOwned(widget)) owned->owner = this;
}

void Window::ShowWindow(ShowCommand command) {
  OnUi([&] {
    if (widget_ == nullptr) return;
    switch (command) {
      case ShowCommand::Hide: widget_->hide(); break;
      case ShowCommand::Show: widget_->show(); break;
      case ShowCommand::Minimize: widget_->window()->showMinimized(); break;
      case ShowCommand::Restore: widget_->window()->showNormal(); break;
    }
    // WS_VISIBLE is recomputed from the widget after the command rather than set from the command
    // itself.
    style_ = widget_->isHidden() ? style_ & ~WS_VISIBLE : style_ | WS_VISIBLE;
  });
}

bool Window::IsWindowVisible() const {
  return OnUi([&] { return widget_ != nullptr && widget_->isVisible(); });
}

bool Window::IsIconic() const {
  return OnUi([&] { return widget_ != nullptr && widget_->window()->isMinimized(); });
}

void Window::EnableWindow(bool enable) {
  OnUi([&] {
    // The style bit changes even when no widget exists.
    style_ = enable ? style_ & ~WS_DISABLED : style_ | WS_DISABLED;
    if (widget_ != nullptr) widget_->setEnabled(enable);
  });
}

bool Window::IsWindowEnabled() const {
  return OnUi([&] { return widget_ != nullptr && widget_->isEnabled(); });
}

void Window::SetWindowText(std::u16string_view text) {
  OnUi([&] {
    if (widget_ == nullptr) return;
    const QString value = ToQString(text);
    // An edit field keeps its text in the QLineEdit; other widgets store it in windowText, and
    // only a top-level one also shows it as the title.
    if (auto* edit = dynamic_cast<EditWidget*>(widget_)) {
      edit->setText(value);
      return;
    }
    if (auto* owned = AsOwned(widget_)) owned->windowText = value;
    if (widget_->isWindow()) widget_->setWindowTitle(value);
  });
}

std::u16string Window::GetWindowText() const {
  return OnUi([&] {
    if (widget_ == nullptr) return std::u16string();
    if (auto* edit = dynamic_cast<EditWidget*>(widget_)) return edit->text().toStdU16String();
    if (auto* owned = AsOwned(widget_)) return owned->windowText.toStdU16String();
    return std::u16string();
  });
}

Rect Window::GetWindowRect() const {
  return OnUi([&] {
    if (widget_ == nullptr) return Rect{};
    const QPoint topLeft = widget_->mapToGlobal(QPoint(0, 0));
    return Rect{topLeft.x(), topLeft.y(), widget_->width(), widget_->height()};
  });
}

Rect Window::GetClientRect() const {
  return OnUi([&] {
    if (widget_ == nullptr) return Rect{};
    const int border = BorderWidth();
    // Example: a 100x50 control with WS_BORDER gives (0, 0, 98, 48); a width of 1 would give
    // max(0, -1) = 0.
    return Rect{0, 0, std::max(0, widget_->width() - 2 * border), std::max(0, widget_->height() - 2 * border)};
  });
}

int Window::BorderWidth() const {
  const bool borderedControl = (style_ & WS_CHILD) != 0 && (style_ & WS_BORDER) != 0;
  // Edit fields are excluded because they draw their own frame.
  return borderedControl && dynamic_cast<EditWidget*>(widget_) == nullptr ? 1 : 0;
}

Point Window::ScreenToClient(Point screen) const {
  return OnUi([&] {
    if (widget_ == nullptr) return screen;
    const QPoint p = widget_->mapFromGlobal(QPoint(screen.x, screen.y));
    return Point{p.x(), p.y()};
  });
}

Rect Window::ScreenToClient(Rect screen) const {
  const Point p = ScreenToClient(Point{screen.x, screen.y});
  return {p.x, p.y, screen.width, screen.height};
}

Point Window::ClientToScreen(Point client) const {
  return OnUi([&] {
    if (widget_ == nullptr) return client;
    const QPoint p = widget_->mapToGlobal(QPoint(client.x, client.y));
    return Point{p.x(), p.y()};
  });
}

void Window::MoveWindow(Rect rect, bool repaint) {
  OnUi([&] {
    if (widget_ == nullptr) return;
    const QSize size(std::max(0, rect.width), std::max(0, rect.height));
    // Top-level widgets take screen coordinates directly, children take their parent's client
    // coordinates, and a non-child shown inside its owner converts screen coordinates into the
    // parent's.
    if (widget_->isWindow()) {
      widget_->move(rect.x, rect.y);
      widget_->resize(size);
    } else if ((style_ & WS_CHILD) != 0) {
      widget_->setGeometry(QRect(QPoint(rect.x, rect.y), size));
    } else {
      // A dialog shown inside its owner's window: screen coordinates.
      const QPoint local = widget_->parentWidget()->mapFromGlobal(QPoint(rect.x, rect.y));
      widget_->setGeometry(QRect(local, size));
    }
    if (repaint) widget_->update();
    // Reports the new position at once; the moveEvent that follows finds it equal to
    // lastReportedPosition_ and does not repeat OnMove.
    ReportPosition();
  });
}

void Window::SetWindowSize(Size size) {
  OnUi([&] {
    if (widget_ != nullptr) widget_->resize(std::max(0, size.width), std::max(0, size.height));
  });
}

void Window::ReportPosition() {
  if (widget_ == nullptr) return;
  // Children report their position in the parent, others their screen position. The far-off
  // initial lastReportedPosition_ makes the first report fire.
  const QPoint p = (style_ & WS_CHILD) != 0 ? widget_->pos() : widget_->mapToGlobal(QPoint(0, 0));
  const Point position{p.x(), p.y()};
  if (position == lastReportedPosition_) return;
  lastReportedPosition_ = position;
  OnMove(position.x, position.y);
}

void Window::Invalidate(bool) {
  OnUi([&] {
    if (widget_ != nullptr) widget_->update();
  });
}

void Window::InvalidateRect(Rect rect, bool) {
  OnUi([&] {
    if (widget_ != nullptr) widget_->update(QRect(rect.x, rect.y, rect.width, rect.height));
  });
}

void Window::UpdateWindow() {
  OnUi([&] {
    if (widget_ != nullptr) widget_->repaint();
  });
}

// Only the stored bits change; the widget is not touched, so clearing WS_DISABLED here does not
// enable it.
void Window::ModifyStyle(std::uint32_t remove, std::uint32_t add) { style_ = (style_ & ~remove) | add; }

void Window::ModifyExStyle(std::uint32_t remove, std::uint32_t add) { exStyle_ = (exStyle_ & ~remove) | add; }

void Window::SetFont(const FontSpec& font, bool redraw) {
  OnUi([&] {
    font_ = font;
    if (widget_ == nullptr) return;
    widget_->setFont(ToQFont(font));
    if (redraw) widget_->update();
  });
}

Size Window::MeasureText(std::u16string_view text) const { return MeasureText(text, font_); }

Size Window::MeasureText(std::u16string_view text, const FontSpec& font) const {
  return OnUi([&] {
    // Measured on the kind of device the controls paint into, rounded up, so
    // that a text drawn into a window of exactly that size is never wrapped
    // or cut by the screen's different hinting.
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(ToQFont(font), &device);
    // Both sizes round up, e.g. an advance of 40.2 and a height of 15.6 give 41x16.
    return Size{int(std::ceil(metrics.horizontalAdvance(ToQString(text)))), int(std::ceil(metrics.height()))};
  });
}

void Window::SetFocus() {
  OnUi([&] {
    if (widget_ != nullptr) widget_->setFocus(Qt::OtherFocusReason);
  });
}

bool Window::HasFocus() const {
  return OnUi([&] { return widget_ != nullptr && widget_->hasFocus(); });
}

void Window::SetCapture() {
  // Not routed through OnUi: UI thread only.
  if (widget_ != nullptr) widget_->grabMouse();
}

void Window::ReleaseCapture() {
  if (widget_ != nullptr && QWidget::mouseGrabber() == widget_) widget_->releaseMouse();
}

bool Window::HasCapture() const { return widget_ != nullptr && QWidget::mouseGrabber() == widget_; }

bool Window::TrackMouseEvent(unsigned flags, int hoverMs) {
  auto* owned = widget_ != nullptr ? AsOwned(widget_) : nullptr;
  if (owned == nullptr) return false;
  owned->hoverArmed = (flags & TME_HOVER) != 0;
  owned->leaveArmed = (flags & TME_LEAVE) != 0;
  // A delay of 0 or less becomes 1 ms.
  owned->hoverMs = std::max(1, hoverMs);
  // The timer starts now for the current visit; the widget restarts it as the pointer enters or
  // moves.
  if (owned->hoverArmed) owned->hoverTimer.start(owned->hoverMs);
  return true;
}

void Window::SetCursorShape(CursorShape shape) {
  if (widget_ == nullptr) return;
  switch (shape) {
    case CursorShape::Default: widget_->unsetCursor(); break;
    case CursorShape::Arrow: widget_->setCursor(Qt::ArrowCursor); break;
    case CursorShape::Hand: widget_->setCursor(Qt::PointingHandCursor); break;
    case CursorShape::Hidden: widget_->setCursor(Qt::BlankCursor); break;
  }
}

void Window::SetIcon(IconSize size, const Icon& icon) {
  (size == IconSize::Big ? bigIcon_ : smallIcon_) = icon;
  if (widget_ == nullptr) return;
  // One QIcon carries both: the window system picks the size it shows.
  QIcon shown;
  if (!bigIcon_.IsNull()) shown.addPixmap(QPixmap::fromImage(paint::ImageOf(bigIcon_.Image())));
  if (!smallIcon_.IsNull()) {
    // Keeps the aspect, e.g. a 32x24 image becomes 16x12.
    const QImage small = paint::ImageOf(smallIcon_.Image())
                             .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shown.addPixmap(QPixmap::fromImage(small));
  }
  // Set on the top-level window, so a control's icon shows on the window that carries it.
  widget_->window()->setWindowIcon(shown);
}

void Window::SendSysCommand(SysCommand command) {
  // Goes through the virtual OnSysCommand, so a subclass's override decides.
  OnUi([&] { OnSysCommand(command); });
}

bool Window::PreTranslateMessage(Message&) { return false; }
void Window::OnMove(int, int) {}
void Window::OnLButtonDown(unsigned, Point) {}
void Window::OnLButtonUp(unsigned, Point) {}
void Window::OnMouseMove(unsigned, Point) {}
void Window::OnMouseHover() {}
void Window::OnMouseLeave() {}
bool Window::OnEraseBkgnd(paint::Surface&) { return false; }
void Window::OnPaint(paint::Surface&) {}
void Window::OnDestroy() {}

// The base acts only on Minimize and Restore; Close does nothing here.
void Window::OnSysCommand(SysCommand command) {
  if (widget_ == nullptr) return;
  if (command == SysCommand::Minimize) widget_->window()->showMinimized();
  if (command == SysCommand::Restore) widget_->window()->showNormal();
}

}  // namespace platform::win
