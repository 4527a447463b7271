/*
 * Builds one entry of result markup by parsing the existing result text as a CXmlDocument, then
 * either adding a new entry or finding the first one of that name. It sets the entry's attributes
 * and writes the whole document text back into target. The flag bits pick the attribute names.
 */
#include "xml/XmlResultMarkup.h"

#include "xml/CXmlDocument.h"

namespace {

// When several text flags are set, the first tested wins: XRF_TYPE, then XRF_ENCODING, then
// XRF_MSG; with none, the text goes in "tagname".
const char16_t* TextAttributeName(std::uint32_t flags) {
  if (flags & XRF_TYPE) return u"type";
  if (flags & XRF_ENCODING) return u"encoding";
  if (flags & XRF_MSG) return u"msg";
  return u"tagname";
}

const char16_t* NumberAttributeName(std::uint32_t flags) {
  if (flags & XRF_N) return u"n";
  if (flags & XRF_COUNT) return u"count";
  if (flags & XRF_LENGTH) return u"length";
  return u"offset";
}

}  // namespace

void AppendResultEntry(std::u16string* target, const char16_t* name, const char16_t* text,
                       std::uint32_t flags, int number, int number2) {
  if (target->size() >= kResultTextLimit) return;
  CXmlDocument entries(target->c_str());
  if (flags & XRF_UPDATE) {
    if (!entries.FindElement(name)) return;
  } else {
    entries.AddElement(name, u"", XWF_NO_LINE_BREAK);
  }
  const int entry = entries.GetCurrentIndex();
  if (text) entries.SetAttribute(entry, TextAttributeName(flags), text, 0);
  // A number flag writes the attribute even when number is -1; without one, only a number other
  // than -1 is written, under "offset".
  if ((flags & (XRF_N | XRF_COUNT | XRF_LENGTH)) || number != -1)
    entries.SetAttributeNumber(entry, NumberAttributeName(flags), number, 0);
  if (number2 != -1) entries.SetAttributeNumber(entry, u"offset2", number2, 0);
  *target = entries.DocumentText();
}
