#pragma once
// An owner-drawn push button whose face is painted from one PNG resource in
// four looks: normal, pressed (the face one pixel right and down), hover
// (brightened) and disabled (grey). Each look is a Style of one image layer
// over the client rectangle, painted over a transparent base layer. The look
// is chosen at every paint from the button's own flags: the disabled look
// (SetEnabledLook) wins over everything, then pressed, hover and normal.
//
// The button tracks hover itself, can show a tooltip, can lay captions over
// the face, and has a toggle mode with a checked image set and an alternate
// set. With no captions and an empty tooltip text (the defaults) neither
// draws anything nor shows a window.
//
// The disabled look is only a look: a button that shows it still clicks
// unless its owner also disables the window (EnableWindow).
//
// UI thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/Control.h"
#include "platform/win/ToolTip.h"
#include "skin/ButtonText.h"
#include "skin/style/Style.h"

class GdiplusButton : public platform::win::Control {
 public:
  GdiplusButton();
  ~GdiplusButton() override;

  // Builds the normal, pressed, hover and disabled looks and the base layer
  // from PNG id of type (held by pointer: it must outlive the button, e.g.
  // the literal u"PNG"), over the client rectangle as it is now: place and
  // size the button first. Replaces the looks of an earlier call. Does not
  // repaint (call Invalidate to show a changed face). The image is loaded at
  // paint time; one that cannot be loaded leaves the looks empty. True.
  bool LoadImages(unsigned id, const char16_t* type);
  // Builds the checked normal, pressed and hover looks the same way (no
  // captions, no base layer, no checked disabled look). True.
  bool LoadCheckedImages(unsigned id, const char16_t* type);
  // enable false paints the disabled look; true the others. Repaints. Does
  // not enable or disable the window.
  void SetEnabledLook(bool enable);
  bool HasDisabledLook() const { return disabledLook; }

  // Toggle mode: each press flips the checked state, which paints the
  // checked looks. Off by default.
  void SetToggleMode(bool toggle) { toggleMode = toggle; }
  bool IsChecked() const { return checked; }
  void SetChecked(bool check);
  // Paints the alternate looks (AlternateStyles) instead of normal, pressed
  // and hover when not checked.
  void SetAlternateSet(bool alternate);
  // The alternate looks, to fill before switching the set on: normal,
  // pressed, hover.
  Style& AlternateNormalStyle() { return alternateNormalStyle; }
  Style& AlternatePressedStyle() { return alternatePressedStyle; }
  Style& AlternateHoverStyle() { return alternateHoverStyle; }

  // Captions laid over the face; they enter the looks at the next
  // LoadImages, and the window-font pass draws them at every paint.
  void AddCaption(const ButtonText& caption) { captions.push_back(caption); }
  const std::vector<ButtonText>& Captions() const { return captions; }

  // Sets the tooltip text and, unless it is empty, makes the tooltip (once)
  // with one tool for the button and activates or deactivates it. An empty
  // text changes nothing.
  void ShowTooltip(std::u16string_view text, bool activate);
  // The tooltip, or nullptr: it exists once a non-empty text was given, and
  // is made afresh at each hover.
  const platform::win::ToolTip* GetToolTip() const { return tooltip.get(); }
  bool IsHovered() const { return hover; }

  // Window notifications.
  // Adds the owner-draw button style.
  void PreSubclassWindow() override;
  // A double click on the button becomes a second press; the message goes
  // to the tooltip, then to the base.
  bool PreTranslateMessage(platform::win::Message& message) override;
  // Chooses the look and paints it.
  void DrawItem(platform::paint::Surface& surface, const DrawItemState& state) override;
  // Erases nothing: the face is painted only by DrawItem.
  bool OnEraseBkgnd(platform::paint::Surface& surface) override;
  // Arms hover and leave tracking once per visit of the pointer.
  void OnMouseMove(unsigned flags, platform::win::Point point) override;
  // Hover look and repaint; the tooltip is made afresh.
  void OnMouseHover() override;
  // Normal look and repaint; tracking is armed again at the next move.
  void OnMouseLeave() override;

 protected:
  // Paints the base Style, the current Style and the captions' window-font
  // pass over the client rectangle.
  void Paint(platform::paint::Surface& surface);
  // Makes the tooltip when there is none, active.
  void CreateTooltip();
  // The look for a paint with the item pressed or not.
  Style* ChooseStyle(bool pressed);

  bool disabledLook = false;
  bool toggleMode = false;
  bool hover = false;
  bool tracking = false;
  bool checkedImagesLoaded = false;
  bool checked = false;
  std::vector<ButtonText> captions;
  std::u16string tooltipText;
  std::unique_ptr<platform::win::ToolTip> tooltip;
  bool alternateSet = false;
  Style baseStyle;
  Style* currentStyle = nullptr;
  Style normalStyle;
  Style pressedStyle;
  Style hoverStyle;
  Style disabledStyle;
  Style checkedNormalStyle;
  Style checkedPressedStyle;
  Style checkedHoverStyle;
  Style alternateNormalStyle;
  Style alternatePressedStyle;
  Style alternateHoverStyle;

 private:
  void BuildLook(Style& style, unsigned id, const char16_t* type, int effect, int offset, bool withCaptions);
  bool wasPressed_ = false;  // the last paint showed the pressed state
};

// Appends one text operation per caption of button to layer: the caption's
// text, alignment, colour (opaque), font and offsets as margins.
void AddButtonTexts(Layer& layer, const GdiplusButton& button);
