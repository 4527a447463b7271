/*
 * Checks a path of '/'-separated steps, each a name with an optional predicate, possibly ending in
 * '/@' and an attribute name. The constructor runs IsValid, which sets kind from the leading
 * slashes and walks every step with one cursor; a failed walk marks the path XPK_INVALID, and a
 * successful one leaves cursor back at the first step's name.
 */
#include "xml/XmlPath.h"

#include "xml/XmlCharClass.h"

XmlPath::XmlPath(const char16_t* text, bool noNamePredicate)
    : noNamePredicate(noNamePredicate), text(text) {
  if (!IsValid()) kind = XPK_INVALID;
}

void XmlPath::ParseKind() {
  cursor = -1;
  if (text) {
    if (text[0] == u'/')
      cursor = text[1] == u'/' ? 2 : 1;
    else if (text[0] != 0)
      cursor = 0;
  }
  // kind is cursor + 1: 0 for a null or empty text, 1 without a leading '/', 2 after "/", 3 after
  // "//".
  kind = cursor + 1;
}

void XmlPath::SkipName() {
  while (!HasCharClass(At(), XCC_NAME_CONT)) ++cursor;
}

void XmlPath::SkipTo(char16_t c) {
  while (At() != 0 && At() != c) ++cursor;
}

void XmlPath::ReadNumber() {
  while (At() >= u'0' && At() <= u'9') ++cursor;
}

bool XmlPath::ReadValue() {
  ++cursor;  // past '='
  const char16_t quote = At();
  if (quote == u'\'' || quote == u'"') {
    const int begin = ++cursor;
    SkipTo(quote);
    // A quote left open, as in "@a='x" with no closing "'", makes the step invalid; an unquoted
    // value runs up to ']'.
    if (At() != quote) return false;
    valueLength = cursor - begin;
    ++cursor;
    return true;
  }
  const int begin = cursor;
  SkipTo(u']');
  valueLength = cursor - begin;
  return true;
}

// One step from its name through an optional predicate; false when invalid.
bool XmlPath::ReadStep() {
  if (At() == 0) return false;
  SkipName();
  if (At() != u'[') return true;
  ++cursor;
  const char16_t c = At();
  if (c >= u'1' && c <= u'9') {
    ReadNumber();
  } else if (c == u'@') {
    ++cursor;
    SkipName();
    if (At() == u'=' && !ReadValue()) return false;
  } else {
    if (noNamePredicate) return false;
    SkipName();
  }
  if (At() != u']') return false;
  ++cursor;
  return true;
}

bool XmlPath::IsValid() {
  ParseKind();
  if (kind == XPK_NEXT) return true;
  nameStart = cursor;
  for (;;) {
    if (!ReadStep()) return false;
    if (At() != u'/') {
      if (At() != 0) return false;
      break;
    }
    // With XPK_ANYWHERE the path may hold only one step.
    if (kind == XPK_ANYWHERE) return false;
    ++cursor;
    if (At() == u'@') {
      attrStart = ++cursor;
      SkipName();
      if (At() != 0) return false;
      break;
    }
  }
  // Rewinds, so that reading the steps starts again at the first name.
  cursor = nameStart;
  return true;
}
