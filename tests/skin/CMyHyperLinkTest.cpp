// The hyperlink: its set-up, hover with capture, colours by state, and what
// a click opens or refuses, with the scripted shell recording the calls.
#include <QCursor>
#include <chrono>
#include <string_view>

#include "ControlTestSupport.h"
#include "platform/win/ScriptedShell.h"
#include "skin/CMyHyperLink.h"

namespace {

using namespace skin_test;

constexpr std::uint32_t kBlue = 0xFF0000;     // COLORREF
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kVisited = 0x8F2205;  // red 5, green 34, blue 143

// The link with a way to give the tool of its tooltip a text, which the
// program never does: the positive control of the tooltip test.
class LinkProbe : public CMyHyperLink {
 public:
  void SetToolText(std::u16string_view text) { tooltip.UpdateTipText(text, *this, 1001); }
};

class CMyHyperLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetShell(&shell);
    dialog.Bind(kLinkId, link);
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.MoveWindow({0, 0, 200, 80});
    link.MoveWindow({10, 10, 120, 16});
    link.SetWindowText(u"http://ad.drowmere.net/news");
    link.SetTargetUrl(u"http://ad.drowmere.net/news");
    dialog.ShowWindow(ShowCommand::Show);
  }
  void TearDown() override {
    link.ReleaseCapture();
    SetShell(nullptr);
  }

  std::uint32_t TextColour() { return dialog.OnCtlColor(&link).textColour.value_or(0xDEAD); }

  int argc = 0;
  Application app{argc, nullptr};
  ScriptedShell shell;
  TestDialog dialog;
  LinkProbe link;
};

TEST_F(CMyHyperLinkTest, BindingMakesAnUnderlinedClickableLinkWithTheHandCursorAndASilentTooltip) {
  EXPECT_NE(link.GetStyle() & SS_NOTIFY, 0u);
  EXPECT_TRUE(link.GetFont().underline);
  SendEnter(link.Widget(), QPoint(3, 3));
  EXPECT_EQ(link.Widget()->cursor().shape(), Qt::PointingHandCursor);
  const ToolTip& tip = link.GetToolTip();
  EXPECT_TRUE(tip.IsWindow());
  EXPECT_EQ(tip.GetToolCount(), 1);
  EXPECT_EQ(tip.GetToolText(link, 1001), u"");
}

// Resting on the link past the tooltip's delay shows nothing, while the same
// rest over the same tool given a text does show it.
TEST_F(CMyHyperLinkTest, RestingOnTheLinkShowsNoTooltip) {
  const ToolTip& tip = link.GetToolTip();
  struct Case {
    const char* name;
    std::u16string text;  // given to the tool; empty: the tool as bound
    bool shows;
  } cases[] = {
      {"the tool as bound", u"", false},
      {"the tool given a text", u"广告", true},
  };
  for (const Case& c : cases) {
    if (!c.text.empty()) link.SetToolText(c.text);
    const int shownBefore = tip.TimesShown();
    SendEnter(link.Widget(), QPoint(3, 3));
    SendMouse(link.Widget(), QEvent::MouseMove, QPoint(3, 3));
    // Well past the delay: the tooltip's timer has fired by then.
    PumpFor(std::chrono::milliseconds(2 * tip.InitialDelay()));
    EXPECT_EQ(tip.TimesShown() > shownBefore, c.shows) << c.name;
    EXPECT_EQ(tip.IsShowing(), c.shows) << c.name;
    SendLeave(link.Widget());
    EXPECT_FALSE(tip.IsShowing()) << c.name;
  }
}

TEST_F(CMyHyperLinkTest, HoverCapturesTheMouseAndColoursFollowTheState) {
  EXPECT_EQ(TextColour(), kBlue);
  SendEnter(link.Widget(), QPoint(3, 3));
  SendMouse(link.Widget(), QEvent::MouseMove, QPoint(3, 3));
  EXPECT_TRUE(link.IsHovered());
  EXPECT_TRUE(link.HasCapture());
  EXPECT_EQ(TextColour(), kRed);
  // Moves inside keep the state; a move outside ends it.
  SendMouse(link.Widget(), QEvent::MouseMove, QPoint(100, 10));
  EXPECT_TRUE(link.HasCapture());
  SendMouse(link.Widget(), QEvent::MouseMove, QPoint(150, 40));
  EXPECT_FALSE(link.IsHovered());
  EXPECT_FALSE(link.HasCapture());
  EXPECT_EQ(TextColour(), kBlue);
  // Visited wins, hovered or not.
  Click(link.Widget(), QPoint(3, 3));
  EXPECT_EQ(TextColour(), kVisited);
  SendMouse(link.Widget(), QEvent::MouseMove, QPoint(3, 3));
  EXPECT_TRUE(link.IsHovered());
  EXPECT_EQ(TextColour(), kVisited);
}

TEST_F(CMyHyperLinkTest, TheTextIsDrawnInTheLinkColourOverTheDialog) {
  const QImage picture = Grab(dialog);
  bool blue = false;
  for (int y = 10; y < 26 && !blue; ++y) {
    for (int x = 10; x < 130 && !blue; ++x) blue = (picture.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
  }
  EXPECT_TRUE(blue);
  EXPECT_EQ(picture.pixel(129, 25), picture.pixel(2, 2));  // no background of its own
}

TEST_F(CMyHyperLinkTest, AClickOpensTheUrlOnceAndMarksTheLinkVisited) {
  Click(link.Widget(), QPoint(3, 3));
  EXPECT_EQ(shell.OpenedUrls(), std::vector<std::u16string>{u"http://ad.drowmere.net/news"});
  EXPECT_TRUE(link.IsVisited());
  EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{{kLinkId, STN_CLICKED}}));
}

TEST_F(CMyHyperLinkTest, OnlyAbsoluteHttpAndHttpsUrlsOpen) {
  struct Case {
    const char* name;
    std::u16string url;
    bool opens;
  } cases[] = {
      {"http", u"http://ad.drowmere.net/a?b=1", true},
      {"https, scheme in capitals", u"HTTPS://ad.drowmere.net/", true},
      {"file", u"file:///etc/passwd", false},
      {"javascript", u"javascript:alert(1)", false},
      {"bare path", u"/usr/bin/xterm", false},
      {"relative", u"news/today.html", false},
      {"other scheme", u"ftp://ad.drowmere.net/x", false},
      {"no host", u"http:///etc/passwd", false},
      {"one slash", u"http:/ad.drowmere.net", false},
      {"space inside", u"http://ad.drowmere.net/a b", false},
      {"empty", u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CMyHyperLink::IsOpenableUrl(c.url), c.opens) << c.name;
    CMyHyperLink other;
    TestDialog owner;
    owner.Bind(kLinkId, other);
    ASSERT_TRUE(owner.Create(nullptr));
    other.MoveWindow({0, 0, 50, 16});
    other.SetTargetUrl(c.url);
    const std::size_t before = shell.OpenedUrls().size();
    Click(other.Widget(), QPoint(3, 3));
    EXPECT_EQ(shell.OpenedUrls().size(), before + (c.opens ? 1 : 0)) << c.name;
    EXPECT_TRUE(other.IsVisited()) << c.name;  // marked visited either way
    other.ReleaseCapture();
  }
}

TEST_F(CMyHyperLinkTest, TheNotifyVariantTellsTheParentWithItsOwnMessage) {
  link.SetNotifyParent(true);
  Click(link.Widget(), QPoint(3, 3));
  ASSERT_EQ(dialog.messages, std::vector<unsigned>{WM_HYPERLINK_CLICKED});
  // Not the number the main dialog takes for an aborted download.
  EXPECT_NE(dialog.messages[0], platform::WM_USER + 101);
  EXPECT_TRUE(shell.OpenedUrls().empty());
  EXPECT_TRUE(link.IsVisited());
}

}  // namespace
