/*
 * Gives dialog controls their default behaviour. Dialog::CreateControls or BindControl attaches a
 * control to its widget and dialog, and from then on painting arrives at OnPaint. OnPaint hands
 * owner-drawn buttons and statics to DrawItem and paints the other kinds itself, through a painter
 * in client coordinates. Background erasing and text colours are asked of the owning dialog, so a
 * control whose dialog_ is null erases nothing and paints no text. The progress range and position
 * kept here drive only the plain progress look.
 */
#include "platform/win/Control.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "platform/paint/QtAccess.h"
#include "platform/win/Dialog.h"
#include "platform/win/WidgetImpl.h"

namespace platform::win {
namespace {

constexpr std::uint32_t kFaceColour = 0x00F0F0F0;
constexpr std::uint32_t kShadowColour = 0x00A0A0A0;
constexpr std::uint32_t kBarColour = 0x0006B025;

// A painter over the surface in client coordinates.
class SurfacePainter : public QPainter {
 public:
  // Drawing goes into the surface's image, shifted so that a point at the surface's origin lands
  // on pixel 0; with origin (10, 5), client point (10, 5) paints pixel (0, 0).
  explicit SurfacePainter(paint::Surface& surface) : QPainter(&paint::ImageOf(surface.Pixels())) {
    translate(-surface.Origin().x, -surface.Origin().y);
  }
};

}  // namespace

Control::~Control() {
  // dialog_ is null when the control was never attached, or when DestroyWindow or BindControl
  // already detached it, so no dead dialog is reached.
  if (dialog_ == nullptr) return;
  // The dialog keeps the window; it forgets this object.
  dialog_->ForgetControl(this);
}

Window* Control::GetParent() const { return dialog_; }

void Control::Attach(Dialog& dialog, int id, ControlClass controlClass, QWidget* widget) {
  dialog_ = &dialog;
  SetId(id);
  class_ = controlClass;
  AttachWidget(widget);
}

void Control::DrawItem(paint::Surface&, const DrawItemState&) {}

bool Control::OnReflectedCommand(int) { return false; }

bool Control::OnSetCursor() { return false; }

bool Control::OnEraseBkgnd(paint::Surface& surface) {
  // Returns true in every case, also without a dialog; edit fields are left alone because their
  // widget paints its own background.
  if (dialog_ != nullptr && class_ != ControlClass::Edit) dialog_->EraseBackground(this, surface);
  return true;
}

void Control::OnPaint(paint::Surface& surface) {
  // Only the type bits of the style are compared, so other style flags do not stop owner drawing.
  const bool ownerDraw = (class_ == ControlClass::Button && (GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) ||
                         (class_ == ControlClass::Static && (GetStyle() & SS_TYPEMASK) == SS_OWNERDRAW);
  const QWidget* widget = Widget();
  DrawItemState state;
  // A held button shows as pressed only while the pointer stays inside it, so dragging off it
  // draws it raised again.
  state.selected = pressed_ && widget != nullptr && AsOwned(const_cast<QWidget*>(widget))->pointerInside;
  state.disabled = widget != nullptr && !widget->isEnabled();
  state.focus = widget != nullptr && widget->hasFocus();
  if (ownerDraw) {
    DrawItem(surface, state);
    return;
  }
  switch (class_) {
    case ControlClass::Button: PaintButton(surface, state); break;
    case ControlClass::Static: PaintText(surface, false); break;
    case ControlClass::Progress: PaintProgress(surface); break;
    case ControlClass::Edit: break;  // the edit field paints itself
  }
}

void Control::PaintText(paint::Surface& surface, bool singleLine) {
  if (dialog_ == nullptr) return;
  // The dialog's answer may leave font and text colour unset; then the control's own font and
  // colour value 0 are used.
  const ControlColours colours = dialog_->OnCtlColor(this);
  SurfacePainter painter(surface);
  painter.setFont(ToQFont(colours.font.value_or(GetFont())));
  painter.setPen(FromColorRef(colours.textColour.value_or(0)));
  const Rect client = GetClientRect();
  // A box too low for a second line shows one line, cut at its right edge:
  // wrapped, the text would go on below the box, where nobody sees it.
  const QFontMetrics metrics = painter.fontMetrics();
  // The threshold is one line's spacing plus one line's height; with spacing 15 and height 13, a
  // box 27 high gets one line and one 28 high wraps.
  const bool oneLine = singleLine || client.height < metrics.lineSpacing() + metrics.height();
  const int flags = Qt::AlignLeft | Qt::AlignTop | (oneLine ? Qt::TextSingleLine : Qt::TextWordWrap);
  painter.drawText(QRect(0, 0, client.width, client.height), flags, ToQString(GetWindowText()));
}

void Control::PaintButton(paint::Surface& surface, const DrawItemState& state) {
  const Rect client = GetClientRect();
  SurfacePainter painter(surface);
  // One pixel narrower and lower, because the one-pixel outline of drawRect ends one pixel past
  // the rectangle, which lands it on the last column and row.
  const QRect frame(0, 0, client.width - 1, client.height - 1);
  painter.fillRect(frame, FromColorRef(state.selected ? kShadowColour : kFaceColour));
  painter.setPen(FromColorRef(kShadowColour));
  painter.drawRect(frame);
  painter.setFont(ToQFont(GetFont()));
  painter.setPen(state.disabled ? FromColorRef(kShadowColour) : QColor(Qt::black));
  painter.drawText(frame, Qt::AlignCenter, ToQString(GetWindowText()));
}

void Control::PaintProgress(paint::Surface& surface) {
  const Rect client = GetClientRect();
  SurfacePainter painter(surface);
  // In 64 bits: a range may run from INT_MIN to INT_MAX.
  const std::int64_t span = std::max<std::int64_t>(1, std::int64_t(rangeUpper_) - rangeLower_);
  // With range 0 to 100, a client width of 200 and position 25: span 100, bar width 200 * 25 / 100
  // = 50.
  const int width = int(std::int64_t(client.width) * (std::int64_t(position_) - rangeLower_) / span);
  painter.fillRect(QRect(0, 0, width, client.height), FromColorRef(kBarColour));
}

void Control::SetProgressRange(int lower, int upper) {
  // An empty or reversed range is ignored, so the span stays positive and the old range remains in
  // force.
  if (lower >= upper) return;
  rangeLower_ = lower;
  rangeUpper_ = upper;
  // The position is pulled into the new range; with position 150 and a new range of 0 to 120 it
  // becomes 120.
  position_ = std::clamp(position_, lower, upper);
  Invalidate();
}

void Control::SetProgressPos(int pos) {
  position_ = std::clamp(pos, rangeLower_, rangeUpper_);
  Invalidate();
}

}  // namespace platform::win
