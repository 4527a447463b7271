// The end-tag match of the parser's open elements, index on, against the
// plain rule: a scan from the top of the stack comparing the end tag with a
// copy of each open name by TokenEquals. Generated documents open names full
// of '=', '[' and ']', non-ASCII and mixed-case units, and close them with end
// tags cut from open names at every kind of point (at a '=', '[' or ']', inside
// a run of them, mid-word, whole, a unit too long), with and without
// XDF_IGNORE_CASE.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "xml/CXmlDocument.h"
#include "xml/XmlElementTable.h"
#include "xml/XmlOpenElements.h"
#include "xml/XmlToken.h"
#include "xml/XmlTokenCursor.h"
#include "XmlTestSupport.h"

namespace {

// Runs the tokenizer over text and keeps the open elements twice: in an
// XmlOpenElements and as copied names. Every end tag must find the same depth.
class MatchComparison {
 public:
  explicit MatchComparison(std::uint32_t flags) : flags_(flags), open_(table_, (flags & XDF_IGNORE_CASE) != 0) {}

  ::testing::AssertionResult Run(const std::u16string& text) {
    XmlTokenCursor cursor(text.c_str(), 0, flags_);
    cursor.textLength = static_cast<int>(text.size());
    XmlToken token;
    for (int kind; (kind = cursor.NextNode(token)) != XTK_END;) {
      if (kind == XTK_START_TAG && !(token.tokenFlags & XTF_EMPTY_ELEMENT)) {
        Open(token.start, cursor);
      } else if (kind == XTK_END_TAG) {
        const int indexed = open_.FindMatch(cursor);
        const int scanned = ScanFromTop(cursor);
        if (indexed != scanned) {
          return ::testing::AssertionFailure() << "end tag \"" << xmltest::U8(cursor.TokenText()) << "\" at "
                                               << token.start << ": index gives depth " << indexed
                                               << ", the scan " << scanned << " of " << names_.size();
        }
        if (scanned != 0) {
          if (scanned != static_cast<int>(names_.size())) ++belowTop;
          CloseTo(scanned - 1);
        }
      }
    }
    CloseTo(0);
    return ::testing::AssertionSuccess();
  }

  int belowTop = 0;  // matches that were not the top entry (the index answered them)

 private:
  void Open(int start, const XmlTokenCursor& cursor) {
    const int element = static_cast<int>(names_.size()) + 1;
    while (table_.size() <= element) table_.Grow(element + 1);
    table_[element].start = start;
    open_.Push(element);
    names_.push_back(cursor.TokenText());
  }
  void CloseTo(int depth) {
    while (static_cast<int>(names_.size()) > depth) {
      open_.Pop();
      names_.pop_back();
    }
  }
  int ScanFromTop(const XmlTokenCursor& cursor) const {
    if (cursor.TokenLength() <= 0) return 0;
    for (int d = static_cast<int>(names_.size()); d >= 1; --d) {
      if (cursor.TokenEquals(names_[static_cast<size_t>(d - 1)].c_str())) return d;
    }
    return 0;
  }

  std::uint32_t flags_;
  XmlElementTable table_;
  XmlOpenElements open_;
  std::vector<std::u16string> names_;
};

// Documents whose end tags are cut from the names still open.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(unsigned seed) : random_(seed) {}

  std::u16string Next() {
    std::u16string text;
    std::vector<std::u16string> open;
    const int tokens = Pick(400) + 1;
    for (int i = 0; i < tokens; ++i) {
      const int what = Pick(10);
      if (what < 4 || open.empty()) {
        open.push_back(Name());
        text += u"<" + open.back() + Tail() + u">";
      } else if (what < 8) {
        // An end tag cut from an open name, mostly near the top.
        const size_t depth = open.size() - 1 - std::min<size_t>(open.size() - 1, Pick(3) == 0 ? Pick(40) : Pick(3));
        text += u"</" + Cut(open[depth]) + u">";
        if (Pick(2) == 0) open.resize(depth);  // the model's guess only shapes what follows
      } else if (what == 8) {
        text += u"<" + Name() + u"/>";
      } else {
        text += Pick(2) ? u"x " : u"</" + Name() + u">";
      }
    }
    return text;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::u16string Name() {
    static const std::u16string kStarts[] = {u"a", u"A", u"b", u"é", u"É", u"中", u"_"};
    static const std::u16string kParts[] = {u"=", u"[", u"]", u"[[", u"==", u"][", u"a", u"A", u"b", u"z", u"é", u"中", u"1"};
    std::u16string name = kStarts[Pick(7)];
    const int parts = Pick(4) == 0 ? Pick(30) : Pick(4);
    for (int i = 0; i < parts; ++i) name += kParts[Pick(13)];
    return name;
  }
  std::u16string Tail() {
    switch (Pick(4)) {
      case 0: return u" k='v'";
      case 1: return u" k=[x]";
      default: return u"";
    }
  }
  // The name cut at any point, or with a unit more; ASCII letters flipped
  // now and then so that XDF_IGNORE_CASE matters.
  std::u16string Cut(const std::u16string& name) {
    std::u16string cut = Pick(6) == 0 ? name + u"=" : name.substr(0, static_cast<size_t>(Pick(static_cast<int>(name.size())) + 1));
    for (char16_t& c : cut) {
      if (Pick(8) != 0) continue;
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      else if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return cut;
  }

  std::mt19937 random_;
};

TEST(OpenElements, IndexFindsWhatTheScanFromTheTopFinds) {
  struct Case {
    const char* name;
    std::uint32_t flags;
  } cases[] = {
      {"names compared exactly", 0},
      // Folding stops after the first unit above U+007F (CompareNames).
      {"ASCII case ignored", XDF_IGNORE_CASE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentGenerator documents(20261214);
    int belowTop = 0;
    for (int round = 0; round < 1500; ++round) {
      MatchComparison comparison(c.flags);
      ASSERT_TRUE(comparison.Run(documents.Next())) << "round " << round;
      belowTop += comparison.belowTop;
    }
    EXPECT_GT(belowTop, 10000);  // the index, not only the top entry, was asked
  }
}

TEST(OpenElements, HandWrittenShapes) {
  struct Case {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"a name that is a prefix of the one above it", u"<a[><a[[><a[[[></a[></a></a[[>"},
      {"one name cut at each '[' of a run", u"<a[[[[[[x><b></a[[[></a[><a[[[[[[x></a[[[[[[>"},
      {"a cut inside a word matches nothing", u"<ab[c><d></a></ab[><x></ab></ab[c>"},
      {"names that part inside an edge", u"<abc=d><abx><ab=><abc></ab></abc=></abc></ab=></abx>"},
      {"a split edge is joined again and split elsewhere", u"<abcd><abxy></ab><abc><ab></abc></abcd><abq></ab>"},
      {"the same name many times", u"<a><a><a><b></a><a></a></a></a></a>"},
      {"case and non-ASCII", u"<éa><Éa[b><aé><Aé></aé></éA></éa></Éa[></AÉ>"},
  };
  for (const Case& c : cases) {
    for (std::uint32_t flags : {0u, static_cast<std::uint32_t>(XDF_IGNORE_CASE)}) {
      SCOPED_TRACE(std::string(c.name) + (flags ? ", ignoring case" : ""));
      MatchComparison comparison(flags);
      EXPECT_TRUE(comparison.Run(c.text));
    }
  }
}

// The parse of every prefix of generated documents (cut at many points,
// inside names and tags too) keeps an index that fits its text.
TEST(OpenElements, ParsesCutAtManyPointsStayConsistent) {
  DocumentGenerator documents(7);
  for (int round = 0; round < 60; ++round) {
    const std::u16string text = documents.Next();
    for (size_t cut = 1; cut <= text.size(); cut += 1 + text.size() / 40) {
      CXmlDocument doc(text.substr(0, cut).c_str());
      ASSERT_TRUE(xmltest::IndexIsConsistent(doc)) << "round " << round << ", cut " << cut;
    }
  }
}

}  // namespace
