#pragma once
// Support for the skin's control tests: synthetic PNG resources installed as
// the current resource module, a small dialog whose controls the tests bind,
// real mouse events sent to the controls' windows. Conditions that come from
// the event loop are waited for with the shared pump (EventPump.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/win/Application.h"
#include "platform/win/Control.h"
#include "platform/win/Dialog.h"
#include "skin/GdiPlusResource.h"
#include "tests/support/qt/EventPump.h"

namespace skin_test {

using namespace platform::win;
using platform::paint::Argb;
using testsupport::PumpFor;
using testsupport::PumpUntil;

// An opaque image of width by height whose pixels come from colour(x, y).
inline platform::paint::Bitmap MakeImage(int width, int height, const std::function<Argb(int, int)>& colour) {
  platform::paint::Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, colour(x, y));
  }
  return bitmap;
}

// PNG resources of the test's own, current while the object lives.
class TestResources {
 public:
  void Add(unsigned id, const platform::paint::Bitmap& image) {
    pngs_.push_back(image.EncodePng());
    EXPECT_FALSE(pngs_.back().empty()) << "image " << id << " does not encode as PNG";
    ids_.push_back(id);
  }
  void Install() {
    entries_.clear();
    for (std::size_t i = 0; i < pngs_.size(); ++i) entries_.push_back({ids_[i], u"PNG", pngs_[i]});
    module_.emplace(entries_);
    SetCurrentResourceModule(&*module_);
  }
  // The program's own resources again.
  void Uninstall() { SetCurrentResourceModule(nullptr); }
  ~TestResources() { Uninstall(); }

 private:
  std::vector<std::vector<std::uint8_t>> pngs_;
  std::vector<unsigned> ids_;
  std::vector<platform::paint::ResourceEntry> entries_;
  std::optional<platform::paint::ResourceModule> module_;
};

// Control identifiers of the test dialog.
constexpr int kButtonId = 10;
constexpr int kProgressId = 20;
constexpr int kLinkId = 30;
constexpr int kTextId = 40;

inline constexpr std::array<ControlTemplate, 4> kTestControls = {{
    {kButtonId, ControlClass::Button, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {0, 0, 10, 10}, u"button"},
    {kProgressId, ControlClass::Progress, WS_CHILD | WS_VISIBLE | WS_BORDER | PBS_SMOOTH, {0, 0, 10, 10}, u""},
    {kLinkId, ControlClass::Static, WS_CHILD | WS_VISIBLE | SS_LEFT, {0, 0, 10, 10}, u""},
    {kTextId, ControlClass::Static, WS_CHILD | WS_VISIBLE | SS_LEFT, {0, 0, 10, 10}, u""},
}};
inline constexpr DialogTemplate kTestDialog{9001, WS_POPUP | DS_SETFONT, 0, {0, 0, 200, 150}, u"宋体", 9,
                                            kTestControls};

// A dialog that binds the controls a test gives it and records commands,
// messages and what its filter is offered; commands are left unhandled, so
// they are reflected to the control.
class TestDialog : public Dialog {
 public:
  TestDialog() : Dialog(kTestDialog, nullptr) {}
  void Bind(int id, Control& control) { bindings_.emplace_back(id, &control); }
  void DoDataExchange() override {
    for (auto& [id, control] : bindings_) BindControl(id, *control);
  }
  bool OnCommand(int id, int code) override {
    commands.emplace_back(id, code);
    return false;
  }
  void OnAppMessage(const platform::PostedMessage& message) override { messages.push_back(message.id); }
  bool PreTranslateMessage(Message& message) override {
    filtered.push_back(message.kind);
    return Dialog::PreTranslateMessage(message);
  }
  std::vector<std::pair<int, int>> commands;
  std::vector<unsigned> messages;
  std::vector<MessageKind> filtered;  // as the dialog's filter saw them

 private:
  std::vector<std::pair<int, Control*>> bindings_;
};

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons = Qt::NoButton) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

inline void SendEnter(QWidget* widget, QPoint local) {
  const QPointF at(local);
  QEnterEvent event(at, at, QPointF(widget->mapToGlobal(local)));
  QApplication::sendEvent(widget, &event);
}

inline void SendLeave(QWidget* widget) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(widget, &event);
}

// A full click: press and release inside the widget.
inline void Click(QWidget* widget, QPoint local) {
  SendMouse(widget, QEvent::MouseButtonPress, local, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, local, Qt::NoButton);
}

// The dialog's picture as it shows now.
inline QImage Grab(Window& window) { return window.Widget()->grab().toImage(); }

}  // namespace skin_test
