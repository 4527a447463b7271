/*
 * The button's looks are built as Styles of one image layer each. One is picked at every
 * owner-draw paint from the disabled, toggle, checked, alternate, pressed and hover flags. The
 * base Style is drawn first, then the chosen one, then the captions in the window font. Mouse
 * tracking sets the hover flag through the hover and leave notifications, and each hover rebuilds
 * the tooltip from the stored text. LoadImages must run once the button has its final size, since
 * each layer keeps the client rectangle of that moment.
 */
#include "skin/GdiplusButton.h"

#include "platform/paint/Canvas.h"
#include "skin/PaintValues.h"

using namespace platform::win;
namespace paint = platform::paint;

namespace {

// Hover time given to TrackMouseEvent, so the hover notice comes almost as soon as the pointer
// rests.
constexpr int kHoverMs = 1;
// The tooltip's single tool; AddTool and UpdateTipText must use the same id to reach it.
constexpr unsigned kToolId = 1;
constexpr int kTooltipDelayMs = 2000;

// Effect numbers handed to Layer::AddImage. The pressed look uses EffectNone and shows its
// difference through a one-pixel offset instead.
enum ImageEffect : int { EffectNone = 0, EffectBrighten = 1, EffectGrey = 2 };

}  // namespace

void AddButtonTexts(Layer& layer, const GdiplusButton& button) {
  for (const ButtonText& caption : button.Captions()) {
    layer.AddText(caption.text, caption.align, OpaqueArgbOf(caption.colour), caption.fontSize, caption.fontStyle,
                  caption.fontFamily, caption.offsetX, caption.offsetY);
  }
}

GdiplusButton::GdiplusButton() = default;

GdiplusButton::~GdiplusButton() = default;

void GdiplusButton::BuildLook(Style& style, unsigned id, const char16_t* type, int effect, int offset,
                              bool withCaptions) {
  Layer layer(PaintRectOf(GetClientRect()));
  // Mode 0: an image larger than the button is fitted into it.
  layer.AddImage(int(id), type, 0, effect, offset, offset);
  if (withCaptions) AddButtonTexts(layer, *this);
  // Clearing first makes a repeated call replace the look rather than stack a second image layer
  // under the new one.
  style.layers.clear();
  style.layers.push_back(layer);
}

bool GdiplusButton::LoadImages(unsigned id, const char16_t* type) {
  BuildLook(normalStyle, id, type, EffectNone, 0, true);
  BuildLook(pressedStyle, id, type, EffectNone, 1, true);
  BuildLook(hoverStyle, id, type, EffectBrighten, 0, true);
  BuildLook(disabledStyle, id, type, EffectGrey, 0, true);
  Layer base(PaintRectOf(GetClientRect()));
  DrawOp& fill = base.ops[std::size_t(base.AddOp())];
  fill.kind = OpSolidFill;
  fill.colour1 = 0;  // fully transparent
  baseStyle.layers.clear();
  baseStyle.layers.push_back(base);
  return true;
}

bool GdiplusButton::LoadCheckedImages(unsigned id, const char16_t* type) {
  BuildLook(checkedNormalStyle, id, type, EffectNone, 0, false);
  BuildLook(checkedPressedStyle, id, type, EffectNone, 1, false);
  BuildLook(checkedHoverStyle, id, type, EffectBrighten, 0, false);
  checkedImagesLoaded = true;
  return true;
}

void GdiplusButton::SetEnabledLook(bool enable) {
  disabledLook = !enable;
  Invalidate(true);
}

void GdiplusButton::SetChecked(bool check) {
  checked = check;
  Invalidate(true);
}

void GdiplusButton::SetAlternateSet(bool alternate) {
  alternateSet = alternate;
  Invalidate(true);
}

void GdiplusButton::PreSubclassWindow() {
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  Control::PreSubclassWindow();
}

bool GdiplusButton::PreTranslateMessage(Message& message) {
  if (message.target == this && message.kind == MessageKind::LButtonDblClk) message.kind = MessageKind::LButtonDown;
  if (tooltip != nullptr && tooltip->IsWindow()) tooltip->RelayEvent(message);
  return Control::PreTranslateMessage(message);
}

Style* GdiplusButton::ChooseStyle(bool pressed) {
  // The disabled look returns before the toggle logic, so a disabled button neither flips nor
  // updates wasPressed_.
  if (disabledLook) return &disabledStyle;
  // A toggle flips once per press, at the first paint that shows it held.
  if (toggleMode && pressed && !wasPressed_) checked = !checked;
  // Recording the state on every paint flips only on the edge. For example, paints of pressed,
  // pressed, released, pressed flip at the first and fourth paint only.
  wasPressed_ = pressed;
  // In each of the three states, checked wins over the alternate set, and the alternate set wins
  // over the plain looks.
  if (pressed) return checked ? &checkedPressedStyle : alternateSet ? &alternatePressedStyle : &pressedStyle;
  if (hover) return checked ? &checkedHoverStyle : alternateSet ? &alternateHoverStyle : &hoverStyle;
  return checked ? &checkedNormalStyle : alternateSet ? &alternateNormalStyle : &normalStyle;
}

void GdiplusButton::DrawItem(paint::Surface& surface, const DrawItemState& state) {
  // state.selected is the pressed state. The chosen Style stays in currentStyle so that Paint can
  // draw it.
  currentStyle = ChooseStyle(state.selected);
  Paint(surface);
}

void GdiplusButton::Paint(paint::Surface& surface) {
  const Rect client = GetClientRect();
  const paint::Rect area = PaintRectOf(client);
  baseStyle.Draw(surface, area);
  // currentStyle is null until the first DrawItem, so only the base layer shows then.
  if (currentStyle != nullptr) currentStyle->Draw(surface, area);
  if (captions.empty()) return;
  // The captions once more in the window's font: centred across, from the
  // top of the moved rectangle.
  paint::Canvas canvas(surface);
  const paint::Font font = PaintFontOf(GetFont());
  const paint::StringFormat format{paint::StringAlignment::Center, paint::StringAlignment::Near};
  for (const ButtonText& caption : captions) {
    const paint::RectF layout(float(client.x + caption.offsetX), float(client.y + caption.offsetY),
                              float(client.width), float(client.height));
    canvas.DrawString(caption.text, font, layout, format, paint::Brush::Solid(OpaqueArgbOf(caption.colour)));
  }
}

bool GdiplusButton::OnEraseBkgnd(paint::Surface&) { return true; }

void GdiplusButton::OnMouseMove(unsigned flags, Point point) {
  // The result is stored, so a request that fails is tried again at the next move. OnMouseLeave
  // clears it for the next visit.
  if (!tracking) tracking = TrackMouseEvent(TME_HOVER | TME_LEAVE, kHoverMs);
  Control::OnMouseMove(flags, point);
}

void GdiplusButton::OnMouseHover() {
  hover = true;
  Invalidate(true);
  // Dropping the tooltip makes ShowTooltip create a fresh one and add the tool with the current
  // client rectangle. With an empty text, no tooltip is made and it stays null.
  tooltip.reset();
  ShowTooltip(tooltipText, true);
  // Guarded because an empty tooltip text leaves no tooltip to update.
  if (tooltip != nullptr && tooltip->IsWindow()) tooltip->Update();
}

void GdiplusButton::OnMouseLeave() {
  tracking = false;
  hover = false;
  Invalidate(true);
}

void GdiplusButton::ShowTooltip(std::u16string_view text, bool activate) {
  if (text.empty()) return;
  CreateTooltip();
  // The new string is built before the assignment, which matters because OnMouseHover passes
  // tooltipText itself as the view.
  tooltipText = std::u16string(text);
  // Only the first call on a tooltip adds the tool. Later calls change just its text, so the tool
  // keeps the rectangle from the tooltip's creation.
  if (tooltip->GetToolCount() == 0) tooltip->AddTool(*this, tooltipText, GetClientRect(), kToolId);
  tooltip->UpdateTipText(tooltipText, *this, kToolId);
  tooltip->SetDelayTime(kTooltipDelayMs);
  tooltip->Activate(activate);
}

void GdiplusButton::CreateTooltip() {
  if (tooltip != nullptr) return;
  tooltip = std::make_unique<ToolTip>();
  tooltip->Create(*this, 0);
  tooltip->Activate(true);
}
