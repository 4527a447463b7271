// Loads generated documents of about 50 MB with the XML document, pugixml and
// libxml2, cold (the file's pages evicted first) and warm (best of several
// runs), and walks the game lists the way the downloader does. Every loader
// is timed in a fresh child process.
//
// Usage: xml_bench [MEGABYTES] [FOLDER]   (defaults: 50, a folder under /tmp)
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"
#include "xml/CXmlDocument.h"
#include "xml/XmlFileStream.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWarmRuns = 5;

// ---- Generated documents ---------------------------------------------------

std::string GameListEntry(long i) {
  return "  <list gametype=\"幻想江湖第" + std::to_string(i) + "服\" url=\"http://dl.drowmere.net/games/" +
         std::to_string(i) + "/tavek.torrent\" size=\"" + std::to_string(1000000 + i) + "\"/>\n";
}

std::string GameList(size_t bytes) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n <game>\n";
  for (long i = 0; text.size() < bytes; ++i) text += GameListEntry(i);
  return text + " </game>\n</root>\n";
}

std::string ElementDense(size_t bytes) {
  std::string text = "<?xml version=\"1.0\"?>\n<root>";
  for (long i = 0; text.size() < bytes; ++i) {
    text += "<a id=\"" + std::to_string(i) + "\"><b/><c k=\"v\">x</c><d><e/><f/></d></a>";
  }
  return text + "</root>\n";
}

std::string TextHeavy(size_t bytes) {
  const std::string sentence =
      "Drowmere 下载器把游戏文件分块下载，校验每一块的哈希值，然后写入磁盘；"
      "the quick brown fox jumps over the lazy dog &amp; keeps running. ";
  std::string text = "<?xml version=\"1.0\"?>\n<doc>\n";
  while (text.size() < bytes) {
    text += "<p>";
    for (int i = 0; i < 40; ++i) text += sentence;
    text += "</p>\n";
  }
  return text + "</doc>\n";
}

std::string Utf16LeWithMark(const std::string& utf8) {
  const std::u16string units = platform::Utf8ToUtf16(utf8);
  std::string bytes = "\xFF\xFE";
  bytes.resize(2 + units.size() * 2);
  for (size_t i = 0; i < units.size(); ++i) {
    bytes[2 + 2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes[3 + 2 * i] = static_cast<char>(units[i] >> 8);
  }
  return bytes;
}

std::string Gbk(const std::string& utf8) {
  std::string text = utf8;
  const std::string from = "encoding=\"UTF-8\"";
  text.replace(text.find(from), from.size(), "encoding=\"gb2312\"");
  const std::u16string units = platform::Utf8ToUtf16(text);
  const int n = platform::Utf16ToMultiByte(936, units.data(), static_cast<int>(units.size()), nullptr, 0, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  platform::Utf16ToMultiByte(936, units.data(), static_cast<int>(units.size()), bytes.data(), n, nullptr);
  return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---- The three loaders -----------------------------------------------------

struct Outcome {
  double loadSeconds = 0;
  double walkSeconds = 0;
  bool loaded = false;
  long entries = 0;  // game-list entries walked (0 for other shapes)
  size_t checksum = 0;
};

// The downloader's walk: game, then each list entry's gametype.
long WalkOurs(CXmlDocument& doc, size_t& checksum) {
  long entries = 0;
  doc.SetPosition(0, 0, 0);
  if (!doc.FindChildElement(u"game") || !doc.EnterElement()) return 0;
  while (doc.FindChildElement(u"list")) {
    doc.EnterElement();
    checksum += doc.GetAttribute(u"gametype").size();
    ++entries;
    doc.LeaveElement();
  }
  return entries;
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

Outcome LoadOurs(const fs::path& path, bool walk) {
  const std::u16string name = platform::Utf8ToUtf16(path.string());
  Outcome outcome;
  auto start = Clock::now();
  CXmlDocument doc;
  outcome.loaded = doc.LoadFile(name.c_str());
  outcome.loadSeconds = Since(start);
  outcome.checksum = doc.DocumentText().size();
  start = Clock::now();
  if (walk) outcome.entries = WalkOurs(doc, outcome.checksum);
  outcome.walkSeconds = Since(start);
  return outcome;
}

// The file part of LoadFile alone: reading and decoding into UTF-16.
Outcome ReadOurs(const fs::path& path) {
  const std::u16string name = platform::Utf8ToUtf16(path.string());
  Outcome outcome;
  const auto start = Clock::now();
  std::u16string text;
  outcome.loaded = ReadDocumentFile(name.c_str(), &text, nullptr, nullptr, nullptr);
  outcome.loadSeconds = Since(start);
  outcome.checksum = text.size();
  return outcome;
}

Outcome LoadPugi(const fs::path& path, bool walk) {
  Outcome outcome;
  auto start = Clock::now();
  pugi::xml_document doc;
  outcome.loaded = static_cast<bool>(doc.load_file(path.c_str()));
  outcome.loadSeconds = Since(start);
  start = Clock::now();
  if (walk) {
    for (pugi::xml_node list : doc.document_element().child("game").children("list")) {
      outcome.checksum += std::char_traits<char>::length(list.attribute("gametype").value());
      ++outcome.entries;
    }
  }
  outcome.walkSeconds = Since(start);
  return outcome;
}

Outcome LoadLibxml2(const fs::path& path, bool walk) {
  Outcome outcome;
  auto start = Clock::now();
  xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
  outcome.loaded = doc != nullptr;
  outcome.loadSeconds = Since(start);
  start = Clock::now();
  if (doc && walk) {
    xmlNodePtr game = xmlFirstElementChild(xmlDocGetRootElement(doc));
    for (xmlNodePtr list = game ? xmlFirstElementChild(game) : nullptr; list; list = xmlNextElementSibling(list)) {
      xmlChar* value = xmlGetProp(list, reinterpret_cast<const xmlChar*>("gametype"));
      if (value) outcome.checksum += static_cast<size_t>(xmlStrlen(value));
      xmlFree(value);
      ++outcome.entries;
    }
  }
  outcome.walkSeconds = Since(start);
  xmlFreeDoc(doc);
  return outcome;
}

// ---- Timing ----------------------------------------------------------------

void EvictFromPageCache(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// Load and walk times, cold (the file's pages evicted first) and warm (the
// best of kWarmRuns); freeing the document is not timed.
struct Timing {
  double coldLoad = 0;
  double warmLoad = 1e9;
  double warmWalk = 1e9;
  Outcome outcome;
};

Timing MeasureHere(const std::function<Outcome()>& run, const fs::path& path) {
  Timing timing;
  EvictFromPageCache(path);
  timing.outcome = run();
  timing.coldLoad = timing.outcome.loadSeconds;
  for (int i = 0; i < kWarmRuns; ++i) {
    const Outcome warm = run();
    timing.warmLoad = std::min(timing.warmLoad, warm.loadSeconds);
    timing.warmWalk = std::min(timing.warmWalk, warm.walkSeconds);
  }
  return timing;
}

// Each loader is timed in a child process of its own: what one loader leaves
// in the allocator (memory already mapped in and free for reuse) would
// otherwise speed up or slow down the next one. Falls back to this process.
Timing Measure(const std::function<Outcome()>& run, const fs::path& path) {
  static_assert(std::is_trivially_copyable_v<Timing>);
  int fds[2];
  if (::pipe(fds) != 0) return MeasureHere(run, path);
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return MeasureHere(run, path);
  }
  if (child == 0) {
    ::close(fds[0]);
    const Timing timing = MeasureHere(run, path);
    const bool sent = ::write(fds[1], &timing, sizeof timing) == static_cast<ssize_t>(sizeof timing);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  Timing timing;
  const bool received = ::read(fds[0], &timing, sizeof timing) == static_cast<ssize_t>(sizeof timing);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!received) {
    std::fprintf(stderr, "a measuring process failed; measuring here instead\n");
    return MeasureHere(run, path);
  }
  return timing;
}

struct Shape {
  const char* name;
  fs::path path;
  bool gameList;
  bool pugixmlReadsIt;  // pugixml has no GBK decoder
};

void PrintRow(const char* peer, const Timing& t, double megabytes, bool walk) {
  std::printf("  %-8s load %7.1f MB/s cold %7.1f MB/s warm (%6.1f ms)", peer, megabytes / t.coldLoad,
              megabytes / t.warmLoad, t.warmLoad * 1000);
  if (walk) std::printf("   walk %6.1f ms, %ld entries", t.warmWalk * 1000, t.outcome.entries);
  std::printf("%s\n", t.outcome.loaded ? "" : "   (not well-formed or failed)");
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 50;
  const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "drowmere-xml-bench";
  fs::create_directories(folder);
  const size_t bytes = megabytes << 20;

  std::printf("generating documents of about %zu MB in %s\n", megabytes, folder.c_str());
  const std::string gameList = GameList(bytes);
  WriteFile(folder / "gamelist.xml", gameList);
  WriteFile(folder / "dense.xml", ElementDense(bytes));
  WriteFile(folder / "text.xml", TextHeavy(bytes));
  WriteFile(folder / "gamelist-utf16le.xml", Utf16LeWithMark(gameList));
  WriteFile(folder / "gamelist-gbk.xml", Gbk(gameList));

  const Shape shapes[] = {
      {"game list, UTF-8", folder / "gamelist.xml", true, true},
      {"element-dense, UTF-8", folder / "dense.xml", false, true},
      {"text-heavy, UTF-8", folder / "text.xml", false, true},
      {"game list, UTF-16LE", folder / "gamelist-utf16le.xml", true, true},
      {"game list, GBK", folder / "gamelist-gbk.xml", true, false},
  };
  xmlInitParser();
  for (const Shape& shape : shapes) {
    const double size = static_cast<double>(fs::file_size(shape.path)) / (1 << 20);
    std::printf("\n%s (%.1f MB)\n", shape.name, size);
    const Timing ours = Measure([&] { return LoadOurs(shape.path, shape.gameList); }, shape.path);
    PrintRow("ours", ours, size, shape.gameList);
    const Timing read = Measure([&] { return ReadOurs(shape.path); }, shape.path);
    std::printf("  of which reading and decoding the file: %.1f ms warm\n", read.warmLoad * 1000);
    const Timing lx = Measure([&] { return LoadLibxml2(shape.path, shape.gameList); }, shape.path);
    PrintRow("libxml2", lx, size, shape.gameList);
    std::printf("  load throughput, ours / libxml2: %.2fx warm, %.2fx cold\n", lx.warmLoad / ours.warmLoad,
                lx.coldLoad / ours.coldLoad);
    if (shape.pugixmlReadsIt) {
      const Timing pg = Measure([&] { return LoadPugi(shape.path, shape.gameList); }, shape.path);
      PrintRow("pugixml", pg, size, shape.gameList);
      std::printf("  load time, ours / pugixml: %.2fx warm, %.2fx cold\n", ours.warmLoad / pg.warmLoad,
                  ours.coldLoad / pg.coldLoad);
    } else {
      std::printf("  pugixml: no GBK decoder, not compared\n");
    }
  }
  xmlCleanupParser();
  return 0;
}
