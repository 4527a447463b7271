// The advertisement at the bottom of the main dialog, fetched from a local
// HTTP server: what is shown for each answer, that no copy of the list is
// left anywhere, and that a server that never answers does not hold the
// window back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Ctavek_BTDownloadDlg.h"
#include "platform/text/Utf.h"
#include "platform/win/Application.h"
#include "tests/support/http/TestHttpServer.h"
#include "tests/support/qt/EventPump.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::win;
using testsupport::HttpFault;
using testsupport::HttpResponse;
using testsupport::PumpFor;
using testsupport::PumpUntil;

constexpr char kPath[] = "/autopathproxy/nerra_ad.xml";

// The fetch's temporary files go to a folder of the test's own, so that
// what is left behind can be seen; the current folder is another one.
class AdvertisementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ad-test-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directory(root / "tmp");
    fs::create_directory(root / "cwd");
    oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    oldCwd = fs::current_path();
    fs::current_path(root / "cwd");
  }
  void TearDown() override {
    fs::current_path(oldCwd);
    if (oldTmp.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", oldTmp.c_str(), 1);
    fs::remove_all(root);
  }
  bool NothingLeft() const { return fs::is_empty(root / "tmp") && fs::is_empty(root / "cwd"); }
  std::u16string Url() const { return platform::Utf8ToUtf16(server->Url(kPath)); }

  // A dialog that fetches from the test server, as the main window.
  std::unique_ptr<Ctavek_BTDownloadDlg> MakeDialog() {
    auto dialog = std::make_unique<Ctavek_BTDownloadDlg>(nullptr);
    dialog->adListUrl = Url();
    app.SetMainWindow(dialog.get());
    return dialog;
  }
  // Serves the UI thread until the fetch thread has ended and its message
  // has been handled. The bound only keeps a stuck fetch from hanging the run.
  static void WaitForFetch() {
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }, std::chrono::minutes(2)));
    PumpFor(std::chrono::milliseconds(20));  // the message the thread posted last
  }

  int argc = 0;
  Application app{argc, nullptr};
  std::unique_ptr<testsupport::TestHttpServer> server = std::make_unique<testsupport::TestHttpServer>();
  fs::path root;
  fs::path oldCwd;
  std::string oldTmp;
};

HttpResponse Answer(int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

std::string List(const std::string& attributes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><ad><list " + attributes + "/></ad></root>";
}

struct AdCase {
  const char* name;
  HttpResponse response;
  bool read;                // FetchAdList's result
  std::u16string text;      // shown text; empty: nothing shown
  std::u16string link;
};

TEST_F(AdvertisementTest, WhatIsShownForEachAnswer) {
  const AdCase cases[] = {
      {"a good list", Answer(200, List("text=\"新服开启\" url=\"http://www.drowmere.net/news\"")), true, u"新服开启",
       u"http://www.drowmere.net/news"},
      {"not found", Answer(404, List("text=\"t\" url=\"http://a.example/\"")), false, u"", u""},
      {"an error page", Answer(500, "<html><body>Internal error</body></html>"), false, u"", u""},
      // The entry is taken, but with no URL there is no advertisement.
      {"list without url", Answer(200, List("text=\"新服开启\"")), true, u"", u""},
      {"a script link", Answer(200, List("text=\"点击\" url=\"javascript:alert(1)\"")), true, u"", u""},
      {"no ad element", Answer(200, "<root><list text=\"t\" url=\"http://a.example/\"/></root>"), false, u"", u""},
  };
  for (const AdCase& c : cases) {
    SCOPED_TRACE(c.name);
    server->Serve(kPath, c.response);
    // The fetch itself.
    {
      Ctavek_BTDownloadDlg reader(nullptr);
      EXPECT_EQ(reader.FetchAdList(Url().c_str()), c.read);
      EXPECT_TRUE(NothingLeft());
    }
    // And what the window shows once the list has been read.
    auto dialog = MakeDialog();
    ASSERT_TRUE(dialog->Create(nullptr));
    dialog->ShowWindow(ShowCommand::Show);
    WaitForFetch();
    const bool shown = !c.text.empty();
    EXPECT_EQ(dialog->adTextStatic.IsWindowVisible(), shown);
    EXPECT_EQ(dialog->adLink.IsWindowVisible(), shown);
    EXPECT_TRUE(NothingLeft());
    if (!shown) continue;
    EXPECT_EQ(dialog->adTextStatic.GetWindowText(), c.text);
    EXPECT_EQ(dialog->adLink.GetWindowText(), c.link);
    EXPECT_EQ(dialog->adLink.GetTargetUrl(), c.link);
    // The link follows the text directly, both from (300, 580).
    const Rect text = dialog->ScreenToClient(dialog->adTextStatic.GetWindowRect());
    const Rect link = dialog->ScreenToClient(dialog->adLink.GetWindowRect());
    EXPECT_EQ(text.x, 300);
    EXPECT_EQ(text.y, 580);
    EXPECT_EQ(text.width, dialog->MeasureText(c.text, dialog->GetFont()).width);
    EXPECT_EQ(link.x, text.x + text.width);
    EXPECT_EQ(link.y, text.y);
  }
  // Every fetch named itself as the program does.
  for (const auto& request : server->Requests()) EXPECT_EQ(request.Header("User-Agent"), "DownlaodAdd");
}

TEST_F(AdvertisementTest, AServerThatNeverAnswersDoesNotHoldTheWindowBack) {
  HttpResponse hanging;
  hanging.fault = HttpFault::NeverAnswer;
  server->Serve(kPath, hanging);
  auto dialog = MakeDialog();
  ASSERT_TRUE(dialog->Create(nullptr));
  dialog->ShowWindow(ShowCommand::Show);
  // The window is up and usable while the fetch still waits.
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_GT(Application::RunningWorkers(), 0);
  dialog->OnDownloadNow();
  EXPECT_TRUE(dialog->folderEdit.IsWindowVisible());
  ASSERT_TRUE(server->WaitForRequests(1, std::chrono::seconds(60)));
  dialog.reset();  // the answer, when it comes, finds no window
  server.reset();  // ends the hanging connection
  WaitForFetch();
  EXPECT_TRUE(NothingLeft());
}

}  // namespace
