// The main dialog over its background window: the three screens, the exit
// question, pause and continue, the folder picker, the install launch, the
// colours, the icon and the pixels of the start screen. Message boxes, the
// picker and the opener are scripted; the engine's pause toggle is scripted.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/BackgroundDialog.h"
#include "app/Ctavek_BTDownloadDlg.h"
#include "app/DefaultFolder.h"
#include "app/ProgramTemplates.h"
#include "engine/DownloadEngine.h"
#include "platform/paint/Bitmap.h"
#include "platform/text/Utf.h"
#include "platform/win/Application.h"
#include "platform/win/ScriptedShell.h"
#include "res/ProgramResources.h"
#include "skin/GdiPlusResource.h"
#include "tests/support/fs/ScratchFolder.h"
#include "tests/support/http/RefusingPort.h"
#include "tests/support/qt/EventPump.h"

namespace {

using namespace platform::win;
using Dlg = Ctavek_BTDownloadDlg;
using Pair = BackgroundDialog<Ctavek_BTDownloadDlg, 180>;

const std::vector<int> kAllControls = {1000, 1001, 1002, 1003, 1004, 1006, 1007, 1008, 1009,
                                       1010, 1011, 1012, 1014, 1024, 1025, 1026, 1027};

std::set<int> VisibleControls(const Dlg& dialog) {
  std::set<int> visible;
  for (int id : kAllControls) {
    if (dialog.GetDlgItem(id)->IsWindowVisible()) visible.insert(id);
  }
  return visible;
}

platform::paint::Bitmap Png(unsigned id) {
  const auto bytes = res::ProgramResources().Find(id, u"PNG");
  return bytes ? platform::paint::Bitmap::Decode(*bytes) : platform::paint::Bitmap();
}

// Runs the download worker on a thread of its own, as the program does,
// while the UI thread serves the calls it carries over. The worker does real
// file and network work, so the bound is generous: it only ends a wait that
// a broken build never ends.
void RunWorker(Dlg& dialog) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    dialog.DownloadWorker();
    done = true;
  });
  EXPECT_TRUE(testsupport::PumpUntil([&] { return done.load(); }, std::chrono::minutes(3)));
  worker.join();
}

bool Near(QRgb actual, platform::paint::Argb expected, int tolerance = 6) {
  return std::abs(qRed(actual) - int(platform::paint::RedOf(expected))) <= tolerance &&
         std::abs(qGreen(actual) - int(platform::paint::GreenOf(expected))) <= tolerance &&
         std::abs(qBlue(actual) - int(platform::paint::BlueOf(expected))) <= tolerance;
}

// The main dialog over its background window, as the program shows them,
// without the advertisement fetch and with the engine's toggle scripted.
class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetShell(&shell);
    pair.child.adListUrl.clear();
    pair.child.workerStarter = [](Dlg&) {};
    pair.child.pauseToggle = [this](int task) {
      toggles.push_back(task);
      return taskExists;
    };
    app.SetMainWindow(&pair.child);
    ASSERT_TRUE(pair.Create(nullptr));
    pair.ShowWindow(ShowCommand::Show);
  }
  void TearDown() override {
    app.SetMainWindow(nullptr);
    SetShell(nullptr);
    g_stopDownload = false;
    g_torrentName.Set("");
  }
  // A new, empty folder of the test's own, removed when the test ends.
  std::filesystem::path Scratch() { return scratch.emplace_back("main-dialog").Path(); }
  // The progress screen, with a stub worker and a scratch folder.
  void StartDownload() {
    dialog.OnDownloadNow();
    dialog.folderEdit.SetWindowText(platform::Utf8ToUtf16(Scratch().string()));
    dialog.OnStartDownload();
  }

  int argc = 0;
  Application app{argc, nullptr};
  ScriptedShell shell;
  Pair pair{app::kBackgroundDialogTemplateId, nullptr, 0, 0};
  Dlg& dialog = pair.child;
  std::vector<int> toggles;
  bool taskExists = true;
  std::deque<testsupport::ScratchFolder> scratch;  // a deque: the folders never move
};

struct ScreenCase {
  const char* name;
  void (*act)(Dlg&);
  std::set<int> visible;
  std::u16string caption;
  bool installEnabled;
  bool startEnabled;
};

TEST_F(MainDialogTest, Screens) {
  const std::set<int> always = {1000, 1006, 1007, 1009, 1011, 1012, 1014};
  auto with = [&](std::set<int> more) {
    more.insert(always.begin(), always.end());
    return more;
  };
  const ScreenCase cases[] = {
      // Only "立刻下载" and the window buttons over the background.
      {"start", [](Dlg&) {}, with({1026}), u"请选择保存目录", true, true},
      {"download now", [](Dlg& d) { d.OnDownloadNow(); }, with({1001, 1002, 1003, 1027}), u"请选择保存目录", true, true},
      {"start download",
       [](Dlg& d) {
         d.OnDownloadNow();
         d.OnStartDownload();
       },
       with({1004, 1008, 1010, 1027}), u"下载状态", false, true},
      // The worker cannot reach the game-list server.
      {"failed fetch",
       [](Dlg& d) {
         d.OnDownloadNow();
         d.workerStarter = RunWorker;
         d.OnStartDownload();
       },
       with({1001, 1002, 1003, 1027}), u"请选择保存目录", false, true},
      // The user paused at once; the worker wrote its texts, and then the
      // engine could not add the metainfo file the folder held.
      {"torrent not added",
       [](Dlg& d) {
         d.OnDownloadNow();
         std::ofstream(platform::Utf16ToUtf8(d.folderEdit.GetWindowText()) + "/tavek.torrent") << "broken";
         d.workerStarter = [](Dlg& started) {
           started.OnPauseResume();
           RunWorker(started);
         };
         d.OnStartDownload();
       },
       with({1001, 1002, 1003, 1027}), u"请选择保存目录", false, true},
      {"engine error",
       [](Dlg& d) {
         d.OnDownloadNow();
         d.OnStartDownload();
         d.downloading = true;
         d.OnAppMessage({WM_DOWNLOAD_STATUS, DownloadStatus{2048, 1 << 20, 4 << 20, DownloadState::Downloading}});
         d.OnAppMessage({WM_DOWNLOAD_ERROR, std::u16string(u"磁盘已满")});
       },
       with({1001, 1002, 1003, 1027}), u"请选择保存目录", false, true},
  };
  testsupport::RefusingPort gameListServer;
  setenv("http_proxy", gameListServer.Url().c_str(), 1);
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pair fresh(app::kBackgroundDialogTemplateId, nullptr, 0, 0);
    fresh.child.adListUrl.clear();
    fresh.child.workerStarter = [](Dlg&) {};
    fresh.child.pauseToggle = [](int) { return true; };
    app.SetMainWindow(&fresh.child);  // the worker's calls reach it
    ASSERT_TRUE(fresh.Create(nullptr));
    fresh.ShowWindow(ShowCommand::Show);
    fresh.child.folderEdit.SetWindowText(platform::Utf8ToUtf16(Scratch().string()));
    c.act(fresh.child);
    EXPECT_EQ(VisibleControls(fresh.child), c.visible);
    EXPECT_EQ(fresh.child.captionStatic.GetWindowText(), c.caption);
    EXPECT_EQ(fresh.child.installButton.IsWindowEnabled(), c.installEnabled);
    EXPECT_EQ(fresh.child.startButton.IsWindowEnabled(), c.startEnabled);
    EXPECT_FALSE(fresh.child.downloading);
    // Nothing of an ended download stays on the screen or in the flags.
    for (const GdiplusStatic* text : {&fresh.child.statusStatic, &fresh.child.remainingLabelStatic,
                                      &fresh.child.remainingStatic, &fresh.child.sizeStatic,
                                      &fresh.child.speedStatic}) {
      EXPECT_EQ(text->GetWindowText(), u"") << text->GetDlgCtrlID();
    }
    EXPECT_EQ(fresh.child.progressBar.GetPos(), 0);
    EXPECT_FALSE(fresh.child.paused);
  }
  unsetenv("http_proxy");
  // Each failure was told; the engine's error in the program's own box.
  ASSERT_EQ(shell.MessageBoxes().size(), 3u);
  EXPECT_EQ(shell.MessageBoxes()[0].request.text, u"下载服务器连接失败");
  EXPECT_EQ(shell.MessageBoxes()[1].request.text, u"种子文件下载失败");
  EXPECT_EQ(shell.MessageBoxes()[2].request,
            (MessageBoxRequest{u"磁盘已满", u"下载器", MessageBoxButtons::Ok, MessageBoxIcon::None}));
}

TEST_F(MainDialogTest, StartsWithTheDefaultFolderInTheHomeFolder) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') GTEST_SKIP() << "no home folder";
  const std::u16string expected = platform::Utf8ToUtf16(std::string(home) + "/Drowmere");
  EXPECT_EQ(app::DefaultFolder(), expected);
  EXPECT_EQ(dialog.folderEdit.GetWindowText(), expected);
}

struct ExitCase {
  const char* name;
  bool downloading;
  int answer;
  std::u16string question;
  bool closes;
  bool stopRequested;
};

TEST_F(MainDialogTest, ExitQuestion) {
  const ExitCase cases[] = {
      {"idle, yes", false, IDYES, u"您确定要退出下载器吗？", true, false},
      {"idle, no", false, IDNO, u"您确定要退出下载器吗？", false, false},
      // The windows stay until the engine reports the abort.
      {"downloading, yes", true, IDYES, u"正在下载中，您确定要退出下载吗？", false, true},
      {"downloading, no", true, IDNO, u"正在下载中，您确定要退出下载吗？", false, false},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedShell answers;
    SetShell(&answers);
    g_stopDownload = false;
    Pair fresh(app::kBackgroundDialogTemplateId, nullptr, 0, 0);
    fresh.child.adListUrl.clear();
    ASSERT_TRUE(fresh.Create(nullptr));
    fresh.child.downloading = c.downloading;
    answers.QueueMessageBoxAnswer(c.answer);
    fresh.child.OnCommand(Dlg::kExitId, BN_CLICKED);
    ASSERT_EQ(answers.MessageBoxes().size(), 1u);
    EXPECT_EQ(answers.MessageBoxes()[0].owner, &fresh.child);
    EXPECT_EQ(answers.MessageBoxes()[0].request,
              (MessageBoxRequest{c.question, u"下载器", MessageBoxButtons::YesNo, MessageBoxIcon::None}));
    EXPECT_EQ(fresh.IsEnded(), c.closes);
    EXPECT_EQ(fresh.child.IsEnded(), c.closes);
    EXPECT_EQ(g_stopDownload.load(), c.stopRequested);
  }
  SetShell(&shell);
}

// After a Yes during the download, the windows stay until the engine's
// message, and close at whichever one ends the download: the abort, or a
// finish or failure that came before the engine saw the stop request.
TEST_F(MainDialogTest, AnExitDuringTheDownloadEndsBothWindowsWhenTheDownloadEnds) {
  const std::pair<const char*, platform::PostedMessage> ends[] = {
      {"aborted", {WM_DOWNLOAD_ABORTED, {}}},
      {"finished", {WM_DOWNLOAD_STATUS, DownloadStatus{0, 4 << 20, 4 << 20, DownloadState::Finished}}},
      {"failed", {WM_DOWNLOAD_ERROR, std::u16string(u"磁盘已满")}},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    ScriptedShell answers;
    SetShell(&answers);
    g_stopDownload = false;
    Pair fresh(app::kBackgroundDialogTemplateId, nullptr, 0, 0);
    fresh.child.adListUrl.clear();
    app.SetMainWindow(&fresh.child);
    ASSERT_TRUE(fresh.Create(nullptr));
    fresh.child.downloading = true;
    answers.QueueMessageBoxAnswer(IDYES);
    fresh.child.OnExitButton();
    EXPECT_TRUE(g_stopDownload);
    EXPECT_FALSE(fresh.IsEnded());
    // The engine's message arrives through the main window's queue.
    ASSERT_TRUE(platform::PostToMainWindow(end));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return fresh.IsEnded() && fresh.child.IsEnded(); }));
    EXPECT_EQ(answers.MessageBoxes().size(), 1u) << "only the question";
    app.SetMainWindow(&dialog);
  }
  SetShell(&shell);
}

QImage Face(const GdiplusButton& button) { return button.Widget()->grab().toImage(); }

TEST_F(MainDialogTest, PauseAndContinue) {
  StartDownload();
  const QImage running = Face(dialog.pauseButton);
  dialog.OnPauseResume();
  const QImage paused = Face(dialog.pauseButton);
  EXPECT_TRUE(dialog.paused);
  EXPECT_NE(paused, running);
  EXPECT_EQ(dialog.statusStatic.GetWindowText(), u"下载暂停...");
  EXPECT_EQ(dialog.speedStatic.GetWindowText(), u"0KB/s");
  EXPECT_EQ(dialog.remainingStatic.GetWindowText(), u"未知");
  // PNG 225's middle shows on the paused face.
  const platform::paint::Bitmap png225 = Png(225);
  EXPECT_TRUE(Near(paused.pixel(42, 13), png225.Pixel(42, 13), 40));
  dialog.OnPauseResume();
  EXPECT_FALSE(dialog.paused);
  EXPECT_EQ(Face(dialog.pauseButton), running);  // PNG 220 again
  EXPECT_EQ(dialog.statusStatic.GetWindowText(), u"正在下载...");
  EXPECT_EQ(toggles, (std::vector<int>{0, 0}));
}

struct OwedCase {
  const char* name;
  int pressesBeforeTask;
  int togglesAtFirstStatus;  // toggles the first status record brings
};

TEST_F(MainDialogTest, APauseBeforeTheTaskExistsIsAppliedWhenItAppears) {
  const OwedCase cases[] = {
      {"pause", 1, 1},
      {"pause and continue", 2, 0},
      {"no press", 0, 0},
  };
  for (const OwedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Dlg fresh(nullptr);
    std::vector<int> calls;
    bool exists = false;
    fresh.pauseToggle = [&](int task) {
      calls.push_back(task);
      return exists;
    };
    fresh.adListUrl.clear();
    ASSERT_TRUE(fresh.Create(nullptr));
    for (int i = 0; i < c.pressesBeforeTask; ++i) fresh.OnPauseResume();
    calls.clear();
    exists = true;
    fresh.OnAppMessage({WM_DOWNLOAD_STATUS, DownloadStatus{}});
    fresh.OnAppMessage({WM_DOWNLOAD_STATUS, DownloadStatus{}});
    EXPECT_EQ(int(calls.size()), c.togglesAtFirstStatus);
  }
}

struct BrowseCase {
  const char* name;
  std::optional<std::u16string> picked;
  std::u16string shown;
};

TEST_F(MainDialogTest, FolderPicker) {
  const BrowseCase cases[] = {
      {"picked", u"/srv/游戏", u"/srv/游戏"},
      {"cancelled", std::nullopt, u"/home/before"},
      // An item outside the file system has no path.
      {"no path", u"", u"/home/before"},
      // Shown whole, so that the start refuses it rather than use a cut,
      // different folder.
      {"longer than the path buffer", u"/srv/" + std::u16string(300, u'd'), u"/srv/" + std::u16string(300, u'd')},
  };
  dialog.OnDownloadNow();
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.folderEdit.SetWindowText(u"/home/before");
    shell.QueueFolderAnswer(c.picked);
    dialog.OnCommand(Dlg::kBrowseId, BN_CLICKED);
    EXPECT_EQ(dialog.folderEdit.GetWindowText(), c.shown);
  }
  EXPECT_EQ(shell.FolderTitles(), std::vector<std::u16string>(std::size(cases), u"存放路径选择："));
}

struct InstallCase {
  const char* name;
  std::string torrentName;
  bool opens;
  bool asked;   // the opener was asked
  bool closes;
  size_t boxes;
};

TEST_F(MainDialogTest, Install) {
  const InstallCase cases[] = {
      {"no torrent name", "", true, false, false, 0},
      {"a Chinese name", "游戏安装.sh", true, true, true, 0},
      // A launch that fails is told and the window stays.
      {"launch fails", "setup.sh", false, true, false, 1},
  };
  const std::u16string folder = platform::Utf8ToUtf16(Scratch().string());
  for (const InstallCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedShell opener;
    SetShell(&opener);
    opener.SetOpenResult(c.opens);
    Pair fresh(app::kBackgroundDialogTemplateId, nullptr, 0, 0);
    fresh.child.adListUrl.clear();
    ASSERT_TRUE(fresh.Create(nullptr));
    g_torrentName.Set(c.torrentName);
    fresh.child.folder = folder;
    fresh.child.folderEdit.SetWindowText(u"/typed/later");  // not where the download went
    fresh.child.OnCommand(Dlg::kInstallId, BN_CLICKED);
    using Opened = std::vector<std::pair<std::u16string, std::u16string>>;
    const Opened expected =
        c.asked ? Opened{{folder + u"/" + platform::Utf8ToUtf16(c.torrentName), folder}} : Opened{};
    EXPECT_EQ(opener.OpenedFiles(), expected);
    EXPECT_EQ(fresh.IsEnded() && fresh.child.IsEnded(), c.closes);
    EXPECT_EQ(opener.MessageBoxes().size(), c.boxes);
  }
  SetShell(&shell);
}

struct ColourCase {
  const char* name;
  int id;
  Brush brush;
  std::optional<std::uint32_t> text;
  bool boldFont;
};

TEST_F(MainDialogTest, ControlColours) {
  const ColourCase cases[] = {
      {"status text", 1009, Brush::Null(), 0x00FFFF00, false},
      {"remaining time", 1000, Brush::Null(), 0x00FFFF00, false},
      {"folder edit", 1001, Brush::Solid(0x00182938), 0x000AD8F7, false},
      {"progress bar", 1004, Brush::Null(), std::nullopt, false},
      {"advertisement link", 1025, Brush::Null(), 0x00E7D38D, false},
      {"caption", 1027, Brush::Null(), 0x000AD8F7, true},
      {"a button", 1026, Brush::Solid(kColourKey), std::nullopt, false},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ControlColours colours = dialog.OnCtlColor(dialog.GetDlgItem(c.id));
    EXPECT_EQ(colours.brush, c.brush);
    EXPECT_EQ(colours.textColour, c.text);
    EXPECT_EQ(colours.font.has_value(), c.boldFont);
    if (c.boldFont) {
      EXPECT_EQ(colours.font->weight, 700);
      EXPECT_EQ(colours.font->pixelSize, 14);
      EXPECT_EQ(colours.font->family, dialog.GetFont().family);  // an installed face, not "my"
    }
  }
}

TEST_F(MainDialogTest, TheStartScreenShowsTheDownloadNowFaceAndNoColourKey) {
  const QImage shot = pair.Widget()->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(945, 614));
  // The face's middle where the layout puts the button.
  const platform::paint::Bitmap face = Png(200);
  EXPECT_TRUE(Near(shot.pixel(366 + 106, 369 + 36), face.Pixel(106, 36)));
  EXPECT_EQ(dialog.downloadNowButton.GetWindowRect(), (Rect{366, 369, 212, 72}));
  // Around the controls the background shows; the key colour never does.
  const platform::paint::Bitmap background = Png(180);
  EXPECT_TRUE(Near(shot.pixel(472, 250), background.Pixel(472, 250)));
  int magenta = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) magenta += (shot.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
  }
  EXPECT_EQ(magenta, 0);
}

// The widest of texts, measured in the font of the control that shows them.
std::u16string Widest(const Window& control, const std::set<std::u16string>& texts) {
  std::u16string widest;
  int widestWidth = -1;
  for (const std::u16string& candidate : texts) {
    const int width = control.MeasureText(candidate).width;
    if (width > widestWidth) {
      widest = candidate;
      widestWidth = width;
    }
  }
  return widest;
}

// The widest of the texts FormatByteSize writes in one form for the values
// from 0 up to, not including, limit, measured in the font of the control
// that shows them. Each unit runs through its tenths from 0.0 to 1024.0, so
// every digit count and every digit appears; the values just under each
// power of 1024 add the "1024.0" that rounding writes there. Each distinct
// text is measured once.
std::u16string WidestByteSize(const Window& text, std::int64_t limit, bool sizeForm) {
  std::set<std::u16string> written;
  const auto write = [&](std::int64_t value) {
    if (value < 0 || value >= limit) return;
    std::u16string formatted;
    Dlg::FormatByteSize(value, formatted, sizeForm);
    written.insert(std::move(formatted));
  };
  for (std::int64_t unit = 1024; unit < limit; unit *= 1024) {
    for (std::int64_t tenths = 0; tenths <= 10240; ++tenths) write(tenths * unit / 10);
    const std::int64_t next = unit * 1024;
    for (std::int64_t below : {next / 20480, next / 40960, std::int64_t(1)}) write(next - below);
  }
  return Widest(text, written);
}

// The widest remaining time the dialog shows, from status records at 2 B/s
// over the whole range of waits a 64-bit byte count gives: the hours run
// through every digit count and every digit, each with every minute, beside
// the longest wait that reads as a time (2^31 - 1 seconds), the first one
// past it and the longest of all.
std::u16string WidestRemainingTime(Dlg& dialog) {
  constexpr std::int64_t kLongestShown = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kLongest = std::numeric_limits<std::int64_t>::max() / 2;
  std::vector<std::int64_t> waits = {kLongestShown, kLongestShown + 1, kLongest};
  for (std::int64_t repeated = 1; repeated <= kLongest / 3600; repeated = repeated * 10 + 1) {
    for (std::int64_t digit = 0; digit <= 9; ++digit) {
      for (std::int64_t minute = 0; minute < 60; ++minute) {
        if (repeated * digit <= (kLongest - minute * 60) / 3600) waits.push_back(repeated * digit * 3600 + minute * 60);
      }
    }
  }
  std::set<std::u16string> written;
  for (std::int64_t seconds : waits) {
    dialog.OnDownloadStatus({2, 0, 2 * seconds, DownloadState::Downloading});
    written.insert(dialog.remainingStatic.GetWindowText());
  }
  return Widest(dialog.remainingStatic, written);
}

struct FitCase {
  const char* name;
  int id;
  std::u16string widest;
};

// Every text of the progress row fits its box: the sizes of any game under
// 1024 TB, any rate under 1 GB/s, any remaining time, the status texts and
// the label. The boxes keep the row's order without overlapping,
// from after the caption's text to the end of the bar below them.
TEST_F(MainDialogTest, TheWidestStatusTextsFitTheirBoxes) {
  StartDownload();
  constexpr std::int64_t kKiB = 1024;
  const std::u16string size = WidestByteSize(dialog.sizeStatic, kKiB * kKiB * kKiB * kKiB * kKiB, true);
  const std::u16string rate = WidestByteSize(dialog.speedStatic, kKiB * kKiB * kKiB, false);
  const std::u16string remaining = WidestRemainingTime(dialog);
  const FitCase cases[] = {
      {"paused", 1009, u"下载暂停..."},
      {"downloading", 1009, u"正在下载..."},
      {"checking", 1009, u"校验文件中"},
      {"finished", 1009, u"下载完成"},
      {"rate", 1006, rate},
      {"sizes", 1007, size + u"/" + size},
      {"remaining label", 1014, u"剩余时间："},
      {"remaining", 1000, remaining},
  };
  for (const FitCase& c : cases) {
    const Window& text = *dialog.GetDlgItem(c.id);
    SCOPED_TRACE(std::string(c.name) + ": " + platform::Utf16ToUtf8(c.widest));
    EXPECT_LE(text.MeasureText(c.widest).width, text.GetWindowRect().width);
  }
  // Left to right: caption, status, rate, sizes, label, remaining time.
  GdiplusStatic& caption = dialog.captionStatic;
  const FontSpec captionFont = dialog.OnCtlColor(&caption).font.value_or(dialog.GetFont());
  int end = dialog.ScreenToClient(caption.GetWindowRect()).x +
            caption.MeasureText(caption.GetWindowText(), captionFont).width;
  for (const Window* box : std::initializer_list<const Window*>{&dialog.statusStatic, &dialog.speedStatic,
                                                                &dialog.sizeStatic, &dialog.remainingLabelStatic,
                                                                &dialog.remainingStatic}) {
    const Rect rect = dialog.ScreenToClient(box->GetWindowRect());
    EXPECT_LE(end, rect.x) << box->GetDlgCtrlID();
    end = rect.x + rect.width;
  }
  const Rect bar = dialog.ScreenToClient(dialog.progressBar.GetWindowRect());
  EXPECT_LE(end, bar.x + bar.width);
}

TEST_F(MainDialogTest, TheFolderEditIsFlatAndDark) {
  dialog.OnDownloadNow();
  dialog.folderEdit.SetWindowText(u"");
  const QImage edit = dialog.folderEdit.Widget()->grab().toImage();
  ASSERT_EQ(edit.size(), QSize(595, 27));
  EXPECT_TRUE(Near(edit.pixel(300, 13), platform::paint::MakeArgb(255, 56, 41, 24), 0));  // the brush
  EXPECT_TRUE(Near(edit.pixel(300, 0), platform::paint::MakeArgb(255, 247, 216, 10), 0));  // the border
  EXPECT_TRUE(Near(edit.pixel(300, 26), platform::paint::MakeArgb(255, 247, 216, 10), 0));
  EXPECT_TRUE(Near(edit.pixel(300, 1), platform::paint::MakeArgb(255, 56, 41, 24), 0));  // one pixel wide
}

TEST_F(MainDialogTest, TheWindowIconAndTheMinimisedPaint) {
  const QIcon shown = pair.Widget()->windowIcon();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.availableSizes().size(), 2);  // the big and the small one
  EXPECT_FALSE(dialog.OnQueryDragIcon().IsNull());
  const Rect client = dialog.GetClientRect();
  const int cx = (client.width - kIconCellSize + 1) / 2 + kIconCellSize / 2;
  const int cy = (client.height - kIconCellSize + 1) / 2 + kIconCellSize / 2;
  platform::paint::Surface normal({client.width, client.height});
  dialog.OnPaint(normal);
  EXPECT_EQ(normal.PixelAt(cx, cy), 0u);  // nothing of its own when shown
  dialog.OnMinimizeButton();
  ASSERT_TRUE(pair.IsIconic());
  platform::paint::Surface minimised({client.width, client.height});
  dialog.OnPaint(minimised);
  EXPECT_NE(platform::paint::AlphaOf(minimised.PixelAt(cx, cy)), 0);  // the icon, centred
}

// The program's resources without the background image.
class WithoutBackgroundImage {
 public:
  WithoutBackgroundImage() {
    for (const auto& entry : res::ProgramResources().Entries()) {
      if (entry.id != 180) entries.push_back(entry);
    }
    module.emplace(entries);
    SetCurrentResourceModule(&*module);
  }
  ~WithoutBackgroundImage() { SetCurrentResourceModule(nullptr); }

 private:
  std::vector<platform::paint::ResourceEntry> entries;
  std::optional<platform::paint::ResourceModule> module;
};

TEST(MainDialogOverNoBackground, OnlyTheBackgroundIsInvisible) {
  int argc = 0;
  Application app{argc, nullptr};
  WithoutBackgroundImage missing;
  Pair pair(app::kBackgroundDialogTemplateId, nullptr, 0, 0);
  pair.child.adListUrl.clear();
  ASSERT_TRUE(pair.Create(nullptr));
  pair.ShowWindow(ShowCommand::Show);
  ASSERT_TRUE(pair.IsShowingNothing());
  const QImage shot = pair.Widget()->grab().toImage();
  EXPECT_EQ(qAlpha(shot.pixel(472, 250)), 0);                   // no background
  EXPECT_EQ(qAlpha(shot.pixel(366 + 106, 369 + 36)), 255);      // the dialog's button
  EXPECT_TRUE(pair.child.downloadNowButton.IsWindowVisible());
}

}  // namespace
