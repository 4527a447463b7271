/*
 * Implements the tooltip on top of QToolTip. Impl is an event filter installed on every tool's
 * widget: Enter and MouseMove become a rest, which finds the tool under the pointer and starts the
 * single-shot delay timer. The timer's timeout shows that candidate's text, which stays up for ten
 * times the initial delay. Leave, presses, double clicks, hiding and Activate(false) all go
 * through Hide, which stops the timer and clears both candidate and shown. Tools are kept in a
 * vector and found by (widget, id); candidate and shown point into that vector.
 */
#include "platform/win/ToolTip.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/win/WidgetImpl.h"

namespace platform::win {
namespace {

constexpr int kDefaultInitialMs = 500;
// The tip stays up this many times the initial delay.
constexpr int kAutoPopFactor = 10;

struct Tool {
  // QPointer reads as null once the widget is destroyed, and ShowCandidate then shows nothing.
  QPointer<QWidget> widget;
  unsigned id = 0;
  Rect rect;
  QString text;
};

// Width of the unpainted border around the client area of a tool's widget.
int BorderOf(QWidget* widget) {
  // Only widgets that the window layer owns report a border; any other widget counts as 0.
  const OwnedWidget* owned = AsOwned(widget);
  return owned != nullptr && owned->owner != nullptr ? owned->owner->BorderWidth() : 0;
}

// The tool window's client coordinates of a point of its widget.
QPoint ClientPoint(QWidget* widget, QPointF local) {
  const int border = BorderOf(widget);
  // With a border of 2, the widget point (10, 7) becomes client point (8, 5).
  return local.toPoint() - QPoint(border, border);
}

bool Contains(const Rect& rect, QPoint p) {
  // Half-open: a rect at x = 0 with width 10 contains x from 0 to 9.
  return p.x() >= rect.x && p.y() >= rect.y && p.x() < rect.x + rect.width && p.y() < rect.y + rect.height;
}

}  // namespace

struct ToolTip::Impl : public QObject {
  QPointer<QWidget> parent;
  bool created = false;
  bool active = true;
  int initialMs = kDefaultInitialMs;
  std::vector<Tool> tools;
  QTimer delay;
  Tool* candidate = nullptr;  // the tool the pointer rests on
  QPoint candidatePoint;      // client coordinates of the rest
  Tool* shown = nullptr;      // the tool whose text is on show
  // Counts every call that reached showText, including re-shows made by Update.
  int timesShown = 0;

  Impl() {
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, this, [this] { ShowCandidate(); });
  }
  // Destruction removes a tip that is still on show.
  ~Impl() override { Hide(); }

  Tool* Find(QWidget* widget, unsigned id) {
    for (Tool& tool : tools) {
      if (tool.widget == widget && tool.id == id) return &tool;
    }
    return nullptr;
  }

  Tool* ToolAt(QWidget* widget, QPoint client) {
    for (Tool& tool : tools) {
      // Where rects overlap, the tool added first wins.
      if (tool.widget == widget && Contains(tool.rect, client)) return &tool;
    }
    return nullptr;
  }

  void Rest(QWidget* widget, QPointF local) {
    const QPoint client = ClientPoint(widget, local);
    Tool* tool = ToolAt(widget, client);
    // A rest outside every tool hides the tip and cancels any pending delay.
    if (tool == nullptr) {
      Hide();
      return;
    }
    candidatePoint = client;
    // Moving within the tool on show, or during its pending delay, does not restart the timer;
    // candidatePoint is still updated, so the tip appears at the latest point.
    if (tool == shown || (tool == candidate && delay.isActive())) return;
    candidate = tool;
    delay.start(initialMs);
  }

  void ShowCandidate() {
    Tool* tool = candidate;
    // Shows nothing if the tool's widget is gone, the tooltip is inactive or not created, or its
    // parent is gone.
    if (tool == nullptr || tool->widget == nullptr || !active || !created || parent == nullptr) return;
    // An empty text neither shows nor counts in timesShown.
    if (tool->text.isEmpty()) return;
    QWidget* widget = tool->widget;
    const int border = BorderOf(widget);
    // The area is in widget coordinates, with the border added back; QToolTip hides the text once
    // the pointer leaves it.
    const QRect area(tool->rect.x + border, tool->rect.y + border, tool->rect.width, tool->rect.height);
    const QPoint at = widget->mapToGlobal(candidatePoint + QPoint(border, border));
    // In 64 bits: any initial delay is allowed, and ten times it may not fit.
    const std::int64_t autoPop = std::int64_t(initialMs) * kAutoPopFactor;
    QToolTip::showText(at, tool->text, widget, area, int(std::min<std::int64_t>(autoPop, INT_MAX)));
    shown = tool;
    ++timesShown;
  }

  void Hide() {
    delay.stop();
    candidate = nullptr;
    // hideText runs only when this object put a tip up.
    if (shown != nullptr && QToolTip::isVisible()) QToolTip::hideText();
    shown = nullptr;
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    // Events of objects that are not widgets pass through untouched.
    if (widget == nullptr) return false;
    switch (event->type()) {
      case QEvent::Enter: Rest(widget, static_cast<QEnterEvent*>(event)->position()); break;
      case QEvent::MouseMove: Rest(widget, static_cast<QMouseEvent*>(event)->position()); break;
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Hide: Hide(); break;
      // Swallowing the event keeps the widget's own tooltip from appearing.
      case QEvent::ToolTip: return true;  // the tools' own tips are this object's
      default: break;
    }
    return false;
  }
};

ToolTip::ToolTip() : impl_(std::make_unique<Impl>()) {}

ToolTip::~ToolTip() = default;

bool ToolTip::Create(Window& parent, std::uint32_t style) {
  // A second Create fails and leaves the first parent in place.
  if (impl_->created || parent.Widget() == nullptr) return false;
  impl_->parent = parent.Widget();
  impl_->created = true;
  impl_->active = true;
  // TTS_ALWAYSTIP is applied as WA_AlwaysShowToolTips on the parent's widget.
  if ((style & TTS_ALWAYSTIP) != 0) parent.Widget()->setAttribute(Qt::WA_AlwaysShowToolTips);
  return true;
}

bool ToolTip::IsWindow() const { return impl_->created && impl_->parent != nullptr; }

bool ToolTip::AddTool(Window& window, std::u16string_view text, Rect rect, unsigned id) {
  QWidget* widget = window.Widget();
  // Only the pair (widget, id) must be new, so the same id may serve tools on different windows.
  if (!IsWindow() || widget == nullptr || impl_->Find(widget, id) != nullptr) return false;
  // Tools are few; pointers into the table stay valid because nothing is on
  // show or pending while the table grows.
  impl_->Hide();
  impl_->tools.push_back({widget, id, rect, ToQString(text)});
  widget->installEventFilter(impl_.get());
  return true;
}

int ToolTip::GetToolCount() const { return int(impl_->tools.size()); }

void ToolTip::UpdateTipText(std::u16string_view text, Window& window, unsigned id) {
  if (Tool* tool = impl_->Find(window.Widget(), id)) tool->text = ToQString(text);
}

std::u16string ToolTip::GetToolText(Window& window, unsigned id) const {
  const Tool* tool = impl_->Find(window.Widget(), id);
  return tool != nullptr ? tool->text.toStdU16String() : std::u16string();
}

// Negative delays are clamped to 0, which shows the tip on the next timer turn.
void ToolTip::SetDelayTime(int ms) { impl_->initialMs = std::max(0, ms); }

int ToolTip::InitialDelay() const { return impl_->initialMs; }

void ToolTip::Activate(bool active) {
  impl_->active = active;
  if (!active) impl_->Hide();
}

bool ToolTip::IsActive() const { return impl_->active; }

void ToolTip::RelayEvent(const Message& message) {
  // Only left presses and left double clicks hide the tip; every other message is ignored.
  if (message.kind == MessageKind::LButtonDown || message.kind == MessageKind::LButtonDblClk) impl_->Hide();
}

void ToolTip::Update() {
  Tool* tool = impl_->shown;
  if (tool == nullptr) return;
  // A tip whose text became empty, or one shown by an inactive tooltip, is hidden instead.
  if (tool->text.isEmpty() || !impl_->active) {
    impl_->Hide();
    return;
  }
  // Re-showing goes through ShowCandidate, so its guards apply, and the tip appears at the last
  // rest point.
  impl_->candidate = tool;
  impl_->ShowCandidate();
}

void ToolTip::Hide() { impl_->Hide(); }

int ToolTip::TimesShown() const { return impl_->timesShown; }

bool ToolTip::IsShowing() const {
  // Requiring QToolTip's text to match ensures that a tip put up by other code, or one Qt has
  // already closed, does not count.
  return impl_->shown != nullptr && QToolTip::isVisible() && QToolTip::text() == impl_->shown->text;
}

}  // namespace platform::win
