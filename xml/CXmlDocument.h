#pragma once
// An XML markup text in memory with an index of its elements and a position
// (parent, current, child) by which callers walk them. Tolerant: any text is
// indexed completely, elements without end tags are closed, and parse and file
// events are recorded as result markup instead of failing. One thread at a time.
//
// Element indexes: 0 is the document record and stands for none in every
// position and link; elements are numbered from 1 in the order of their start
// tags. An index handed in from outside that is out of range or free counts as 0.
#include <cstdint>
#include <memory>
#include <string>

#include "xml/XmlElementRecord.h"
#include "xml/XmlElementTable.h"
#include "xml/XmlFlags.h"
#include "xml/XmlPath.h"
#include "xml/XmlSavedPositionMaps.h"
#include "xml/XmlToken.h"
#include "xml/XmlTokenCursor.h"

class XmlFileStream;

// What AddElement hands to InsertMarkup.
struct XmlInsertRequest {
  explicit XmlInsertRequest(std::uint32_t flags) : flags(flags) {}
  int offset = 0;           // where the new element begins; set by InsertMarkup
  int length = 0;           // markup length before line breaks; set by InsertMarkup
  std::uint32_t flags = 0;  // write flags of the call
  std::u16string markup;    // the new element's markup
};

class CXmlDocument {
 public:
  // An empty document: only record 0, position (0, 0, 0).
  CXmlDocument();
  // A document holding text (may be null), parsed at once.
  explicit CXmlDocument(const char16_t* text);
  ~CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // ---- Text and parsing -------------------------------------------------
  // Replaces the text (null empties it and releases the table) and parses it.
  // True when the text is well-formed with exactly one top-level element.
  // Refused (false, nothing changed) in read-file and write-file modes.
  bool SetDocumentText(const char16_t* text);
  // Rebuilds the index from documentText; returns HasValidRoot(). Out of
  // memory leaves an empty document and returns false.
  bool ParseDocument();
  // One pass over the text building every record; returns the first top-level element or 0.
  int ParseElement(int parent, XmlTokenCursor& cursor);

  // ---- Position and navigation ------------------------------------------
  // The only operation that changes the position. Returns current.
  int SetPosition(int parent, int current, int child);
  // Steps to the next matching sibling of the current element (or the parent's
  // first matching child when there is no current element).
  bool FindElement(const char16_t* path);
  // Steps the child position to the next matching child of the current element.
  bool FindChildElement(const char16_t* path);
  // The child position becomes the current element, the current one the parent.
  bool EnterElement();
  // The parent becomes the current element, the old current one the child position.
  bool LeaveElement();
  // True when the text is well-formed and has exactly one top-level element.
  bool HasValidRoot() const;

  int GetParentIndex() const { return parentIndex; }
  int GetCurrentIndex() const { return currentIndex; }
  int GetChildIndex() const { return childIndex; }
  int GetNodeType() const { return nodeType; }

  // ---- Attributes -------------------------------------------------------
  // The unescaped value of an attribute of the current element; empty when absent.
  std::u16string GetAttribute(const char16_t* name) const;
  std::u16string ReadAttributeValue(int element, const char16_t* name) const;

  // ---- Writing ----------------------------------------------------------
  // Adds an element beside the current one (or under it with XWF_AS_CHILD)
  // and positions on it. text may be null.
  bool AddElement(const char16_t* name, const char16_t* text, std::uint32_t flags);
  // Sets or replaces an attribute of element; the value is escaped and
  // written between double quotes.
  bool SetAttribute(int element, const char16_t* name, const char16_t* value, std::uint32_t flags);
  bool SetAttributeNumber(int element, const char16_t* name, int value, std::uint32_t flags);

  // ---- Files (reading and writing document files) -------------------------
  // Reads a text file in any supported encoding and parses it.
  bool LoadFile(const char16_t* fileName);

  // ---- Read access for callers and tests ---------------------------------
  const std::u16string& DocumentText() const { return documentText; }
  const std::u16string& ResultText() const { return resultText; }
  std::uint32_t Flags() const { return flags; }
  // Mode and white-space flags; nothing in the program sets them.
  void SetFlags(std::uint32_t value) { flags = value; }
  // Records 0 .. ElementCount() - 1 are in use (some may be free after writes).
  int ElementCount() const { return nextFreeIndex; }
  const XmlElementRecord& Element(int index) const { return (*elementTable)[index]; }
  const XmlElementTable& Table() const { return *elementTable; }
  // True when index names a record in use (0 included) that is not free.
  bool IsLiveIndex(int index) const;
  std::u16string GetTagName(int element) const;

  // ---- Record management (parser and writers) ----------------------------
  bool ReserveElements(int n);
  int AllocateElement();
  int FreeElement(int index);
  int ScanSiblings(int parent, int after, XmlPath& path) const;

  // ---- Internal steps of the writers -------------------------------------
  int InsertMarkup(int parent, int& after, XmlInsertRequest& request);
  void LinkElement(int parent, int after, int element);
  void ShiftOffsets(int element, int delta);
  void ReplaceDocumentText(int at, int removeCount, const std::u16string& insert);
  // Write-file mode: the written element becomes the only record of the index.
  int LinkWrittenElement(int parent, int after, int element);
  // Write-file mode: writes the text before an edit point to the file when the
  // edited text would outgrow the stream's chunk and the text's allocation;
  // returns the number of characters written and removed from the text.
  int FlushBeforeEdit(int before, int removeCount, const std::u16string& insert);

 private:
  void AllocateTables();
  XmlElementRecord& Rec(int index) { return (*elementTable)[index]; }
  const XmlElementRecord& Rec(int index) const { return (*elementTable)[index]; }
  int ValidIndex(int index) const { return IsLiveIndex(index) ? index : 0; }
  void ResetToEmpty();
  bool ParseDocumentUnguarded();
  // After a pass: elements whose parent was closed without an end tag get the
  // element that took its content as their parent.
  void ResolveRedirectedParents(int first);

  std::u16string documentText;
  std::u16string resultText;
  int parentIndex = 0;
  int currentIndex = 0;
  int childIndex = 0;
  int nextFreeIndex = 1;
  int deletedHead = 0;
  int nodeType = 0;
  int nodeOffset = 0;
  int nodeLength = 0;
  std::uint32_t flags = 0;
  // The file stream, present exactly while a file mode is open (OpenFile to
  // CloseFile); a tokenizer reaches it through FileStream().
  std::unique_ptr<XmlFileStream> filePosition;
  std::unique_ptr<XmlSavedPositionMaps> savedPositions;
  std::unique_ptr<XmlElementTable> elementTable;

  // ---- Declarations added for the file and encoding parts go below. -------
 public:
  // Opens the document on a file in the mode of modeFlags. XDF_READ_FILE:
  // the text receives the file's first chunk, and a tokenizer given
  // FileStream() reads on. XDF_WRITE_FILE (with XDF_APPEND_FILE to append):
  // the writers send finished text to the file, which gets the byte-order
  // mark that XDF_UTF8_BOM, XDF_UTF16LE or XDF_UTF16BE ask for. The document
  // starts empty. False when a file mode is open already or the file cannot
  // be opened; resultText says why.
  bool OpenFile(const char16_t* fileName, std::uint32_t modeFlags);
  // Ends the file mode: write-file mode writes the text still held first.
  // The index then describes the text left (empty after writing). False when
  // no file mode was open or writing failed. Destroying the document closes
  // the file too, without writing held text.
  bool CloseFile();
  // The stream of the open file mode; null when none is open.
  XmlFileStream* FileStream() const { return filePosition.get(); }
};

// Replaces removeCount characters at at with insert, growing the allocation by
// half the new length plus 128 when it does not fit.
void ReplaceText(std::u16string& text, int at, int removeCount, const std::u16string& insert);
