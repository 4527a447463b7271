/*
 * A set of demo HTTP responses for the program: a game list whose entry for its own title points
 * at a metainfo file from a swarm directory, that metainfo's bytes, and an ad list. The served
 * paths are taken from the program's fixed URLs, so its requests reach these handlers.
 */
#include "DemoGameServers.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/ServerUrls.h"

namespace {

// The path part of one of the program's fixed URLs ("http://host/path").
std::string PathOf(const char16_t* url) {
  const std::u16string text(url);
  // The host begins after "//" and the path at the next '/'; the URL must have a path.
  const std::size_t hostStart = text.find(u"//") + 2;
  const std::u16string path = text.substr(text.find(u'/', hostStart));
  // Each UTF-16 unit is narrowed to one char.
  return std::string(path.begin(), path.end());  // the fixed URLs are ASCII
}

// The scheme and host of one of the program's fixed URLs.
std::string OriginOf(const char16_t* url) {
  const std::u16string text(url);
  // Everything before the first '/' after the host's start.
  const std::u16string origin = text.substr(0, text.find(u'/', text.find(u"//") + 2));
  return std::string(origin.begin(), origin.end());
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Throws when the stream is in a failed state other than end of file, as after a failed open.
  if (!in && !in.eof()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

testsupport::HttpResponse Xml(std::string body) {
  testsupport::HttpResponse response;
  response.body = std::move(body);
  response.headers.emplace_back("Content-Type", "text/xml; charset=utf-8");
  return response;
}

constexpr std::string_view kAdListXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<adlist><ad><list text=\"Drowmere 演示服务器\" url=\"http://ad.drowmere.net/demo\"/></ad></adlist>\n";

}  // namespace

DemoGameServers::DemoGameServers(const std::filesystem::path& dir, SwarmOptions options)
    : swarm_(dir, std::move(options)) {
  // The metainfo URL shares the game list's origin, so the program fetches it from this same
  // server.
  http_.Serve(PathOf(app::kGameListUrl), Xml(GameListXml(MetainfoUrl())));
  testsupport::HttpResponse metainfo;
  // The metainfo body is the exact bytes of the swarm's torrent file.
  metainfo.body = ReadWholeFile(swarm_.TorrentPath());
  metainfo.headers.emplace_back("Content-Type", "application/x-bittorrent");
  http_.Serve(std::string(kMetainfoPath), std::move(metainfo));
  http_.Serve(PathOf(app::kAdListUrl), Xml(std::string(kAdListXml)));
}

std::string DemoGameServers::MetainfoUrl() { return OriginOf(app::kGameListUrl) + std::string(kMetainfoPath); }

std::string DemoGameServers::GameListXml(std::string_view metainfoUrl) {
  // Another game first, so that the program has to pick its own by title.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<torrents>\n"
         "  <game>\n"
         "    <list gametype=\"Drowmere Classic\" url=\"http://dl.drowmere.net/download/classic.torrent\"/>\n"
         "    <list gametype=\"" + std::string(kGameTitle) + "\" url=\"" + std::string(metainfoUrl) + "\"/>\n"
         "  </game>\n"
         "</torrents>\n";
}
