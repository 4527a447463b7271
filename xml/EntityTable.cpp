/*
 * Turns a named character reference into its number. LookUpEntity folds A–Z to lower case, picks a
 * bucket by SumHash of the folded name, and scans that bucket's packed string. Each entry is one
 * digit for the name's length, four digits for the number, and then the name, with no separator
 * between entries. The length digit is therefore what steps to the next entry, and names run from
 * 1 to 9 letters. A name and its case partner fold alike and so land in the same bucket.
 */
#include "xml/EntityTable.h"

#include <algorithm>

#include "xml/XmlTokenCursor.h"

namespace {
// The bucket comes from the folded name, so letter case never changes it.
unsigned SumHashOf(const char16_t* name) { return SumHash(name, kEntityBuckets); }
}  // namespace

// Generated from the HTML 4.01 entity sets; see LookUpEntity for the pairs
// that differ only in letter case (the capitalised member comes first).
const char16_t* const EntityTable[kEntityBuckets] = {
    u"60216oslash60217ugrave60248oslash60249ugrave",  // 0
    u"50937omega60221yacute58968lceil50969omega60253yacute",  // 1
    u"50916delta50206icirc50948delta50238icirc68472weierp",  // 2
    u"40185sup1",  // 3
    u"68970lfloor40178sup2",  // 4
    u"50922kappa60164curren50954kappa58212mdash40179sup3",  // 5
    u"59830diams58211ndash",  // 6
    u"68855otimes58969rceil",  // 7
    u"50338oelig50212ocirc50244ocirc50339oelig58482trade",  // 8
    u"50197aring50931sigma50229aring50963sigma",  // 9
    u"50180acute68971rfloor50732tilde",  // 10
    u"68249lsaquo",  // 11
    u"58734infin68201thinsp",  // 12
    u"50161iexcl",  // 13
    u"50920theta50219ucirc50952theta50251ucirc",  // 14
    u"58254oline",  // 15
    u"58260frasl68727lowast",  // 16
    u"59827clubs60191iquest68250rsaquo",  // 17
    u"58629crarr50181micro",  // 18
    u"58222bdquo",  // 19
    u"",  // 20
    u"58243prime60177plusmn58242prime",  // 21
    u"40914beta40946beta",  // 22
    u"",  // 23
    u"",  // 24
    u"",  // 25
    u"50171laquo50215times",  // 26
    u"40710circ",  // 27
    u"49001lang",  // 28
    u"58220ldquo40175macr",  // 29
    u"40182para50163pound48476real",  // 30
    u"",  // 31
    u"58713notin50187raquo",  // 32
    u"48773cong50223szlig50978upsih",  // 33
    u"58776asymp58801equiv49002rang58218sbquo",  // 34
    u"50222thorn48659darr48595darr40402fnof58221rdquo50254thorn",  // 35
    u"40162cent58722minus",  // 36
    u"58707exist40170ordf",  // 37
    u"",  // 38
    u"40921iota58709empty48660harr48596harr40953iota",  // 39
    u"",  // 40
    u"40196auml40228auml48226bull40167sect48838sube",  // 41
    u"",  // 42
    u"48656larr48592larr58853oplus",  // 43
    u"30176deg58216lsquo40186ordm",  // 44
    u"40203euml40235euml48712isin40160nbsp40039apos",  // 45
    u"40918zeta40950zeta",  // 46
    u"38743and48195emsp48719prod",  // 47
    u"30935chi38745cap30967chi48194ensp",  // 48
    u"40207iuml40239iuml48706part48869perp48658rarr48594rarr",  // 49
    u"38736ang48836nsub58217rsquo",  // 50
    u"",  // 51
    u"48901sdot48657uarr48593uarr",  // 52
    u"40169copy48364euro",  // 53
    u"30919eta30951eta",  // 54
    u"40214ouml40246ouml48839supe",  // 55
    u"",  // 56
    u"",  // 57
    u"30038amp30174reg",  // 58
    u"48733prop",  // 59
    u"",  // 60
    u"30208eth30934phi40220uuml30240eth30966phi40252uuml",  // 61
    u"",  // 62
    u"",  // 63
    u"",  // 64
    u"40376yuml40255yuml",  // 65
    u"",  // 66
    u"40034quot48204zwnj",  // 67
    u"38746cup68756there4",  // 68
    u"30929rho30961rho38764sim",  // 69
    u"30932tau38834sub30964tau",  // 70
    u"38747int38206lrm38207rlm",  // 71
    u"30936psi30968psi30165yen",  // 72
    u"",  // 73
    u"28805ge30168uml",  // 74
    u"30982piv",  // 75
    u"",  // 76
    u"30172not",  // 77
    u"",  // 78
    u"28804le",  // 79
    u"30173shy",  // 80
    u"39674loz28800ne38721sum",  // 81
    u"",  // 82
    u"",  // 83
    u"38835sup",  // 84
    u"28715ni",  // 85
    u"",  // 86
    u"20928pi20960pi38205zwj",  // 87
    u"",  // 88
    u"60923lambda20062gt60955lambda",  // 89
    u"",  // 90
    u"",  // 91
    u"60199ccedil60231ccedil",  // 92
    u"",  // 93
    u"20060lt",  // 94
    u"20926xi28744or20958xi",  // 95
    u"20924mu20956mu",  // 96
    u"20925nu20957nu",  // 97
    u"68225dagger68224dagger",  // 98
    u"80977thetasym",  // 99
    u"",  // 100
    u"",  // 101
    u"",  // 102
    u"78501alefsym",  // 103
    u"",  // 104
    u"",  // 105
    u"",  // 106
    u"60193aacute60195atilde60225aacute60227atilde",  // 107
    u"",  // 108
    u"70927omicron60247divide70959omicron",  // 109
    u"60192agrave60224agrave",  // 110
    u"60201eacute60233eacute60962sigmaf",  // 111
    u"70917epsilon70949epsilon",  // 112
    u"",  // 113
    u"60200egrave60232egrave",  // 114
    u"60205iacute60237iacute",  // 115
    u"",  // 116
    u"",  // 117
    u"60204igrave68230hellip60236igrave",  // 118
    u"60166brvbar",  // 119
    u"60209ntilde68704forall58711nabla60241ntilde69824spades",  // 120
    u"60211oacute60213otilde60189frac1260183middot60243oacute60245otilde",  // 121
    u"",  // 122
    u"50184cedil60188frac14",  // 123
    u"50198aelig50194acirc60210ograve50226acirc50230aelig60242ograve",  // 124
    u"50915gamma60190frac3450947gamma58465image58730radic",  // 125
    u"60352scaron60353scaron",  // 126
    u"60218uacute69829hearts60250uacute",  // 127
    u"50913alpha50202ecirc70933upsilon50945alpha50234ecirc70965upsilon",  // 128
    u"68240permil",  // 129
};

// Returns the number for the first length units of name, or 0 when the length is outside 1 to 9 or
// no entry matches.
int LookUpEntity(const char16_t* name, int length) {
  if (length <= 0 || length > 9) return 0;
  // Room for nine letters and the terminator.
  char16_t folded[10];
  bool hasCapital = false;
  for (int i = 0; i < length; ++i) {
    char16_t c = name[i];
    // Only ASCII capitals fold; other characters are compared as they stand.
    if (c >= u'A' && c <= u'Z') {
      hasCapital = true;
      c = static_cast<char16_t>(c + 32);
    }
    folded[i] = c;
  }
  folded[length] = 0;
  // A name written all in lower case takes the last entry of its name (the
  // lower-case member of a case pair); any capital letter takes the first.
  int found = 0;
  // An empty bucket string ends the scan at once.
  for (const char16_t* p = EntityTable[SumHashOf(folded)]; *p;) {
    const int nameLength = *p - u'0';
    // The name follows the length digit and the four number digits.
    const char16_t* entryName = p + 5;
    if (nameLength == length && std::equal(folded, folded + length, entryName)) {
      // For an entry written 40123abcd, this gives 0*1000 + 1*100 + 2*10 + 3 = 123 for the name
      // abcd.
      found = (p[1] - u'0') * 1000 + (p[2] - u'0') * 100 + (p[3] - u'0') * 10 + (p[4] - u'0');
      // A name with a capital and no case partner, such as Amp, still matches its only entry here.
      if (hasCapital) return found;
    }
    // Steps past the name to the next entry's length digit or to the terminator.
    p = entryName + nameLength;
  }
  // The result is 0 when nothing matched.
  return found;
}
