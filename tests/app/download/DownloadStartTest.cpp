// "开始下载": the folder check and one-level create, the worker's fetches of
// the game list and the metainfo file through a local proxy for the
// program's hosts, and the message and folder screen of every failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "MainDialogHarness.h"
#include "platform/text/LastError.h"
#include "tests/support/http/RefusingPort.h"
#include "tests/support/http/TestHttpServer.h"

namespace downloadtest {
namespace {

using testsupport::HttpFault;
using testsupport::HttpResponse;

// The exact texts the dialog must show: the first for any folder it cannot use, the second for
// every failure to get a metainfo file the program can use (a list without the entry, a rejected
// url, a 404, a file the engine refuses).
constexpr char16_t kFolderMessage[] = u"路径创建失败或错误的路径，请重新输入！";
constexpr char16_t kNoTorrent[] = u"种子文件下载失败";
// Paths on the proxied test server. kMetainfoPath is the path part of kMetainfoUrl, so a list
// entry that names that url is answered by the same local server through the proxy.
constexpr char kGameListPath[] = "/download/torrent.xml";
constexpr char kMetainfoUrl[] = "http://dl.drowmere.net/files/game.torrent";
constexpr char kMetainfoPath[] = "/files/game.torrent";

// Builds a canned reply. cutAfter is passed along with the fault; the cases below pair it with
// HttpFault::CloseMidBody, cutting after 5 bytes.
HttpResponse Answer(int status, std::string body, HttpFault fault = HttpFault::None, std::size_t cutAfter = 0) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.fault = fault;
  response.cutAfter = cutAfter;
  return response;
}

// Wraps list entries in the shape the worker searches: a torrents root holding one game element.
std::string GameList(const std::string& lists) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><torrents><game>" + lists + "</game></torrents>";
}
// One list element: gametype is compared with the game's title, and url names the metainfo file.
// Values go in unescaped, so they must not hold a double quote.
std::string Entry(const std::string& title, const std::string& url) {
  return "<list gametype=\"" + title + "\" url=\"" + url + "\"/>";
}

class DownloadStartTest : public MainDialogTest {
 protected:
  // Points http_proxy at the fixture's server so fetches for the program's hosts reach it, and
  // clears both no_proxy spellings so no host bypasses the proxy.
  void SetUp() override {
    MainDialogTest::SetUp();
    setenv("http_proxy", server.ProxyUrl().c_str(), 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
  }
  void TearDown() override {
    // Unset before the base teardown because the failure cases below rewrite http_proxy per case.
    unsetenv("http_proxy");
    MainDialogTest::TearDown();
  }
  testsupport::TestHttpServer server;
};

TEST_F(DownloadStartTest, UsableFolderShowsTheProgressScreenAndStartsTheWorker) {
  struct Case {
    const char* name;
    const char* folder;  // below the test's folder
    bool exists;
    bool started;
  } cases[] = {
      {"an existing folder", "here", true, true},
      {"a missing folder whose parent exists is created", "new", false, true},
      {"two missing levels", "a/b", false, false},
      {"a file of that name", "file", false, false},
      {"a folder too long for the path buffer", nullptr, false, false},
  };
  // Each round first returns to the folder screen, since a started case leaves the dialog on the
  // progress screen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog->OnDownloadNow();
    // A null folder stands for a 240-character name below root, the case too long for the path
    // buffer.
    const fs::path folder = c.folder ? root / c.folder : root / std::string(240, 'x');
    if (c.exists) fs::create_directory(folder);
    // A regular file under that name, so the check must reject a path that exists but is no
    // directory.
    if (c.folder && std::string(c.folder) == "file") WriteFile(folder, "x");
    const std::size_t boxes = shell.MessageBoxes().size();
    int starts = 0;
    // The starter only counts, so no real worker runs and a start is judged by the count alone.
    dialog->workerStarter = [&](Ctavek_BTDownloadDlg&) { ++starts; };
    dialog->folderEdit.SetWindowText(U16(folder));

    dialog->OnCommand(Ctavek_BTDownloadDlg::kStartId, platform::win::BN_CLICKED);

    EXPECT_EQ(starts, c.started ? 1 : 0);
    if (c.started) {
      EXPECT_TRUE(fs::is_directory(folder));
      EXPECT_TRUE(OnProgressScreen());
      EXPECT_FALSE(dialog->installButton.IsWindowEnabled());
      EXPECT_EQ(dialog->folder, U16(folder));
      EXPECT_EQ(shell.MessageBoxes().size(), boxes);
    } else {
      EXPECT_TRUE(OnFolderScreen());
      ASSERT_EQ(shell.MessageBoxes().size(), boxes + 1);
      const auto box = shell.MessageBoxes().back();
      EXPECT_EQ(box.request.text, kFolderMessage);
      EXPECT_EQ(box.request.caption, application.AppName());
      EXPECT_EQ(box.request.icon, platform::win::MessageBoxIcon::Exclamation);
      EXPECT_EQ(box.owner, dialog.get());
      // A rejected path must not be created, so for "a/b" the single-level create must not have
      // made it.
      if (c.folder && std::string(c.folder) != "file") {
        EXPECT_FALSE(fs::exists(folder));
      }
    }
  }
}

// A metainfo file already in the folder is used as it is: nothing is
// fetched. This one is not a metainfo file, so the engine cannot add it: the
// user is told, the broken copy is dropped (the next start fetches it anew),
// and the window goes back to the folder screen with the download over, so
// that the exit ends the program.
TEST_F(DownloadStartTest, ExistingMetainfoFileIsNotFetchedAndOneTheEngineRefusesIsReported) {
  const fs::path folder = root / "Drowmere";
  fs::create_directory(folder);
  // Not a metainfo file, under the name the program stores its copy as.
  WriteFile(folder / "tavek.torrent", "left broken by an earlier run");

  ASSERT_TRUE(StartAndWait(folder));

  // No request at all shows that the copy in the folder was used instead of being fetched.
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_FALSE(fs::exists(folder / "tavek.torrent"));
  EXPECT_EQ(MessageTexts(), std::vector<std::u16string>{kNoTorrent});
  EXPECT_FALSE(dialog->downloading.load());
  EXPECT_TRUE(OnFolderScreen());
}

TEST_F(DownloadStartTest, FailedFetchesShowTheirTextAndReturnToTheFolderScreen) {
  testsupport::RefusingPort refusing;
  // A small bencoded dictionary, served whole by no case: the last one cuts it after 5 bytes.
  const std::string metainfoOk = "d4:infod4:name4:gameee";
  struct Case {
    const char* name;
    std::optional<HttpResponse> gameList;  // nullopt: 404
    std::optional<HttpResponse> metainfo;  // nullopt: not served
    const char* proxy;                     // "refused", "none" or nullptr (the test server)
    std::u16string text;
    std::size_t requests;  // that reached the server
  } cases[] = {
      {"no game element", Answer(200, "<torrents><other/></torrents>"), {}, nullptr, kNoTorrent, 1},
      {"no list with the title (it differs by a space)",
       Answer(200, GameList(Entry("Drowmere ", kMetainfoUrl) + Entry("drowmere", kMetainfoUrl))), {},
       nullptr, kNoTorrent, 1},
      {"the list has no url", Answer(200, GameList("<list gametype=\"Drowmere\"/>")), {}, nullptr,
       kNoTorrent, 1},
      {"a javascript: url is not fetched",
       Answer(200, GameList(Entry("Drowmere", "javascript:alert(1)"))), {}, nullptr, kNoTorrent, 1},
      {"a relative url is not fetched", Answer(200, GameList(Entry("Drowmere", kMetainfoPath))), {},
       nullptr, kNoTorrent, 1},
      {"the game list is a 404 page", Answer(404, "<html>Not Found</html>"), {}, nullptr,
       kNoTorrent, 1},
      {"the game list times out", Answer(200, "", HttpFault::NeverAnswer), {}, nullptr,
       u"网络连接请求超时，下载失败", 1},
      {"the proxy refuses", {}, {}, "refused", u"下载服务器连接失败", 0},
      {"the connection is reset", Answer(200, "", HttpFault::Reset), {}, nullptr, u"网络连接被中断", 1},
      {"the host is not resolved", {}, {}, "none", u"下载失败,请检查网络连接是否正常", 0},
      {"the metainfo file is a 404 page", Answer(200, GameList(Entry("Drowmere", kMetainfoUrl))),
       Answer(404, "<html>Not Found</html>"), nullptr, kNoTorrent, 2},
      {"the metainfo file is cut off", Answer(200, GameList(Entry("Drowmere", kMetainfoUrl))),
       Answer(200, metainfoOk, HttpFault::CloseMidBody, 5), nullptr,
       u"网络连接被中断", 2},
  };
  // Each case gets its own folder, so no torrent.xml or tavek.torrent from an earlier case is
  // found and reused.
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh server per case, so RequestCount and Requests cover this case only.
    testsupport::TestHttpServer hosts;  // fresh counts for each case
    if (c.gameList) hosts.Serve(kGameListPath, *c.gameList);
    if (c.metainfo) hosts.Serve(kMetainfoPath, *c.metainfo);
    // Picks the route: this case's server, a port that refuses the connection (so no request
    // arrives), or no proxy, where the program's host name must be resolved directly.
    if (c.proxy == nullptr) setenv("http_proxy", hosts.ProxyUrl().c_str(), 1);
    else if (std::string(c.proxy) == "refused") setenv("http_proxy", refusing.Url().c_str(), 1);
    else unsetenv("http_proxy");
    const fs::path folder = root / ("case" + std::to_string(++round));
    const std::size_t boxes = shell.MessageBoxes().size();
    // Back to the folder screen, as StartAndWait types the folder and presses the start button
    // there.
    dialog->OnDownloadNow();

    ASSERT_TRUE(StartAndWait(folder));

    ASSERT_EQ(shell.MessageBoxes().size(), boxes + 1);
    const auto box = shell.MessageBoxes().back();
    EXPECT_EQ(box.request.text, c.text);
    EXPECT_EQ(box.request.caption, application.AppName());
    EXPECT_EQ(box.request.icon, platform::win::MessageBoxIcon::Exclamation);
    EXPECT_TRUE(OnFolderScreen());
    EXPECT_FALSE(dialog->downloading.load());
    // One request means the worker stopped after the game list; two means it also asked for the
    // metainfo file.
    EXPECT_EQ(hosts.RequestCount(), c.requests);
    // A failed fetch must leave no copy, as a copy in the folder is used without fetching again.
    EXPECT_FALSE(fs::exists(folder / "tavek.torrent")) << "a later start would never fetch it again";
    // Every request that reached the server carries the program's User-Agent.
    for (const auto& request : hosts.Requests()) EXPECT_EQ(request.Header("User-Agent"), "tavek_BTDownload");
  }
}

// A folder where the game list cannot be written: the system's own text.
TEST_F(DownloadStartTest, AFileErrorShowsTheSystemsText) {
  const fs::path folder = root / "Drowmere";
  // A non-empty directory sits where the game list is written, so the write fails with an error
  // from the operating system.
  fs::create_directories(folder / "torrent.xml" / "in the way");

  ASSERT_TRUE(StartAndWait(folder));

  ASSERT_EQ(MessageTexts().size(), 1u);
  const std::u16string text = MessageTexts()[0];
  EXPECT_FALSE(text.empty());
  // The text must differ from each fixed text, which shows that it came from the system's own
  // description of the error.
  for (const char16_t* fixed : {kNoTorrent, u"网络连接被中断", u"下载失败,请检查网络连接是否正常"})
    EXPECT_NE(text, fixed);
  EXPECT_TRUE(OnFolderScreen());
}

}  // namespace
}  // namespace downloadtest
