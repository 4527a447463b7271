#pragma once
// The borderless layered window that carries the main dialog: painted from
// one PNG image, it creates the carried dialog over itself, keeps it exactly
// over itself whenever either moves, lets the user drag the pair with the
// left button, and passes Enter and Escape to the carried dialog's close
// check. ChildDialog offers a constructor taking its parent window,
// Create(parent), CanClose(key) and CloseDialog() (a GdiplusDialog).
// UI thread only.
#include <string>
#include <utility>

#include "platform/paint/Surface.h"
#include "platform/win/Dialog.h"
#include "skin/ApplyLayeredPngBackground.h"

template <class ChildDialog, int PngId>
class BackgroundDialog : public platform::win::Dialog {
 public:
  BackgroundDialog(int templateId, platform::win::Window* parent, int x, int y)
      : Dialog(templateId, parent), position{x, y}, child(nullptr) {}
  ~BackgroundDialog() override { DestroyWindow(); }

  // Stored now, applied when the window initialises (set it before DoModal).
  void SetCaption(std::u16string text) { title = std::move(text); }

  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    if (position != platform::win::Point{0, 0}) {
      const platform::win::Rect rect = GetWindowRect();
      MoveWindow({position.x, position.y, rect.width, rect.height}, true);
    }
    SetWindowText(title);
    ApplyLayeredPngBackground(*this, PngId, &blend, &memoryDC);
    child.Create(this);
    child.ShowWindow(platform::win::ShowCommand::Show);
    return true;
  }

  // Enter and Escape aimed at this window ask the carried dialog to close.
  bool PreTranslateMessage(platform::win::Message& message) override {
    using platform::win::MessageKind;
    if (message.kind == MessageKind::KeyDown &&
        (message.key == platform::win::VK_RETURN || message.key == platform::win::VK_ESCAPE)) {
      if (child.CanClose(message.key)) child.CloseDialog();
      return true;
    }
    return Dialog::PreTranslateMessage(message);
  }

  // Keeps the carried dialog exactly over this window.
  void OnMove(int x, int y) override {
    Dialog::OnMove(x, y);
    if (child.IsWindow()) child.MoveWindow(GetWindowRect(), true);
  }

  // A press drags the window; a press over the carried dialog reaches it
  // first, in its own coordinates.
  void OnLButtonDown(unsigned flags, platform::win::Point point) override {
    if (!dragEnabled) return;
    const platform::win::Rect childRect = ScreenToClient(child.GetWindowRect());
    if (child.IsWindow() && point.x >= childRect.x && point.y >= childRect.y &&
        point.x < childRect.x + childRect.width && point.y < childRect.y + childRect.height) {
      child.OnLButtonDown(0, {point.x - childRect.x, point.y - childRect.y});
    }
    (void)flags;
    DragByCaption();
  }

  platform::win::Point position;
  bool dragEnabled = false;
  platform::BlendFunction blend;
  platform::paint::Surface memoryDC;
  ChildDialog child;
  std::u16string title;
};
