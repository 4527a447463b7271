#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWindow>

#include "platform/paint/QtAccess.h"
#include "platform/win/Control.h"
#include "platform/win/Dialog.h"
#include "platform/win/WidgetImpl.h"

namespace platform::win {

QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

QColor FromColorRef(std::uint32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

QFont ToQFont(const FontSpec& font) {
  // The skin names Windows families; one installed CJK family stands in for
  // all of them, so that Chinese text renders the same everywhere.
  QFont result(QStringLiteral("WenQuanYi Zen Hei"));
  result.setPixelSize(std::max(1, font.pixelSize));
  result.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
  result.setItalic(font.italic);
  result.setUnderline(font.underline);
  return result;
}

unsigned VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: break;
  }
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return unsigned(qtKey);
  }
  return 0;
}

bool& WidgetAccess::Pressed(Control& control) { return control.pressed_; }

OwnedWidget::OwnedWidget(Window* o) : owner(o) {
  hoverTimer.setSingleShot(true);
  // The timer dies with this object, so it is the connection's context.
  QObject::connect(&hoverTimer, &QTimer::timeout, &hoverTimer, [this] {
    if (!hoverArmed || owner == nullptr || !pointerInside) return;
    hoverArmed = false;
    owner->OnMouseHover();
  });
}

OwnedWidget* AsOwned(QObject* object) { return dynamic_cast<OwnedWidget*>(object); }

bool OwnedWidget::Translate(Message& message) const {
  for (Window* window = owner; window != nullptr; window = window->GetParent()) {
    if (window->PreTranslateMessage(message)) return true;
  }
  return false;
}

namespace {

// The event's position in the client coordinates of the widget's window.
Point PointOf(const OwnedWidget& widget, const QMouseEvent* event) {
  const int border = widget.owner != nullptr ? widget.owner->BorderWidth() : 0;
  const QPoint p = event->position().toPoint();
  return {p.x() - border, p.y() - border};
}

// The dialog of a window: itself, or the dialog of a control.
Dialog* DialogOf(Window* window) {
  if (auto* dialog = dynamic_cast<Dialog*>(window)) return dialog;
  if (auto* control = dynamic_cast<Control*>(window)) return control->GetDialog();
  return nullptr;
}

// Keys that no filter swallowed get the dialog's own handling: Escape
// cancels, as a dialog's cancel command does.
void DefaultKeyHandling(Window* owner, unsigned key) {
  if (key != VK_ESCAPE) return;
  if (Dialog* dialog = DialogOf(owner)) dialog->EndDialog(IDCANCEL);
}

bool TranslateKey(OwnedWidget& widget, QKeyEvent* event) {
  if (widget.owner == nullptr) return false;
  Message message{MessageKind::KeyDown, widget.owner, VirtualKeyOf(event->key()), {}};
  return widget.Translate(message);
}

void StartHoverWait(OwnedWidget& widget) {
  widget.pointerInside = true;
  if (widget.hoverArmed) widget.hoverTimer.start(widget.hoverMs);
}

void PointerLeft(OwnedWidget& widget) {
  widget.pointerInside = false;
  widget.hoverTimer.stop();
  if (!widget.leaveArmed || widget.owner == nullptr) return;
  widget.leaveArmed = false;
  widget.hoverArmed = false;
  widget.owner->OnMouseLeave();
}

bool IsClickable(Control& control) {
  return control.GetControlClass() == ControlClass::Button ||
         (control.GetControlClass() == ControlClass::Static && (control.GetStyle() & SS_NOTIFY) != 0);
}

}  // namespace

WindowWidget::WindowWidget(QWidget* parent, Window* o) : QWidget(parent), OwnedWidget(o) { setMouseTracking(true); }

WindowWidget::~WindowWidget() {
  if (owner != nullptr) WidgetAccess::Detach(*owner);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  if (owner == nullptr) return;
  QPainter painter(this);
  auto* dialog = dynamic_cast<Dialog*>(owner);
  // A top-level layered window without its picture paints nothing (it stays
  // transparent), while the windows it carries paint as usual.
  if (dialog != nullptr && isWindow() && dialog->IsShowingNothing()) return;
  if (dialog != nullptr && dialog->LayeredImage() != nullptr) {
    // A layered picture replaces the window's own painting.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, *dialog->LayeredImage());
    return;
  }
  // The surface covers the part of the client area to paint, in client
  // coordinates; a border stays unpainted.
  const int border = owner->BorderWidth();
  const QRect client = rect().adjusted(border, border, -border, -border);
  const QRect area = event->rect() & client;
  if (area.isEmpty()) return;
  paint::Surface surface({area.width(), area.height()});
  surface.SetOrigin({area.x() - border, area.y() - border});
  owner->OnEraseBkgnd(surface);
  if (owner == nullptr) return;
  owner->OnPaint(surface);
  painter.drawImage(area.topLeft(), paint::ImageOf(surface.Pixels()));
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || owner == nullptr) {
    event->ignore();
    return;
  }
  lastPressGlobal = event->globalPosition().toPoint();
  auto* dialog = dynamic_cast<Dialog*>(owner);
  if (dialog != nullptr && dialog->ColourKey().has_value() && parentWidget() != nullptr) {
    // Everything a colour-keyed dialog paints itself is the key: the press
    // goes to the window beneath.
    event->ignore();
    return;
  }
  if (auto* control = dynamic_cast<Control*>(owner)) {
    if (control->GetControlClass() == ControlClass::Static && (control->GetStyle() & SS_NOTIFY) == 0) {
      // A static that reports no clicks is transparent to the mouse.
      event->ignore();
      return;
    }
    WidgetAccess::Pressed(*control) = true;
    pointerInside = true;
    update();
  }
  owner->OnLButtonDown(MK_LBUTTON, PointOf(*this, event));
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  auto* top = dynamic_cast<WindowWidget*>(window());
  if (top != nullptr) top->dragging = false;
  if (event->button() != Qt::LeftButton || owner == nullptr) return;
  if (auto* control = dynamic_cast<Control*>(owner)) {
    bool& pressed = WidgetAccess::Pressed(*control);
    const bool click = pressed && rect().contains(event->position().toPoint());
    pressed = false;
    update();
    owner->OnLButtonUp(0, PointOf(*this, event));
    Dialog* dialog = control->GetDialog();
    if (click && dialog != nullptr && IsClickable(*control)) {
      const int code = control->GetControlClass() == ControlClass::Button ? BN_CLICKED : STN_CLICKED;
      dialog->NotifyCommand(control->GetDlgCtrlID(), code);
    }
    return;
  }
  owner->OnLButtonUp(0, PointOf(*this, event));
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  auto* top = dynamic_cast<WindowWidget*>(window());
  if (top != nullptr && top->dragging) {
    if ((event->buttons() & Qt::LeftButton) == 0) {
      top->dragging = false;
    } else {
      const QPoint target = top->dragStartPosition + (event->globalPosition().toPoint() - top->dragStartGlobal);
      if (top->owner != nullptr) {
        top->owner->MoveWindow({target.x(), target.y(), top->width(), top->height()}, true);
      } else {
        top->move(target);
      }
      return;
    }
  }
  if (owner == nullptr) return;
  const bool wasInside = pointerInside;
  StartHoverWait(*this);
  // Moves keep coming outside the widget while the button holds it.
  pointerInside = rect().contains(event->position().toPoint());
  auto* control = dynamic_cast<Control*>(owner);
  if (control != nullptr && WidgetAccess::Pressed(*control) && wasInside != pointerInside) update();
  if (control != nullptr && !control->OnSetCursor()) unsetCursor();
  if (owner == nullptr) return;
  owner->OnMouseMove((event->buttons() & Qt::LeftButton) != 0 ? MK_LBUTTON : 0, PointOf(*this, event));
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (owner == nullptr) return;
  Message message{MessageKind::LButtonDblClk, owner, 0, PointOf(*this, event)};
  if (Translate(message)) return;
  // A double click that nobody swallowed counts as a second press.
  mousePressEvent(event);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  // Key messages go to the focus window alone, after the filters of it and
  // its parents: they never travel further up.
  event->accept();
  if (TranslateKey(*this, event)) return;
  DefaultKeyHandling(owner, VirtualKeyOf(event->key()));
}

void WindowWidget::enterEvent(QEnterEvent*) {
  if (owner == nullptr) return;
  StartHoverWait(*this);
  if (auto* control = dynamic_cast<Control*>(owner); control != nullptr && !control->OnSetCursor()) unsetCursor();
}

void WindowWidget::leaveEvent(QEvent*) { PointerLeft(*this); }

void WindowWidget::moveEvent(QMoveEvent*) {
  if (owner != nullptr && isWindow()) WidgetAccess::ReportPosition(*owner);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  // The window system's close command; the owner decides what it means.
  event->ignore();
  if (owner != nullptr) owner->OnSysCommand(SysCommand::Close);
}

EditWidget::EditWidget(QWidget* parent, Window* o) : QLineEdit(parent), OwnedWidget(o) { setMouseTracking(true); }

EditWidget::~EditWidget() {
  if (owner != nullptr) WidgetAccess::Detach(*owner);
}

void EditWidget::paintEvent(QPaintEvent* event) {
  // The dialog answers the edit's colours at every paint, as it does for the
  // other controls.
  if (auto* control = dynamic_cast<Control*>(owner); control != nullptr && control->GetDialog() != nullptr) {
    const ControlColours colours = control->GetDialog()->OnCtlColor(control);
    QPalette palette = this->palette();
    QColor base = palette.color(QPalette::Base);
    if (colours.brush.kind == Brush::Kind::Null ||
        (colours.brush.kind == Brush::Kind::Solid && control->GetDialog()->ColourKey() == colours.brush.colour)) {
      base = Qt::transparent;
    } else if (colours.brush.kind == Brush::Kind::Solid) {
      base = FromColorRef(colours.brush.colour);
    }
    palette.setColor(QPalette::Base, base);
    if (colours.textColour) palette.setColor(QPalette::Text, FromColorRef(*colours.textColour));
    if (palette != this->palette()) setPalette(palette);
    if (colours.font && ToQFont(*colours.font) != font()) setFont(ToQFont(*colours.font));
  }
  QLineEdit::paintEvent(event);
  if (!flatBorder) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
  if (TranslateKey(*this, event)) {
    event->accept();
    return;
  }
  const unsigned key = VirtualKeyOf(event->key());
  QLineEdit::keyPressEvent(event);
  event->accept();
  DefaultKeyHandling(owner, key);
}

void EditWidget::enterEvent(QEnterEvent* event) {
  StartHoverWait(*this);
  QLineEdit::enterEvent(event);
}

void EditWidget::leaveEvent(QEvent* event) {
  PointerLeft(*this);
  QLineEdit::leaveEvent(event);
}

}  // namespace platform::win
