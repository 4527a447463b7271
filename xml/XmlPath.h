#pragma once
// The parsed path argument of FindElement and FindChildElement. Only the first
// name of a path takes part in a match; the rest is checked for syntax.
#include <cstdint>

inline constexpr int XPK_INVALID = -1;
inline constexpr int XPK_NEXT = 0;      // NULL or empty
inline constexpr int XPK_NAME = 1;      // begins with a name
inline constexpr int XPK_ABSOLUTE = 2;  // begins with a single '/'
inline constexpr int XPK_ANYWHERE = 3;  // begins with "//"

struct XmlPath {
  XmlPath(const char16_t* text, bool noNamePredicate);

  int kind = 0;
  bool noNamePredicate = false;
  const char16_t* text = nullptr;  // may be null
  int cursor = 0;
  int attrStart = 0;
  int nameStart = 0;
  int valueLength = 0;

  bool IsValid();

 private:
  char16_t At() const { return text[cursor]; }
  void ParseKind();
  void SkipName();
  void SkipTo(char16_t c);
  void ReadNumber();
  bool ReadValue();
  bool ReadStep();
};
