// Loads generated documents of about 50 MB with the XML document, pugixml and
// libxml2, cold (the file's pages evicted first) and warm (best of several
// runs), and walks the game lists the way the downloader does. Every loader
// is timed in a fresh child process.
//
// Then the hostile table: inputs of 4 MiB built to cost a parser time or
// memory (giant tag names full of '[' or '=' with an end tag that closes
// nothing, floods of unclosed elements and of lone end tags, one tag with
// 400,000 attributes, open elements that all go into the end-tag index, a
// giant tag in UTF-16 and in GBK files), each loaded with LoadFile in a
// freshly started process whose peak resident memory the kernel reports;
// medians of several runs.
//
// Usage: xml_bench [MEGABYTES] [FOLDER] [--hostile-only | --normal-only] [--hostile-mib N]
//        (defaults: 50, a folder under /tmp, both tables, 4)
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
#include <cstring>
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

// The UTF-8 text in the GBK code page.
std::string ToGbk(const std::string& utf8) {
  const std::u16string units = platform::Utf8ToUtf16(utf8);
  const int n = platform::Utf16ToMultiByte(936, units.data(), static_cast<int>(units.size()), nullptr, 0, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  platform::Utf16ToMultiByte(936, units.data(), static_cast<int>(units.size()), bytes.data(), n, nullptr);
  return bytes;
}

std::string Gbk(const std::string& utf8) {
  std::string text = utf8;
  const std::string from = "encoding=\"UTF-8\"";
  text.replace(text.find(from), from.size(), "encoding=\"gb2312\"");
  return ToGbk(text);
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

// ---- Hostile inputs --------------------------------------------------------

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() + unit.size() <= bytes) text += unit;
  return text;
}

// '<a', a name of the filler up to the size, '>', and an end tag closing nothing.
std::string GiantTag(size_t bytes, char filler) {
  return "<a" + std::string(bytes - 8, filler) + "></b>";
}

std::string ManyAttributes(size_t bytes, int count) {
  const size_t each = bytes / static_cast<size_t>(count);
  const std::string attribute = " k=\"" + std::string(each > 5 ? each - 5 : 1, 'v') + "\"";
  std::string text = "<a";
  text.reserve(bytes + 16);
  for (int i = 0; i < count; ++i) text += attribute;
  if (text.size() + 5 < bytes) text.insert(6, bytes - 5 - text.size(), 'v');  // into the first value
  return text + "></a>";
}

// A giant tag whose name mixes Chinese characters with '[', and an end tag
// closing nothing, as UTF-8 text of about `units` UTF-16 units.
std::string GiantChineseTag(size_t units) {
  std::string text = "<游戏";
  for (size_t n = 3; n + 6 < units; n += 2) text += "[列";
  return text + "></b>";
}

// Unclosed elements with distinct names, then an end tag that closes none:
// the end-tag index holds every name.
std::string DistinctUnclosedNames(size_t bytes) {
  std::string text;
  for (long i = 0; text.size() + 16 < bytes; ++i) text += "<n" + std::to_string(i * 7919 % 1000003) + ">";
  return text + "</b>";
}

// Two names growing by one '[' at a time, opened in turn, then an end tag that
// closes none: the index holds two long chains of names.
std::string GrowingBracketNames(size_t bytes) {
  std::string text;
  for (size_t k = 1; text.size() + 2 * k + 16 < bytes; ++k) {
    text += "<a" + std::string(k, '[') + "><b" + std::string(k, '[') + ">";
  }
  return text + "</c>";
}

std::string GbkWithDeclaration(const std::string& utf8) {
  return ToGbk("<?xml version=\"1.0\" encoding=\"gb2312\"?>" + utf8);
}

struct HostileInput {
  const char* name;
  std::string file;
  std::string bytes;
};

std::vector<HostileInput> HostileInputs(size_t bytes) {
  std::vector<HostileInput> inputs;
  inputs.push_back({"giant tag name of '[', end tag closing nothing", "giant-brackets.xml", GiantTag(bytes, '[')});
  inputs.push_back({"giant tag name of '=', end tag closing nothing", "giant-equals.xml", GiantTag(bytes, '=')});
  inputs.push_back({"unclosed-element flood (<a> repeated)", "unclosed-flood.xml", Repeat("<a>", bytes)});
  inputs.push_back({"unclosed-element flood, then an end tag closing nothing", "unclosed-flood-end.xml",
                    Repeat("<a>", bytes - 4) + "</b>"});
  inputs.push_back({"for comparison, well-formed: <a/> repeated", "empty-elements.xml", Repeat("<a/>", bytes)});
  inputs.push_back({"lone end tags (</a> repeated)", "lone-end-tags.xml", Repeat("</a>", bytes)});
  inputs.push_back({"400,000 attributes on one tag", "attributes.xml", ManyAttributes(bytes, 400000)});
  inputs.push_back({"index of all open names: distinct unclosed names, end tag closing nothing", "distinct-names.xml",
                    DistinctUnclosedNames(bytes)});
  inputs.push_back({"index of all open names: two names growing by '[', end tag closing nothing", "growing-names.xml",
                    GrowingBracketNames(bytes)});
  inputs.push_back({"giant Chinese/'[' tag name, UTF-16LE", "giant-utf16le.xml", Utf16LeWithMark(GiantChineseTag(bytes / 2))});
  // GBK: two bytes per Chinese character, one per '['.
  inputs.push_back({"giant Chinese/'[' tag name, GBK", "giant-gbk.xml", GbkWithDeclaration(GiantChineseTag(bytes * 2 / 3))});
  return inputs;
}

// One LoadFile in a process started afresh (this program, run with
// --load-once): its load time, and its peak resident set as the kernel
// counted it (VmHWM of the new program; what the forking parent held before
// the exec does not count). False when the process could not be run.
bool LoadInFreshProcess(const fs::path& file, double& seconds, long& peakKiB) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl("/proc/self/exe", "xml_bench", "--load-once", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  char buffer[64] = {};
  const ssize_t got = ::read(fds[0], buffer, sizeof buffer - 1);
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0)
    return false;
  return std::sscanf(buffer, "%lf %ld", &seconds, &peakKiB) == 2;
}

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

int LoadOnce(const char* file) {
  const std::u16string name = platform::Utf8ToUtf16(file);
  const auto start = Clock::now();
  CXmlDocument doc;
  doc.LoadFile(name.c_str());
  const double seconds = Since(start);
  std::printf("%.6f %ld\n", seconds, PeakResidentKiB());
  std::fflush(stdout);
  ::_exit(0);  // the document's memory is not returned: the peak is what it was
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void RunHostileTable(const fs::path& folder, size_t mib) {
  constexpr int kRuns = 5;
  const size_t bytes = mib << 20;
  std::printf("\nhostile inputs, LoadFile in a fresh process, median of %d runs\n\n", kRuns);
  std::printf("| input | size | load time | peak memory | peak ÷ size |\n|---|---|---|---|---|\n");
  WriteFile(folder / "empty.xml", "");
  std::vector<HostileInput> inputs = HostileInputs(bytes);
  inputs.insert(inputs.begin(), {"(an empty file: the process alone)", "empty.xml", ""});
  for (HostileInput& input : inputs) {
    const fs::path path = folder / input.file;
    if (!input.bytes.empty()) WriteFile(path, input.bytes);
    const double size = static_cast<double>(input.bytes.size()) / (1 << 20);
    std::string().swap(input.bytes);
    std::vector<double> times;
    std::vector<long> peaks;
    for (int run = 0; run < kRuns; ++run) {
      double seconds = 0;
      long peak = 0;
      if (!LoadInFreshProcess(path, seconds, peak)) {
        std::fprintf(stderr, "%s: the loading process failed\n", input.name);
        break;
      }
      times.push_back(seconds);
      peaks.push_back(peak);
    }
    if (times.empty()) continue;
    const double peakMiB = static_cast<double>(Median(peaks)) / 1024;
    std::printf("| %s | %.2f MiB | %.3f s | %.1f MiB | %s |\n", input.name, size, Median(times), peakMiB,
                size > 0 ? (std::to_string(static_cast<int>(peakMiB / size + 0.5)) + "×").c_str() : "");
  }
}

void RunNormalTable(const fs::path& folder, size_t megabytes) {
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
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--load-once") == 0) return LoadOnce(argv[2]);
  std::vector<std::string> positional;
  bool normal = true;
  bool hostile = true;
  size_t hostileMib = 4;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hostile-only") == 0) normal = false;
    else if (std::strcmp(argv[i], "--normal-only") == 0) hostile = false;
    else if (std::strcmp(argv[i], "--hostile-mib") == 0 && i + 1 < argc) hostileMib = static_cast<size_t>(std::atol(argv[++i]));
    else positional.push_back(argv[i]);
  }
  const size_t megabytes = positional.size() > 0 ? static_cast<size_t>(std::atol(positional[0].c_str())) : 50;
  const fs::path folder =
      positional.size() > 1 ? fs::path(positional[1]) : fs::temp_directory_path() / "drowmere-xml-bench";
  fs::create_directories(folder);
  if (normal) RunNormalTable(folder, megabytes);
  if (hostile) RunHostileTable(folder, hostileMib);
  return 0;
}
