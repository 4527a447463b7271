/*
 * Builds and runs template dialogs on Qt widgets. CreateWindow makes the dialog's widget, then a
 * widget and a plain Control for each template entry, and announces the window to the application.
 * Create and DoModal follow it with OnInitDialog, whose DoDataExchange may swap member controls in
 * through BindControl. controls_ keeps one pointer per template entry in template order, set to
 * null rather than erased when a control dies, while plainControls_ owns only the controls still
 * unbound. DestroyWindow tears down owned dialogs first, then notifies, detaches every control and
 * deletes the widget tree. The layered-window calls store an image, a colour key and an opacity
 * that painting reads back through LayeredImage and ColourKey.
 */
#include "platform/win/Dialog.h"

#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QWindow>
#include <algorithm>

#include "platform/paint/QtAccess.h"
#include "platform/win/Application.h"
#include "platform/win/Control.h"
#include "platform/win/WidgetImpl.h"

namespace platform::win {
namespace {

const DialogTemplate& EmptyTemplate() {
  // A zero-sized popup with no controls, so an unknown template identifier still yields a working
  // dialog object.
  static const DialogTemplate empty{0, WS_POPUP, 0, {0, 0, 0, 0}, u"MS Shell Dlg", 8, {}};
  return empty;
}

const DialogTemplate& TemplateOrEmpty(int id) {
  const DialogTemplate* found = FindDialogTemplate(id);
  return found != nullptr ? *found : EmptyTemplate();
}

// The system's face colour, the default background of dialogs and controls.
constexpr std::uint32_t kFaceColour = 0x00F0F0F0;

void Fill(paint::Surface& surface, std::uint32_t colour) {
  // The colour's low byte, middle byte and high byte become the three channel arguments of
  // MakeArgb in that order, with alpha fixed at 255.
  surface.Pixels().Fill(paint::MakeArgb(255, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, Window* parent) : template_(&dialogTemplate), parent_(parent) {}

Dialog::Dialog(int templateId, Window* parent) : Dialog(TemplateOrEmpty(templateId), parent) {}

Dialog::~Dialog() {
  // Inside the destructor, virtual calls made by DestroyWindow reach Dialog's own overrides, not
  // those of a derived class.
  DestroyWindow();
  // Owned dialogs lose their owner pointer, so their own destructors do not reach this object.
  for (Dialog* owned : ownedDialogs_) owned->parent_ = nullptr;
  if (auto* owner = dynamic_cast<Dialog*>(parent_)) std::erase(owner->ownedDialogs_, this);
  // Clears the registration so the application keeps no pointer to this dialog.
  if (Application* app = Application::Instance(); app != nullptr && app->MainWindow() == this) {
    app->SetMainWindow(nullptr);
  }
}

void Dialog::CreateWindow(Window* parent) {
  QWidget* parentWidget = parent != nullptr ? parent->Widget() : nullptr;
  auto* widget = new WindowWidget(parentWidget, this);
  // WS_VISIBLE is masked out; Create and DoModal decide later whether to show the window.
  SetStyleBits(template_->style & ~WS_VISIBLE, template_->exStyle);
  // Points to pixels at 96 dots per inch, rounded to nearest: 8 points give (768 + 36) / 72 = 11
  // pixels.
  SetFontSpec({std::u16string(template_->fontFamily), (template_->fontPoints * 96 + 36) / 72, 400, false, false});
  const Rect pixels = DialogUnitsToPixels(*template_, template_->units);
  if (parentWidget == nullptr) {
    Qt::WindowFlags flags = Qt::Window;
    // Frameless unless the style holds all of WS_CAPTION's bits.
    if ((template_->style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
    widget->setWindowFlags(flags);
    // Translucency must be chosen before the native window exists.
    widget->setAttribute(Qt::WA_TranslucentBackground);
    widget->move(pixels.x, pixels.y);
    widget->resize(pixels.width, pixels.height);
    widget->setFocusPolicy(Qt::StrongFocus);
  } else {
    // The template's position is taken as screen coordinates and mapped into the owner widget's
    // own coordinates.
    const QPoint local = parentWidget->mapFromGlobal(QPoint(pixels.x, pixels.y));
    widget->setGeometry(QRect(local, QSize(pixels.width, pixels.height)));
    widget->hide();
  }
  widget->setFont(ToQFont(GetFont()));
  AttachWidget(widget);
  CreateControls();
  // Announced only after the controls exist; WindowCreated acts only when this dialog is the main
  // window.
  if (Application* app = Application::Instance()) app->WindowCreated(*this);
  // The new window's first position report reaches OnMove before the
  // dialog initialises, as a window's first move message does.
  ReportPosition();
}

void Dialog::CreateControls() {
  QWidget* dialogWidget = Widget();
  for (const ControlTemplate& item : template_->controls) {
    QWidget* widget = nullptr;
    if (item.controlClass == ControlClass::Edit) {
      auto* edit = new EditWidget(dialogWidget, nullptr);
      // No platform frame: a bordered edit draws a flat one-pixel border in
      // its text colour, so that it matches whatever skin lies beneath.
      edit->setFrame(false);
      edit->flatBorder = (item.style & WS_BORDER) != 0;
      // Margins of 3 pixels on the left and right keep the text clear of the drawn border.
      if (edit->flatBorder) edit->setTextMargins(3, 0, 3, 0);
      edit->setText(ToQString(item.text));
      const int id = item.id;
      // The edit widget is the connection's context, so the connection ends when the widget is
      // deleted.
      QObject::connect(edit, &QLineEdit::textChanged, edit, [this, id] { NotifyCommand(id, EN_CHANGE); });
      widget = edit;
    } else {
      auto* plain = new WindowWidget(dialogWidget, nullptr);
      plain->windowText = ToQString(item.text);
      widget = plain;
    }
    // Edit fields always take focus; other controls take it only with WS_TABSTOP.
    if ((item.style & WS_TABSTOP) != 0 || item.controlClass == ControlClass::Edit) {
      widget->setFocusPolicy(Qt::StrongFocus);
    }
    const Rect pixels = DialogUnitsToPixels(*template_, item.units);
    widget->setGeometry(pixels.x, pixels.y, pixels.width, pixels.height);
    widget->setFont(dialogWidget->font());
    widget->setEnabled((item.style & WS_DISABLED) == 0);
    if ((item.style & WS_VISIBLE) != 0) {
      widget->show();
    } else {
      widget->hide();
    }
    // Each template entry first gets a plain Control owned by plainControls_, with its raw pointer
    // in controls_ at the entry's position.
    auto control = std::make_unique<Control>();
    control->Attach(*this, item.id, item.controlClass, widget);
    control->SetStyleBits(item.style, 0);
    control->SetFontSpec(GetFont());
    controls_.push_back(control.get());
    plainControls_.push_back(std::move(control));
  }
}

bool Dialog::Create(Window* parent) {
  if (IsWindow()) return false;
  ended_ = false;
  // The dialog leaves its previous owner's list before joining the new one, so creating it again
  // under another parent leaves no stale entry.
  if (auto* oldOwner = dynamic_cast<Dialog*>(parent_)) std::erase(oldOwner->ownedDialogs_, this);
  parent_ = parent;
  if (auto* owner = dynamic_cast<Dialog*>(parent)) owner->ownedDialogs_.push_back(this);
  CreateWindow(parent);
  OnInitDialog();
  // Shown only when the template asks for it and OnInitDialog did not destroy the window.
  if ((template_->style & WS_VISIBLE) != 0 && IsWindow()) ShowWindow(ShowCommand::Show);
  return IsWindow();
}

int Dialog::DoModal() {
  if (IsWindow()) return -1;
  ended_ = false;
  result_ = 0;
  CreateWindow(nullptr);
  OnInitDialog();
  // When OnInitDialog already ended or destroyed the dialog, no loop runs and the result set there
  // is returned.
  if (!ended_ && IsWindow()) {
    Widget()->show();
    QEventLoop loop;
    loop_ = &loop;
    // Checked again right before exec: an exit sent to a loop that is not running yet would not
    // end it.
    if (!ended_) loop.exec();
    loop_ = nullptr;
  }
  // The window is destroyed on every path; a dialog that was never ended returns 0.
  DestroyWindow();
  return result_;
}

void Dialog::EndDialog(int result) {
  // The first result wins; later calls are ignored.
  if (ended_) return;
  ended_ = true;
  result_ = result;
  // A modeless dialog only hides here; its window lasts until DestroyWindow.
  if (Widget() != nullptr) Widget()->hide();
  if (loop_ != nullptr) loop_->exit(result);
}

void Dialog::DestroyWindow() {
  // destroying_ stops a second teardown started from OnDestroy or from an owned dialog while this
  // one runs.
  if (!IsWindow() || destroying_) return;
  destroying_ = true;
  // Owned windows go first, then this window's own destroy notification.
  for (Dialog* owned : std::vector<Dialog*>(ownedDialogs_)) owned->DestroyWindow();
  OnDestroy();
  for (Control* control : controls_) {
    if (control != nullptr && control->IsWindow()) control->OnDestroy();
  }
  if (Application* app = Application::Instance()) app->WindowDestroyed(*this);
  QWidget* widget = Widget();
  for (Control* control : controls_) {
    if (control != nullptr && control->Widget() != nullptr) {
      // The widget stops calling back into the control before the control loses its widget.
      if (auto* owned = AsOwned(control->Widget())) owned->owner = nullptr;
      WidgetAccess::Detach(*control);
    }
    // With dialog_ null, a later Control destructor no longer calls ForgetControl on this dialog.
    if (control != nullptr) control->dialog_ = nullptr;
  }
  if (auto* owned = AsOwned(widget)) owned->owner = nullptr;
  DetachWidget();
  // Qt deletes child widgets with their parent, so this also deletes every control widget; bound
  // member controls survive without a widget.
  delete widget;
  controls_.clear();
  plainControls_.clear();
  layeredImage_.reset();
  colourKey_.reset();
  attributesSet_ = false;
  lastReportedPosition_ = {-1000000, -1000000};
  destroying_ = false;
}

void Dialog::ForgetControl(Control* control) {
  // Replaced by null rather than erased, so template order is kept; every loop over controls_
  // skips null entries.
  std::replace(controls_.begin(), controls_.end(), control, static_cast<Control*>(nullptr));
}

Control* Dialog::GetDlgItem(int id) const {
  for (Control* control : controls_) {
    if (control != nullptr && control->GetDlgCtrlID() == id) return control;
  }
  return nullptr;
}

bool Dialog::BindControl(int id, Control& control) {
  for (Control*& slot : controls_) {
    if (slot == nullptr || slot->GetDlgCtrlID() != id) continue;
    // Binding the same control twice does nothing more.
    if (slot == &control) return true;
    Control* previous = slot;
    QWidget* widget = previous->Widget();
    const ControlClass controlClass = previous->GetControlClass();
    // The member control takes over the previous control's style, font, widget and class.
    control.SetStyleBits(previous->GetStyle(), previous->GetExStyle());
    control.SetFontSpec(previous->GetFont());
    WidgetAccess::Detach(*previous);
    // dialog_ is cleared before erase_if deletes the plain control, so its destructor does not
    // call ForgetControl and null the slot rebound below.
    previous->dialog_ = nullptr;
    std::erase_if(plainControls_, [previous](const auto& plain) { return plain.get() == previous; });
    control.Attach(*this, id, controlClass, widget);
    slot = &control;
    // Runs after Attach, so the control already has its widget and dialog.
    control.PreSubclassWindow();
    return true;
  }
  return false;
}

bool Dialog::OnInitDialog() {
  // Overrides that call the base version get their member controls bound here.
  DoDataExchange();
  return true;
}

bool Dialog::OnCommand(int, int) { return false; }

void Dialog::NotifyCommand(int id, int code) {
  if (OnCommand(id, code)) return;
  // For example, an unhandled BN_CLICKED from control 1001 reaches OnReflectedCommand of the
  // control with that identifier.
  if (Control* control = GetDlgItem(id)) control->OnReflectedCommand(code);
}

void Dialog::OnAppMessage(const platform::PostedMessage&) {}

ControlColours Dialog::OnCtlColor(Window* window) {
  // The default handling passes the question on to the control.
  if (auto* control = dynamic_cast<Control*>(window)) {
    // The control's own answer wins; otherwise the default-constructed ControlColours is used.
    if (auto reflected = control->OnReflectedCtlColor()) return *reflected;
  }
  return {};
}

void Dialog::OnSysCommand(SysCommand command) {
  if (command == SysCommand::Close) {
    // A modal loop then returns IDCANCEL; a modeless dialog only hides.
    EndDialog(IDCANCEL);
    return;
  }
  Window::OnSysCommand(command);
}

void Dialog::OnLButtonDown(unsigned, Point) {}

bool Dialog::OnEraseBkgnd(paint::Surface& surface) {
  EraseBackground(this, surface);
  return true;
}

void Dialog::EraseBackground(Window* window, paint::Surface& surface) {
  const Brush brush = OnCtlColor(window).brush;
  // A null brush leaves the pixels as they are.
  if (brush.kind == Brush::Kind::Null) return;
  // A solid brush equal to the colour key is not painted, so those pixels remain the key's
  // unpainted area.
  if (brush.kind == Brush::Kind::Solid && colourKey_ == brush.colour) return;
  // Solid brushes paint their colour; any other kind paints the face colour.
  Fill(surface, brush.kind == Brush::Kind::Solid ? brush.colour : kFaceColour);
}

void Dialog::DragByCaption() {
  QWidget* widget = Widget();
  if (widget == nullptr) return;
  // widget->window() is the top-level window, so a dialog carried as a child moves its owner.
  auto* top = dynamic_cast<WindowWidget*>(widget->window());
  if (top == nullptr) return;
  // The system move is preferred; when it is refused, the widget follows the mouse from the last
  // press position.
  if (top->windowHandle() != nullptr && top->windowHandle()->startSystemMove()) return;
  top->dragging = true;
  top->dragStartGlobal = top->lastPressGlobal;
  top->dragStartPosition = top->pos();
}

void Dialog::AddLayeredStyle() {
  ModifyExStyle(0, platform::WS_EX_LAYERED);
  UpdateLayeredLook();
}

bool Dialog::HasLayeredStyle() const { return (GetExStyle() & platform::WS_EX_LAYERED) != 0; }

paint::Point Dialog::ScreenPosition() const {
  const Rect rect = GetWindowRect();
  return {rect.x, rect.y};
}

void Dialog::SetLayeredImage(const paint::Bitmap& premultiplied, paint::Point position, paint::Size size) {
  if (!IsWindow()) return;
  // A converted copy in premultiplied form replaces any previous image.
  layeredImage_ = std::make_unique<QImage>(
      paint::ImageOf(premultiplied).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  // The window takes the position and size passed with the image.
  MoveWindow({position.x, position.y, size.width, size.height}, true);
  UpdateLayeredLook();
}

void Dialog::SetLayeredAttributes(std::uint32_t colourKey, std::uint8_t alpha, std::uint32_t flags) {
  if (!IsWindow()) return;
  attributesSet_ = true;
  // Only the flagged parts change: the key without LWA_COLORKEY stays as it was.
  if ((flags & platform::LWA_COLORKEY) != 0) colourKey_ = colourKey;
  // Opacity applies only to top-level windows; alpha 128 gives 128 / 255 ≈ 0.502.
  if ((flags & platform::LWA_ALPHA) != 0 && Widget()->isWindow()) Widget()->setWindowOpacity(alpha / 255.0);
  UpdateLayeredLook();
}

bool Dialog::IsShowingNothing() const { return HasLayeredStyle() && layeredImage_ == nullptr && !attributesSet_; }

void Dialog::UpdateLayeredLook() {
  QWidget* widget = Widget();
  if (widget == nullptr) return;
  // A layered window whose picture was never given shows nothing at all. A
  // top-level window leaves out only its own painting (WindowWidget), so a
  // dialog carried over it as a child still shows; a carried dialog hides
  // with its controls, as a layered window with its children does.
  if (IsShowingNothing() && !widget->isWindow()) {
    // Created once; the widget owns the effect, and opacity 0 hides the widget together with its
    // children.
    if (widget->graphicsEffect() == nullptr) {
      auto* effect = new QGraphicsOpacityEffect(widget);
      effect->setOpacity(0);
      widget->setGraphicsEffect(effect);
    }
  } else if (widget->graphicsEffect() != nullptr) {
    // Setting a null effect makes Qt delete the one installed before.
    widget->setGraphicsEffect(nullptr);
  }
  widget->update();
}

}  // namespace platform::win
