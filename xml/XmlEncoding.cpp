/*
 * Maps encoding names to code pages through a bucketed string table and classifies code pages by
 * two fixed lists. It also decodes and encodes single UTF-8 and UTF-16 characters and finds the
 * encoding a document declares. DetectDeclaredEncoding walks the nodes with one token cursor,
 * which the two helpers move to read inside a tag; the caller restores the cursor's position after
 * each node.
 */
#include "xml/XmlEncoding.h"

#include "xml/XmlToken.h"
#include "xml/XmlTokenCursor.h"

namespace {

// Passed to SumHash as the bucket count, so it must match the number of entries in kNameTable.
constexpr unsigned kNameBuckets = 155;
constexpr int kMaxNameLength = 100;

// Encoding names by bucket SumHash(name, 155). Each bucket is a run of
// records: two digits of name length, five digits of code page, the name.
// Names are lower case; none occurs twice.
constexpr const char16_t* kNameTable[kNameBuckets] = {
    u"0800949ksc_5601",  // 0
    u"0920003x-cp200031920932cseucpkdfmtjapanese",  // 1
    u"0920004x-cp200040228591l11250221_iso-2022-jp",  // 2
    u"0920005x-cp200050228592l2",  // 3
    u"0600850ibm8501000858ccsid008580228593l3",  // 4
    u"0600437ibm4370600860ibm8600701201ucs-2be0228594l4",  // 5
    u"0600852ibm8520600861ibm8610501250ms-ee0228599l50751932cp51932",  // 6
    u"0700858cp008580600862ibm8621010021x-mac-thai0620127ibm3670920261x-cp20261",  // 7
    u"0600737ibm7370600863ibm8630500869cp-gr1057003x-iscii-be",  // 8
    u"0600855ibm8550600864ibm8640628591ibm8190750221ms50221",  // 9
    u"0600775ibm7750600865ibm8650300949uhc1028591iso-ir-1000228605l91057002x-iscii-de",  // 10
    u"0600857ibm8570500861cp-is0600866ibm8661028592iso-ir-1011028594iso-ir-110",  // 11
    u"0950227x-cp50227",  // 12
    u"0320866koi1628598csisolatinhebrew1057008x-iscii-ka",  // 13
    u"0600869ibm8691000950big5-hkscs1220106x-ia5-german",  // 14
    u"0701200ucs-2le0712001utf32be0920269x-cp202691057009x-iscii-ma",  // 15
    u"0500437cspc80800708asmo-7080612000utf-320920936x-cp209361765000unicode-1-1-utf-7",  // 16
    u"1200775ebcdic-cp-be0701201utf16be0628598hebrew0551932x-euc1765001unicode-1-1-utf-81765001unicode-2-0-utf-8",  // 17
    u"0601200utf-161028595iso-ir-1441028597iso-ir-1260728605latin-91057011x-iscii-pa",  // 18
    u"1028593iso-ir-1091028596iso-ir-1270751932ms51932",  // 19
    u"0600949korean0801253ms-greek0920949x-cp209491128605iso_8859-151050225iso2022-kr",  // 20
    u"1200775ebcdic-cp-ch1028598iso-ir-1381450221iso-2022-jp-ms1057006x-iscii-as",  // 21
    u"1028599iso-ir-1481057004x-iscii-ta",  // 22
    u"1000949iso-ir-1490820127us-ascii",  // 23
    u"",  // 24
    u"1900850cspc850multilingual1000936gb_2312-800712000utf32le",  // 25
    u"1300949csksc560119871057005x-iscii-te1965000x-unicode-2-0-utf-7",  // 26
    u"0701200utf16le0928591iso8859-11965001x-unicode-2-0-utf-8",  // 27
    u"1000932x-ms-cp9321420002x_chinese-eten0520866koi8r0928592iso8859-2",  // 28
    u"1320000x-chinese-cns0928593iso8859-31138598iso8859-8-i1057010x-iscii-gu",  // 29
    u"0928594iso8859-4",  // 30
    u"0928595iso8859-51150221csiso2022jp",  // 31
    u"0900154csptcp1540928596iso8859-6",  // 32
    u"1400154cyrillic-asian0900932shift_jis0928597iso8859-7",  // 33
    u"0928598iso8859-81150225csiso2022kr1057007x-iscii-or",  // 34
    u"0721866koi8-ru0928599iso8859-9",  // 35
    u"0910000macintosh",  // 36
    u"",  // 37
    u"",  // 38
    u"",  // 39
    u"0800936gb2312801210004x-mac-arabic1520108x-ia5-norwegian0628598visual",  // 40
    u"",  // 41
    u"0829001x-europa",  // 42
    u"",  // 43
    u"1510079x-mac-icelandic",  // 44
    u"0800932sjis-win1128591csisolatin1",  // 45
    u"1128592csisolatin2",  // 46
    u"1400949ks_c_5601-19871128593csisolatin3",  // 47
    u"1128594csisolatin4",  // 48
    u"1400949ks_c_5601-19890400950big51128595csisolatin5",  // 49
    u"0500775cp5001565000csunicode11utf7",  // 50
    u"0501361johab",  // 51
    u"1100437codepage4371100932windows-932",  // 52
    u"1800862cspc862latinhebrew1310081x-mac-turkish",  // 53
    u"",  // 54
    u"0500154cp1540800775csibm5000701256ms-arab",  // 55
    u"1100936windows-9360520127ascii",  // 56
    u"1100874windows-8741528597csisolatingreek",  // 57
    u"0500850cp850",  // 58
    u"0500437cp4370700720dos-7200500860cp8600500932cp9320500950cp9501650222_iso-2022-jp$sio",  // 59
    u"0500852cp8520500861cp8610700949ksc56010812001utf-32be",  // 60
    u"0500853cp8530500862cp8620520127cp3670528597greek",  // 61
    u"0500737cp7370500863cp8630801201utf-16be1150220iso-2022-jp",  // 62
    u"0500855cp8550500864cp8640500936cp9364520932extended_unix_code_packed_format_for_japanese0528591cp819",  // 63
    u"0500775cp7750800860csibm8600500865cp8650500874cp874",  // 64
    u"0500857cp8570800861csibm8610500866cp8661101201unicodefffe1150225iso-2022-kr",  // 65
    u"0500858cp8580700862dos-8620701255ms-hebr",  // 66
    u"0800863csibm8630500949cp9491210005x-mac-hebrew",  // 67
    u"1600437cspc8codepage4370800855csibm8550800864csibm8640500869cp8690700874tis-620",  // 68
    u"0800865csibm8650700874dos-8740800932ms_kanji0800950x-x-big50420866koi8",  // 69
    u"0800857csibm8570800866csibm8661210003x-mac-korean0812000utf-32le",  // 70
    u"",  // 71
    u"0500154pt1540500932ms9320801200utf-16le1028591iso-8859-1",  // 72
    u"0800869csibm8690620866koi8-r1028592iso-8859-2",  // 73
    u"1500936csiso58gb2312800820127iso-ir-61028593iso-8859-30828597elot_9281238598iso-8859-8-i",  // 74
    u"1028594iso-8859-4",  // 75
    u"0800852cspcp8520500936ms9360701252ms-ansi0621866koi8-u1028595iso-8859-5",  // 76
    u"2400858pc-multilingual-850+euro0220127us1028596iso-8859-6",  // 77
    u"1028597iso-8859-71028603iso8859-13",  // 78
    u"1320000x-chinese_cns1028598iso-8859-8",  // 79
    u"1828595csisolatincyrillic1028599iso-8859-91028605iso8859-15",  // 80
    u"0465001utf8",  // 81
    u"1510017x-mac-ukrainian",  // 82
    u"",  // 83
    u"0828595cyrillic",  // 84
    u"0900936gb2312-80",  // 85
    u"",  // 86
    u"0720866cskoi8r1528591iso_8859-1:1987",  // 87
    u"1528592iso_8859-2:1987",  // 88
    u"1354936iso-4873:1986",  // 89
    u"0700932sjis-ms1528593iso_8859-3:1988",  // 90
    u"0600936gb23120701251ms-cyrl1528594iso_8859-4:1988",  // 91
    u"1528595iso_8859-5:19881528596iso_8859-6:1987",  // 92
    u"1528597iso_8859-7:1987",  // 93
    u"1300932shifft_jis-ms1201250windows-1250",  // 94
    u"0900949ks_c_56011201251windows-12511110000csmacintosh0810029x-mac-ce1528598iso_8859-8:1988",  // 95
    u"0601200cp12001201252windows-1252",  // 96
    u"1400949ks_c_5601_19870601201cp12011201253windows-12531528599iso_8859-9:19891052936hz-gb-2312",  // 97
    u"1201254windows-1254",  // 98
    u"1000936csgb2312801201255windows-1255",  // 99
    u"1100932windows-31j1201256windows-1256",  // 100
    u"0601133cp11330601250cp12501201257windows-1257",  // 101
    u"0601125cp11250601251cp12511201258windows-1258",  // 102
    u"0601252cp12520701254ms-turk",  // 103
    u"0601253cp12530601361cp1361",  // 104
    u"0800949ks-c56010601254cp1254",  // 105
    u"0601255cp12550651936euc-cn",  // 106
    u"0601256cp1256",  // 107
    u"0800858ibm008580600950csbig50601257cp1257",  // 108
    u"0601258cp1258",  // 109
    u"0520105x-ia5",  // 110
    u"0801250x-cp12501110006x-mac-greek0738598logical",  // 111
    u"0801251x-cp1251",  // 112
    u"",  // 113
    u"1200932cswindows31j1410001x-mac-japanese",  // 114
    u"0700936chinese0720127csascii0620932euc-jp",  // 115
    u"0501200ucs-20851936x-euc-cn",  // 116
    u"0628597greek8",  // 117
    u"0651949euc-kr",  // 118
    u"",  // 119
    u"0628591latin1",  // 120
    u"1100874iso-8859-110628592latin2",  // 121
    u"1420127ansi_x3.4-19681420127ansi_x3.4-19861028591iso_8859-10628593latin3",  // 122
    u"0701200unicode1028592iso_8859-20628594latin41128603iso-8859-13",  // 123
    u"1410082x-mac-croatian1028593iso_8859-30628599latin5",  // 124
    u"1028594iso_8859-41128605iso-8859-150851932x-euc-jp0565000utf-7",  // 125
    u"1300775cspc775baltic0512000utf321028595iso_8859-50565001utf-8",  // 126
    u"0601252x-ansi1710002x-mac-chinesetrad1028596iso_8859-6",  // 127
    u"0700154ptcp1540501200utf161410010x-mac-romanian1028597iso_8859-70628605latin9",  // 128
    u"0900936iso-ir-581028598iso_8859-8",  // 129
    u"1028599iso_8859-9",  // 130
    u"0400932sjis1350221iso2022-jp-ms",  // 131
    u"0751949cseuckr",  // 132
    u"1420002x-chinese-eten",  // 133
    u"1410007x-mac-cyrillic",  // 134
    u"1000932shifft_jis",  // 135
    u"0828596ecma-114",  // 136
    u"",  // 137
    u"0900932shift-jis",  // 138
    u"0701256cp1256 1320107x-ia5-swedish",  // 139
    u"0828597ecma-118",  // 140
    u"0600932x-sjis1710008x-mac-chinesesimp1628596csisolatinarabic",  // 141
    u"",  // 142
    u"0754936gb18030",  // 143
    u"0712000cp120001350221windows-50221",  // 144
    u"0900932sjis-open0500936cn-gb0712001cp120010628596arabic",  // 145
    u"",  // 146
    u"",  // 147
    u"0700950cn-big51001133ibm-cp11330920127iso646-us",  // 148
    u"",  // 149
    u"0800936csgb23120900949ks-c-56010310000mac",  // 150
    u"1001257winbaltrim1020127iso-ir-6us0750221cp50221",  // 151
    u"1000932csshiftjis",  // 152
    u"0300936gbk0765001cp65001",  // 153
    u"0920001x-cp200011620127iso_646.irv:19911351932windows-51932",  // 154
};

// Reads count decimal digits without checking that they are digits. Example: "06" gives 0*10+0 =
// 0, then 0*10+6 = 6.
int ReadDigits(const char16_t* p, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (p[i] - u'0');
  return value;
}

// Code pages converted without a used-default-character report.
constexpr int kWithoutLossCheck[] = {50220, 50221, 50222, 50225, 50227, 50229, 52936, 54936,
                                     57002, 57003, 57004, 57005, 57006, 57007, 57008, 57009,
                                     57010, 57011, 65000, 65001};

// Multi-byte code pages in which a chunk's end may cut a character.
constexpr int kMultiByte[] = {874,   932,   936,   949,   950,   1361,  10001, 10002, 10003,
                              10008, 10021, 20000, 20001, 20002, 20003, 20004, 20833, 20932,
                              20936, 20949, 50220, 50221, 50222, 50225, 50227, 50930, 50931,
                              50933, 50935, 50937, 50939, 51932, 51936, 51949, 52936, 54936};

// A linear scan over the constant set; false when codePage is not a member.
template <size_t N>
bool Contains(const int (&set)[N], int codePage) {
  for (int member : set) {
    if (member == codePage) return true;
  }
  return false;
}

}  // namespace

int EncodingNameToCodePage(const char16_t* name) {
  if (!name || name[0] == 0) return 0;
  int n = 0;
  while (name[n] != 0 && n < kMaxNameLength) ++n;
  static constexpr char16_t kUtf32[] = u"UTF-32";
  // The UTF-32 prefix is tested before the length limit, so a name of any length starting with
  // "UTF-32" in exactly that case returns kCodePageUtf32; "utf-32" goes through the table instead.
  bool utf32 = n >= 6;
  for (int i = 0; utf32 && i < 6; ++i) utf32 = name[i] == kUtf32[i];
  if (utf32) return kCodePageUtf32;
  if (n >= kMaxNameLength) return -1;
  // Room for up to 99 folded units plus the terminator written below.
  char16_t folded[kMaxNameLength + 1];
  for (int i = 0; i < n; ++i) {
    const char16_t c = name[i];
    // Only ASCII A to Z are folded, by adding 32; every other unit passes unchanged and matches
    // only the same unit in a table name.
    folded[i] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  }
  folded[n] = 0;
  const char16_t* record = kNameTable[SumHash(folded, kNameBuckets)];
  while (*record) {
    // A record is two length digits, five code page digits, then the name, which starts 7 units
    // in. Example: "0628591latin1" gives length 6 and code page 28591, and the next record begins
    // 7+6 = 13 units later.
    const int length = ReadDigits(record, 2);
    const char16_t* recordName = record + 7;
    // The length test comes first, so names are compared only when their lengths are equal. A name
    // found in no record of its bucket, including an empty bucket, gives -1.
    if (length == n && CompareNames(recordName, folded, n, false) == 0) {
      return ReadDigits(record + 2, 5);
    }
    record = recordName + length;
  }
  return -1;
}

bool CodePageWithoutLossCheck(int codePage) { return Contains(kWithoutLossCheck, codePage); }

bool IsMultiByteCodePage(int codePage) { return Contains(kMultiByte, codePage); }

bool IsValidUtf8(const char* text, int length, int* nonAsciiCount, bool* cutAtEnd) {
  if (nonAsciiCount) *nonAsciiCount = 0;
  const char* p = text;
  // A length of zero or less scans nothing and reports valid.
  const char* end = text + (length > 0 ? length : 0);
  // ASCII bytes are stepped over one at a time; a byte of 0x80 or more starts a sequence that
  // DecodeUtf8Char consumes along with its follow bytes.
  while (p < end && *p != 0) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      ++p;
      continue;
    }
    if (nonAsciiCount) ++*nonAsciiCount;
    if (DecodeUtf8Char(&p, end) == -1) {
      // DecodeUtf8Char leaves p where decoding stopped, so cutAtEnd is true when the failing
      // sequence stopped at the length limit. A caller can use this to tell a cut chunk from bad
      // text.
      if (cutAtEnd) *cutAtEnd = p == end;
      return false;
    }
  }
  if (cutAtEnd) *cutAtEnd = false;
  return true;
}

int DecodeUtf8Char(const char** cursor, const char* end) {
  // The lead byte is consumed even when the sequence turns out malformed.
  const auto lead = static_cast<unsigned char>(*(*cursor)++);
  if (lead < 0x80) return lead;
  int follow;
  int value;
  // The follow count comes from the first clear bit among bits 5, 4 and 3 of the lead. Bit 6 is
  // not checked, so a byte from 0x80 to 0xBF is also taken as a lead. Example: lead 0xC3 gives one
  // follow byte and value 0x03.
  if (!(lead & 0x20)) {
    follow = 1; value = lead & 0x1F;
  } else if (!(lead & 0x10)) {
    follow = 2; value = lead & 0x0F;
  } else if (!(lead & 0x08)) {
    follow = 3; value = lead & 0x07;
  } else {
    // Leads 0xF8 to 0xFF start no sequence here.
    return -1;
  }
  // Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
  for (int i = 0; i < follow; ++i) {
    // Running into end gives -1 with the cursor at end, which IsValidUtf8 reports as a cut.
    if (*cursor >= end) return -1;
    const auto byte = static_cast<unsigned char>(**cursor);
    // An ASCII byte makes the sequence malformed and is left unconsumed, so the cursor stops short
    // of end.
    if (byte < 0x80) return -1;
    // Unsigned: a lenient four-byte form may reach bit 31.
    value = static_cast<int>((static_cast<unsigned>(value) << 6) | (byte & 0x3F));
    ++*cursor;
  }
  return value;
}

int DecodeUtf16Char(const char16_t** cursor, const char16_t* end) {
  const char16_t first = *(*cursor)++;
  // Any surrogate, high or low, starts a pair; the second unit is not checked to be a low
  // surrogate.
  if (first < 0xD800 || first > 0xDFFF) return first;
  // When the pair is cut, the cursor stays just past the first unit.
  if (*cursor >= end || **cursor == 0) return -1;
  const char16_t second = *(*cursor)++;
  // Example: D83D then DE00 give ((0x3D << 10) | 0x200) + 0x10000 = 0x1F600.
  return (((first & 0x3FF) << 10) | (second & 0x3FF)) + 0x10000;
}

void AppendUtf8Char(std::uint32_t v, char* out, int* count) {
  char bytes[4];
  int n;
  // The byte count is chosen by range: below 0x80 one byte, below 0x800 two, below 0x10000 three,
  // otherwise four. Example: 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
  if (v < 0x80) {
    bytes[0] = static_cast<char>(v);
    n = 1;
  } else if (v < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | ((v >> 6) & 0x1F));
    bytes[1] = static_cast<char>(0x80 | (v & 0x3F));
    n = 2;
  } else if (v < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | ((v >> 12) & 0x0F));
    bytes[1] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (v & 0x3F));
    n = 3;
  } else {
    // Values above 0x1FFFFF lose their high bits to the 0x07 mask.
    bytes[0] = static_cast<char>(0xF0 | ((v >> 18) & 0x07));
    bytes[1] = static_cast<char>(0x80 | ((v >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (v & 0x3F));
    n = 4;
  }
  // With out null, only *count grows, so a text can be measured before it is stored.
  if (out) {
    for (int i = 0; i < n; ++i) out[*count + i] = bytes[i];
  }
  *count += n;
}

void SwapByteOrder16(char16_t* units, int count) {
  for (int i = 0; i < count; ++i) {
    // Example: 0x3C00 becomes 0x003C.
    units[i] = static_cast<char16_t>((units[i] >> 8) | (units[i] << 8));
  }
}

namespace {

// The declaration counts only as the very first thing in the text; its
// "encoding" is searched after the word that FindAttribute takes for the
// tag's name, so a declaration that names its encoding first is not seen.
bool ReadXmlDeclaration(XmlTokenCursor& cursor, std::u16string& encoding) {
  // The declaration's node starts at 0, so offset 2 is just past "<?" and the next word is the
  // instruction's target.
  cursor.position = 2;
  if (!cursor.NextToken() || !cursor.TokenEquals(u"xml")) return false;
  // Any xml declaration returns true, with or without an encoding attribute, so it ends the search
  // even when encoding stays empty.
  if (cursor.FindAttribute(u"encoding")) encoding = cursor.TokenText();
  return true;
}

enum class MetaResult { PassOver, Found, Stop };

// A meta element inside an HTML head: http-equiv="Content-Type" with a
// content value whose words include "charset" "=" name.
MetaResult ReadMetaCharset(XmlTokenCursor& cursor, int start, std::u16string& encoding) {
  cursor.position = start + 1;
  // A meta tag without http-equiv Content-Type is passed over, and the search goes on to later
  // tags.
  if (!cursor.FindAttribute(u"http-equiv") || !cursor.TokenEquals(u"Content-Type")) {
    return MetaResult::PassOver;
  }
  // Rewinds to the tag's start so that content is found whichever order the attributes come in.
  cursor.position = start + 1;
  // A Content-Type meta tag without content ends the whole search with no encoding.
  if (!cursor.FindAttribute(u"content")) return MetaResult::Stop;
  // After FindAttribute, the cursor sits at the end of the value and tokenStart at its start; the
  // value's words are read from tokenStart up to valueEnd.
  const int valueEnd = cursor.position;
  cursor.position = cursor.tokenStart;
  // An empty value holds no charset.
  if (cursor.position >= valueEnd) return MetaResult::Stop;
  while (true) {
    if (!cursor.NextToken()) return MetaResult::Stop;
    // charset counts only when the next word is "="; the word after that is taken as the name.
    if (cursor.TokenEquals(u"charset") && cursor.NextToken() && cursor.TokenEquals(u"=")) {
      cursor.NextToken();
      encoding = cursor.TokenText();
      return MetaResult::Found;
    }
    // No word past the end of the value belongs to it.
    if (cursor.position >= valueEnd) return MetaResult::Stop;
  }
}

}  // namespace

std::u16string DetectDeclaredEncoding(const std::u16string& text) {
  // The helpers share this cursor and move its position, so the position after each node is saved
  // and restored.
  XmlTokenCursor cursor(text.c_str(), 0, XDF_IGNORE_CASE);
  XmlToken token;
  bool htmlSeen = false;
  std::u16string encoding;
  while (true) {
    // Errors from earlier nodes are dropped, so token holds only the current node's errors.
    token.errors.clear();
    const int kind = cursor.NextNode(token);
    // A negative kind ends the search with no encoding.
    if (kind < 0) return {};
    const int after = cursor.position;
    // Only a processing instruction at offset 0 can be the declaration; one elsewhere, or one
    // whose target is not xml, is passed over.
    if (kind == XTK_PROCESSING_INSTRUCTION && token.start == 0) {
      if (ReadXmlDeclaration(cursor, encoding)) return encoding;
    } else if (kind == XTK_END_TAG) {
      // Offset 2 is past "</"; reaching the end of head means no meta charset can follow.
      cursor.position = token.start + 2;
      if (cursor.NextToken() && cursor.TokenEquals(u"head")) return {};
    } else if (kind == XTK_START_TAG) {
      cursor.position = token.start + 1;
      const bool word = cursor.NextToken();
      // The first start tag must be html, so a document with no declaration at offset 0 whose
      // first element is not html gives an empty result.
      if (!htmlSeen) {
        if (!word || !cursor.TokenEquals(u"html")) return {};
        htmlSeen = true;
      } else if (word && cursor.TokenEquals(u"meta")) {
        const MetaResult result = ReadMetaCharset(cursor, token.start, encoding);
        if (result == MetaResult::Found) return encoding;
        if (result == MetaResult::Stop) return {};
      }
    }
    // Restores the position past the node, which the helpers moved while reading inside it.
    cursor.position = after;
  }
}
