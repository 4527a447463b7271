#include "platform/net/HttpDownload.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "app/ServerUrls.h"
#include "platform/net/InternetError.h"
#include "platform/text/LastError.h"
#include "platform/text/Utf.h"
#include "tests/support/fs/ScratchFolder.h"
#include "tests/support/http/HangingPort.h"
#include "tests/support/http/RefusingPort.h"
#include "tests/support/http/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;
namespace ie = platform::internet_error;
using testsupport::HttpFault;
using testsupport::HttpResponse;

constexpr char kGameListPath[] = "/download/torrent.xml";
constexpr char kPreviousContents[] = "left by an earlier run, longer than most bodies here";

// Bytes of every value, CR, LF and NUL included, over several read blocks.
std::string BinaryBody(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return body;
}

HttpResponse Answer(int status, std::string body, HttpFault fault = HttpFault::None) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.fault = fault;
  return response;
}

// A redirect whose own body must not reach the file.
HttpResponse MovedTo(std::string location) {
  HttpResponse response = HttpResponse::Redirect(302, std::move(location));
  response.body = "<html>moved</html>";
  return response;
}

HttpResponse CutOff(std::string body, std::size_t after) {
  HttpResponse response = Answer(200, std::move(body), HttpFault::CloseMidBody);
  response.cutAfter = after;
  return response;
}

// The stall limit of the cases about stalls. The others wait far longer, so
// that a server thread held up by a loaded machine is never taken for a
// stall.
constexpr std::chrono::seconds kStallLimit{1};
constexpr std::chrono::seconds kPatientStallLimit{120};

// A body sent a byte at a time, a twentieth of the stall limit apart, so
// that a server thread held up by a loaded machine still keeps it moving;
// 60 bytes, so that it takes about three stall limits in all, and a limit
// on the whole transfer, or a stall check that fires on a slow but moving
// transfer, ends it.
HttpResponse Slowly() {
  HttpResponse response = Answer(200, BinaryBody(60), HttpFault::Slow);
  response.slowChunk = 1;
  response.slowPause = std::chrono::duration_cast<std::chrono::milliseconds>(kStallLimit) / 20;
  return response;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names of the entries in folder.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

enum class Proxy { TestServer, Refusing, Hanging, None };

struct Case {
  const char* name;
  HttpResponse response;               // served for the game list's path
  std::string url = "http://dl.drowmere.net/download/torrent.xml";
  Proxy proxy = Proxy::TestServer;
  std::function<bool(int)> wantsBody{};  // unset: save any body
  bool intoMissingFolder = false;
  bool targetIsFolder = false;
  // Expected outcome; a saved file holds the response's body.
  std::uint32_t error = 0;
  int status = 0;
  bool saved = false;
  std::size_t requests = 1;
  std::chrono::seconds stallLimit = kPatientStallLimit;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

const std::string kBody = BinaryBody(10'000);

const Case kCases[] = {
    // The whole body, byte for byte, over many read blocks.
    {.name = "ok_several_blocks", .response = Answer(200, kBody), .status = 200, .saved = true},
    // An empty body still replaces the file with an empty one.
    {.name = "empty_body", .response = Answer(200, ""), .status = 200, .saved = true},
    // Error pages are saved too; the caller sees the status.
    {.name = "not_found_saved", .response = Answer(404, "<html>gone</html>"), .status = 404, .saved = true},
    {.name = "server_error_page", .response = Answer(500, "<html>oops</html>"), .status = 500, .saved = true},
    // A caller that does not want a 404 body: no file, the old one stays.
    {.name = "not_found_declined",
     .response = Answer(404, "<html>gone</html>"),
     .wantsBody = [](int status) { return status != 404; },
     .status = 404},
    // A redirect on the same host is followed through the proxy.
    {.name = "redirect",
     .response = MovedTo("http://dl.drowmere.net/files/moved.xml"),
     .status = 200,
     .saved = true,
     .requests = 2},
    // Redirects that cannot be followed.
    {.name = "redirect_loop",
     .response = HttpResponse::Redirect(301, "http://dl.drowmere.net/download/torrent.xml"),
     .error = ie::kRedirectFailed,
     .status = 301,
     .requests = 11},
    {.name = "redirect_to_ftp",
     .response = HttpResponse::Redirect(302, "ftp://dl.drowmere.net/torrent.xml"),
     .error = ie::kRedirectFailed,
     .status = 302},
    // The proxy is down.
    {.name = "connection_refused", .response = Answer(200, kBody), .proxy = Proxy::Refusing,
     .error = ie::kCannotConnect, .requests = 0},
    // The proxy takes no connection: the connect time-out ends the wait.
    {.name = "connect_timeout", .response = Answer(200, kBody), .proxy = Proxy::Hanging, .error = ie::kTimeout,
     .requests = 0},
    // No proxy, and a name that no resolver knows.
    {.name = "host_not_resolved", .response = Answer(200, kBody), .url = "http://dl.drowmere.invalid/torrent.xml",
     .proxy = Proxy::None, .error = ie::kNameNotResolved, .requests = 0},
    // The request is read and never answered: the stall limit ends it.
    {.name = "never_answers", .response = Answer(200, kBody, HttpFault::NeverAnswer), .error = ie::kTimeout,
     .stallLimit = kStallLimit},
    // Half the announced body, then the connection closes: a failure, not a short file.
    {.name = "cut_mid_body", .response = CutOff(kBody, 5'000), .error = ie::kConnectionAborted, .status = 200},
    {.name = "reset", .response = Answer(200, kBody, HttpFault::Reset), .error = ie::kConnectionAborted},
    // Slow but moving is not a stall.
    {.name = "slow_but_moving", .response = Slowly(), .status = 200, .saved = true, .stallLimit = kStallLimit},
    // URLs refused before anything is sent.
    {.name = "unsupported_scheme", .response = Answer(200, kBody), .url = "ftp://dl.drowmere.net/torrent.xml",
     .error = ie::kInvalidUrl, .requests = 0},
    {.name = "malformed_url", .response = Answer(200, kBody), .url = "http//dl.drowmere.net", .error = ie::kInvalidUrl,
     .requests = 0},
    // Local files that cannot be created or put in place: path not found, access denied.
    {.name = "folder_missing", .response = Answer(200, kBody), .intoMissingFolder = true,
     .error = platform::kErrorPathNotFound, .requests = 0},
    {.name = "target_is_folder", .response = Answer(200, kBody), .targetIsFolder = true,
     .error = platform::kErrorAccessDenied, .status = 200},
};

class DownloadToFileTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    ::unsetenv("https_proxy");
    ::unsetenv("all_proxy");
    ::unsetenv("ALL_PROXY");
  }
  void UseProxy(Proxy proxy) {
    if (proxy == Proxy::None) {
      ::unsetenv("http_proxy");
    } else {
      const std::string url = proxy == Proxy::TestServer ? server_.ProxyUrl()
                              : proxy == Proxy::Refusing ? refusing_.Url()
                                                         : hanging_.emplace().Url();
      ::setenv("http_proxy", url.c_str(), 1);
    }
  }

  testsupport::TestHttpServer server_;
  testsupport::RefusingPort refusing_;
  std::optional<testsupport::HangingPort> hanging_;
  testsupport::ScratchFolder folder_{"platform_net"};
};

TEST_P(DownloadToFileTest, Fetch) {
  const Case& c = GetParam();
  server_.Serve("dl.drowmere.net", kGameListPath, c.response);
  server_.Serve("dl.drowmere.net", "/files/moved.xml", Answer(200, kBody));
  UseProxy(c.proxy);

  const fs::path target = c.intoMissingFolder ? folder_.Path() / "missing" / "torrent.xml" : folder_.Path() / "torrent.xml";
  if (c.targetIsFolder) {
    fs::create_directory(target);
  } else if (!c.intoMissingFolder) {
    std::ofstream(target, std::ios::binary) << kPreviousContents;
  }

  platform::HttpDownloadRequest request{
      .url = platform::Utf8ToUtf16(c.url),
      .localPath = platform::Utf8ToUtf16(target.string()),
      .userAgent = app::kGameListUserAgent,
      .wantsBody = c.wantsBody,
  };
  request.timeouts.connect = std::chrono::seconds(1);
  request.timeouts.stall = c.stallLimit;
  const auto result = platform::DownloadToFile(request);

  EXPECT_EQ(result.error, c.error);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.saved, c.saved);
  EXPECT_EQ(server_.RequestCount(), c.requests);
  if (c.error != 0) {
    EXPECT_EQ(platform::LastError(), c.error) << "a failure is also the thread's last error";
  }
  if (c.saved) {
    const std::string expected = c.response.status == 302 ? kBody : c.response.body;
    EXPECT_EQ(ReadFile(target), expected);
  } else if (!c.intoMissingFolder && !c.targetIsFolder) {
    EXPECT_EQ(ReadFile(target), kPreviousContents) << "a failed or declined transfer keeps the old file";
  }
  // Nothing but the target is left behind: no temporary file.
  const auto names = Names(folder_.Path());
  EXPECT_LE(names.size(), 1u);
  if (!names.empty()) {
    EXPECT_EQ(names.front(), c.intoMissingFolder ? "missing" : "torrent.xml");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DownloadToFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the server sees: a GET through the proxy with the caller's user agent,
// and nothing that would let a cache answer or change the body's bytes.
TEST_F(DownloadToFileTest, SendsUserAgentAndNoCacheOrEncodingHeaders) {
  server_.Serve("ad.drowmere.net", "/autopathproxy/nerra_ad.xml", Answer(200, "<ad/>"));
  UseProxy(Proxy::TestServer);
  const auto result = platform::DownloadToFile({
      .url = app::kAdListUrl,
      .localPath = platform::Utf8ToUtf16((folder_.Path() / "add.xml").string()),
      .userAgent = app::kAdListUserAgent,
  });
  ASSERT_EQ(result.error, 0u);
  ASSERT_EQ(server_.RequestCount(), 1u);
  const auto request = server_.Requests().front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_TRUE(request.viaProxy);
  EXPECT_EQ(request.host, "ad.drowmere.net");
  EXPECT_EQ(request.path, "/autopathproxy/nerra_ad.xml");
  EXPECT_EQ(request.Header("User-Agent"), "DownlaodAdd");
  for (const char* header : {"If-Modified-Since", "If-None-Match", "If-Range", "Range", "Cache-Control", "Pragma",
                             "Accept-Encoding"}) {
    EXPECT_EQ(request.Header(header), std::nullopt) << header;
  }
}

}  // namespace
