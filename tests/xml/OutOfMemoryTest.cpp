// Allocation failures injected into a parse: the document must end up either
// parsed or empty, never half-built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "XmlTestSupport.h"
#include "xml/CXmlDocument.h"

namespace {
// Counts down allocations; the one that reaches zero fails. -1: never.
thread_local long g_failCountdown = -1;
}  // namespace

// Replaced global allocation functions with a one-shot failure injection.
void* operator new(std::size_t size) {
  if (g_failCountdown >= 0 && g_failCountdown-- == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The replaced operator new allocates with malloc, so free is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(OutOfMemory, ParseLeavesAParsedOrAnEmptyDocument) {
  std::u16string text = u"<a><b x='1'>";
  for (int i = 0; i < 300; ++i) text += u"<c/></z>";
  text += u"<1></a>";
  int emptied = 0;
  for (long failAt = 0; failAt < 400; ++failAt) {
    CXmlDocument doc(u"<old/>");
    g_failCountdown = failAt;
    const bool valid = doc.SetDocumentText(text.c_str());
    const bool injected = g_failCountdown < 0;
    g_failCountdown = -1;
    EXPECT_FALSE(valid);
    if (doc.DocumentText().empty()) {
      ++emptied;
      EXPECT_TRUE(injected);
      EXPECT_EQ(doc.ElementCount(), 1) << failAt;
      EXPECT_EQ(doc.Element(0).firstChild, 0) << failAt;
      EXPECT_FALSE(doc.FindChildElement(u"b"));
    } else {
      EXPECT_EQ(doc.DocumentText(), text) << failAt;
      EXPECT_EQ(doc.ElementCount(), 303) << failAt;
    }
    EXPECT_TRUE(xmltest::IndexIsConsistent(doc)) << failAt;
  }
  EXPECT_GT(emptied, 0);
}

}  // namespace
