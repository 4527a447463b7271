// The markup tokenizer: cuts the text into tags, text, comments, CDATA
// sections, processing instructions and document type declarations.
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "xml/XmlCharClass.h"
#include "xml/XmlFileStream.h"
#include "xml/XmlResultMarkup.h"
#include "xml/XmlToken.h"
#include "xml/XmlTokenCursor.h"

namespace {

bool IsNameStart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c > 0x60;
}
bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

// The units of the classes XCC_TAG_STOP and XCC_TEXT_STOP, for block tests.
constexpr char16_t kTagStops[4] = {0, u'<', u'=', u'>'};
constexpr char16_t kTextStops[4] = {0, u'<', u'>', u'>'};

// Where a scanned construct ended.
struct ScanEnd {
  int end = 0;            // offset just after the construct
  bool closed = false;    // it ended with its '>'
  const char16_t* unterminated = nullptr;  // markup kind open at the end of the text
};

class NodeScanner {
 public:
  NodeScanner(XmlTokenCursor& cursor, XmlToken& token)
      : cursor_(cursor), text_(cursor.text), limit_(cursor.textLength > 0 ? cursor.textLength : 0),
        token_(token), errorOffset_(token.start) {}

  int Scan() {
    const int p = token_.start;
    if (At(p) == 0) {
      token_.kind = 0;
      token_.length = 0;
      return XTK_END;
    }
    if (At(p) != u'<') return ScanText(p);
    int kind = XTK_START_TAG;
    ScanEnd e = ScanConstruct(p, false, &kind);
    if (e.unterminated) {
      AppendResultEntry(&token_.errors, u"unterminated_tag_syntax", e.unterminated, XRF_TYPE,
                        token_.start, -1);
      kind = XTK_ERROR;
    }
    return Finish(e.end, kind);
  }

 private:
  // The unit at p; at the end of the text a read-file stream is first asked
  // for more, and the scan goes on in the longer text.
  char16_t At(int p) {
    const char16_t c = text_[p];
    if (c != 0 || cursor_.fileStream == nullptr) return c;
    XmlFileStream& stream = *cursor_.fileStream;
    while (stream.TargetText() != nullptr && stream.ReadNextChunk()) {
      text_ = cursor_.text = stream.TargetText()->c_str();
      if (cursor_.textLength >= 0) limit_ = cursor_.textLength = static_cast<int>(stream.TargetText()->size());
      if (text_[p] != 0) return text_[p];
    }
    return 0;
  }

  int Finish(int end, int kind) {
    cursor_.position = end;
    token_.length = end - token_.start;
    token_.kind = kind;
    return kind;
  }

  // Text ends before '<', after a '>' that follows a non-white character, or at the end.
  int ScanText(int p) {
    bool seenText = false;
    for (;; ++p) {
      if (seenText) p = SkipTo(p, XCC_TEXT_STOP, kTextStops);
      const char16_t c = At(p);
      if (c == 0 || c == u'<') break;
      if (c == u'>' && seenText) {
        ++p;
        break;
      }
      if (!IsXmlSpace(c)) seenText = true;
    }
    return Finish(p, seenText ? XTK_TEXT : XTK_WHITESPACE);
  }

  // The first unit at or after p of one of the classes (which include NUL)
  // or the end of the text; reads on in read-file mode.
  int SkipTo(int p, std::uint8_t stops, const char16_t (&units)[4]) {
    p = FirstOfInBlocks(p, units[0], units[1], units[2], units[3]);
    for (;;) {
      char16_t c;
      while (!HasCharClass(c = text_[p], stops)) ++p;
      if (c != 0 || At(p) == 0) return p;
    }
  }

  // Tests whole blocks of eight units below limit_ for any of a, b, c, d:
  // the first such unit, or where the blocks end (the caller goes on unit by unit).
  int FirstOfInBlocks(int p, char16_t a, char16_t b, char16_t c, char16_t d) const {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    const __m128i vd = _mm_set1_epi16(static_cast<short>(d));
    for (; p + 8 <= limit_; p += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + p));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                       _mm_or_si128(_mm_cmpeq_epi16(v, vc), _mm_cmpeq_epi16(v, vd)));
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
      if (mask != 0) return p + __builtin_ctz(mask) / 2;
    }
#else
    (void)a, (void)b, (void)c, (void)d;
#endif
    return p;
  }

  // The closing quote of a value, or the end of the text.
  int SkipQuoted(int p, char16_t quote) {
    p = FirstOfInBlocks(p, quote, 0, quote, 0);
    for (;;) {
      char16_t c;
      while ((c = text_[p]) != quote && c != 0) ++p;
      if (c != 0 || At(p) == 0) return p;
    }
  }

  // A name runs to white space, '/', '>' or the end; it becomes the cursor's token.
  int ScanName(int p) {
    cursor_.tokenStart = p;
    for (;;) {
      char16_t c;
      while ((c = text_[p]) != 0 && !HasCharClass(c, XCC_TAG_NAME_END)) ++p;
      if (c != 0 || At(p) == 0) break;
    }
    cursor_.tokenEnd = p - 1;
    return p;
  }

  // A construct that ended with its '>', just before end.
  static ScanEnd Closed(int end) {
    ScanEnd e;
    e.end = end;
    e.closed = true;
    return e;
  }

  static ScanEnd Unterminated(int end, const char16_t* what) {
    ScanEnd e;
    e.end = end;
    e.unterminated = what;
    return e;
  }

  // The '<' at p; *kind receives the construct's kind.
  ScanEnd ScanConstruct(int p, bool inDoctype, int* kind) {
    const char16_t c1 = At(p + 1);
    if (c1 == 0) return Unterminated(p + 1, u"tag");
    if (IsNameStart(c1)) {
      *kind = XTK_START_TAG;
      return ScanTag(ScanName(p + 1), false);
    }
    if (c1 == u'/') {
      *kind = XTK_END_TAG;
      return ScanToGreater(ScanName(p + 2), u"end_tag");
    }
    if (c1 == u'?') {
      *kind = XTK_PROCESSING_INSTRUCTION;
      return ScanTerminated(ScanName(p + 2), u"?", u"processing_instruction");
    }
    if (c1 != u'!') return Error(u"first_tag_syntax", p + 1, kind);
    const char16_t c2 = At(p + 2);
    if (c2 == 0) return Unterminated(p + 2, u"tag");
    if (c2 == u'-') {
      const char16_t c3 = At(p + 3);
      if (c3 == 0) return Unterminated(p + 3, u"tag");
      if (c3 != u'-') return Error(u"comment_tag_syntax", p + 3, kind);
      *kind = XTK_COMMENT;
      return ScanTerminated(p + 4, u"--", u"comment");
    }
    if (inDoctype) {
      if (c2 == u'A' || c2 == u'E' || c2 == u'N') return ScanDeclaration(p + 2);
      return Error(u"doctype_tag_syntax", p + 2, kind);
    }
    if (c2 == u'[') {
      const char16_t c3 = At(p + 3);
      if (c3 == 0) return Unterminated(p + 3, u"tag");
      if (c3 != u'C') return Error(u"cdata_section_syntax", p + 3, kind);
      *kind = XTK_CDATA_SECTION;
      return ScanTerminated(p + 4, u"]]", u"cdata_section");
    }
    if (c2 == u'D') {
      *kind = XTK_DOCUMENT_TYPE;
      return ScanDoctype(p + 3);
    }
    return Error(u"exclamation_tag_syntax", p + 2, kind);
  }

  ScanEnd Error(const char16_t* entry, int resume, int* kind) {
    AppendResultEntry(&token_.errors, entry, nullptr, 0, errorOffset_, -1);
    *kind = XTK_ERROR;
    return ScanTag(resume, true);
  }

  // The body of a start tag, or of a tag after a syntax error, from p to just
  // after its '>'; attribute values after '=' are followed.
  ScanEnd ScanTag(int p, bool afterError) {
    char16_t quote = 0;
    bool afterEquals = false;
    bool inUnquoted = false;
    int valueStart = 0;
    for (;; ++p) {
      if (quote != 0) {
        p = SkipQuoted(p, quote);
      } else if (!afterEquals && !inUnquoted) {
        p = SkipTo(p, XCC_TAG_STOP, kTagStops);
      }
      const char16_t c = At(p);
      if (c == 0) return Unterminated(p, afterError ? u"tag" : u"start_tag");
      if (quote != 0) {
        quote = 0;  // c is the closing quote
        continue;
      }
      if (c == u'<' && afterError) {
        ScanEnd e;
        e.end = p;
        return e;
      }
      if (c == u'>') {
        if (!afterError) MarkEmptyElement(p, inUnquoted, valueStart);
        return Closed(p + 1);
      }
      if (afterEquals) {
        if (IsXmlSpace(c)) continue;
        afterEquals = false;
        if (IsQuote(c)) {
          quote = c;
        } else {
          inUnquoted = true;
          valueStart = p;
        }
      } else if (inUnquoted) {
        if (IsXmlSpace(c)) inUnquoted = false;
      } else if (c == u'=') {
        afterEquals = true;
      }
    }
  }

  // A '/' before the closing '>' makes an empty-element tag, unless it belongs
  // to an unquoted value and does not follow a quote mark.
  void MarkEmptyElement(int gt, bool inUnquoted, int valueStart) {
    if (At(gt - 1) != u'/') return;
    if (inUnquoted && gt - 1 >= valueStart && !IsQuote(At(gt - 2))) return;
    token_.tokenFlags |= XTF_EMPTY_ELEMENT;
  }

  ScanEnd ScanToGreater(int p, const char16_t* what) {
    while (At(p) != 0 && At(p) != u'>') ++p;
    if (At(p) == 0) return Unterminated(p, what);
    return Closed(p + 1);
  }

  // Comments, CDATA sections and processing instructions end at the first '>'
  // preceded by the rest of their terminator.
  ScanEnd ScanTerminated(int p, std::u16string_view rest, const char16_t* what) {
    const int n = static_cast<int>(rest.size());
    for (;; ++p) {
      const char16_t c = At(p);
      if (c == 0) return Unterminated(p, what);
      if (c == u'>' && p > n && std::u16string_view(text_ + p - n, rest.size()) == rest) {
        return Closed(p + 1);
      }
    }
  }

  // A markup declaration inside a document type: to its '>', quoted strings honoured.
  ScanEnd ScanDeclaration(int p) {
    char16_t quote = 0;
    for (;; ++p) {
      const char16_t c = At(p);
      if (c == 0) return Unterminated(p, u"document_type");
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (IsQuote(c)) {
        quote = c;
      } else if (c == u'>') {
        return Closed(p + 1);
      }
    }
  }

  // A document type declaration ends at the first '>' outside its inner constructs.
  ScanEnd ScanDoctype(int p) {
    while (At(p) != 0) {
      const char16_t c = At(p);
      if (c == u'>') {
        return Closed(p + 1);
      }
      if (c != u'<') {
        ++p;
        continue;
      }
      int innerKind = 0;
      const ScanEnd inner = ScanConstruct(p, true, &innerKind);
      if (inner.unterminated) return Unterminated(inner.end, u"document_type");
      if (inner.closed) errorOffset_ = inner.end;
      p = inner.end;
    }
    return Unterminated(p, u"document_type");
  }

  XmlTokenCursor& cursor_;
  const char16_t* text_;
  int limit_;  // units known to lie before the text's NUL; 0 when unknown
  XmlToken& token_;
  int errorOffset_;  // where syntax errors are reported: the start, or after the last '>' of a declaration
};

}  // namespace

int XmlTokenCursor::NextNode(XmlToken& token) {
  token.start = position;
  token.tokenFlags = 0;
  return NodeScanner(*this, token).Scan();
}
