// The stack of elements left open by element writing in write-file mode:
// reopening, the level cap, and the name-hash chains behind both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/XmlNodeStack.h"
#include "xml/XmlTokenCursor.h"

namespace {

void OpenName(XmlNodeStack& stack, const std::u16string& name, std::uint32_t flags = 0) {
  XmlTokenCursor cursor(name.c_str(), 0, flags);
  cursor.tokenStart = 0;
  cursor.tokenEnd = static_cast<int>(name.size()) - 1;
  stack.Open(cursor);
}

std::u16string Name(int i) {
  const std::string s = "e" + std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

// Every chain is a proper doubly linked list whose entries name it as their
// bucket and hash into it; every entry naming a bucket is on that chain.
::testing::AssertionResult BucketsAreConsistent(const XmlNodeStack& stack) {
  std::vector<int> chainOf(static_cast<size_t>(stack.capacity), -1);
  for (int b = 0; b < XmlNodeStack::kBuckets; ++b) {
    int previous = 0;
    int steps = 0;
    for (int i = stack.buckets[b]; i != 0; i = stack.Entry(i).bucketNext) {
      const XmlNodeStackEntry& e = stack.Entry(i);
      if (++steps > stack.capacity) return ::testing::AssertionFailure() << "bucket " << b << " loops";
      if (i < 0 || i > stack.used) return ::testing::AssertionFailure() << "bucket " << b << " holds " << i;
      if (chainOf[static_cast<size_t>(i)] != -1)
        return ::testing::AssertionFailure() << "entry " << i << " is on two chains";
      chainOf[static_cast<size_t>(i)] = b;
      if (e.bucket != b) return ::testing::AssertionFailure() << "entry " << i << " on chain " << b << " says " << e.bucket;
      if (e.bucketPrev != previous) return ::testing::AssertionFailure() << "entry " << i << ": wrong back link";
      if (HashNodeName(stack.Name(i).data(), static_cast<int>(stack.Name(i).size()), false) != b)
        return ::testing::AssertionFailure() << "entry " << i << " hashes elsewhere than chain " << b;
      previous = i;
    }
  }
  for (int i = 1; i <= stack.used; ++i) {
    if (stack.Entry(i).bucket != chainOf[static_cast<size_t>(i)])
      return ::testing::AssertionFailure() << "entry " << i << " names bucket " << stack.Entry(i).bucket
                                           << " but is on chain " << chainOf[static_cast<size_t>(i)];
  }
  return ::testing::AssertionSuccess();
}

TEST(NodeStack, NewNamesStackUpAndRepeatsCountOnTheTop) {
  XmlNodeStack stack;
  OpenName(stack, u"root");
  OpenName(stack, u"game");
  OpenName(stack, u"game");
  EXPECT_EQ(stack.top, 2);
  EXPECT_EQ(stack.used, 2);
  EXPECT_EQ(stack.Entry(2).level, 2);
  EXPECT_EQ(stack.Entry(2).link, 1);
  EXPECT_EQ(stack.Entry(2).useCount, 2);
  EXPECT_TRUE(BucketsAreConsistent(stack));
}

TEST(NodeStack, AKnownNameIsReopenedFromItsBucket) {
  XmlNodeStack stack;
  for (int i = 1; i <= 4; ++i) OpenName(stack, Name(i));
  OpenName(stack, Name(2));
  EXPECT_EQ(stack.top, 2);
  EXPECT_EQ(stack.used, 4);
  EXPECT_EQ(stack.Entry(2).link, 4);
  EXPECT_EQ(stack.Entry(2).level, 4);
  EXPECT_EQ(stack.Entry(2).useCount, 2);
  EXPECT_TRUE(BucketsAreConsistent(stack));
}

// At the level cap the top entry is renamed instead of a new one being made;
// that renamed entry, not the last one handed out, must join the new name's
// chain, or the last entry moves to a foreign chain and the renamed one is
// never found again.
TEST(NodeStack, AtTheLevelCapTheRenamedTopJoinsItsBucket) {
  XmlNodeStack stack;
  for (int i = 1; i <= 256; ++i) OpenName(stack, Name(i));
  ASSERT_EQ(stack.Entry(stack.top).level, 256);
  OpenName(stack, Name(5));  // reopened: now the top at level 256, below the last entry
  ASSERT_EQ(stack.top, 5);
  ASSERT_EQ(stack.Entry(5).level, 256);

  OpenName(stack, u"capped");
  EXPECT_EQ(stack.top, 5);
  EXPECT_EQ(stack.used, 256);
  EXPECT_EQ(stack.Name(5), u"capped");
  EXPECT_EQ(stack.Entry(5).useCount, 0);
  EXPECT_EQ(stack.Entry(5).bucket, HashNodeName(u"capped", 6, false));
  EXPECT_EQ(stack.Entry(256).bucket, HashNodeName(u"e256", 4, false));
  EXPECT_TRUE(BucketsAreConsistent(stack));

  // Both names stay reachable through their chains.
  OpenName(stack, Name(256));
  EXPECT_EQ(stack.top, 256);
  OpenName(stack, u"capped");
  EXPECT_EQ(stack.top, 5);
  EXPECT_EQ(stack.used, 256);
  EXPECT_TRUE(BucketsAreConsistent(stack));

  // A shorter name takes the old one's place in the name pool; no other name moves.
  OpenName(stack, u"x");
  EXPECT_EQ(stack.top, 5);
  EXPECT_EQ(stack.Name(5), u"x");
  EXPECT_EQ(stack.Name(256), u"e256");
  EXPECT_EQ(stack.Name(6), u"e6");
  EXPECT_TRUE(BucketsAreConsistent(stack));
}

}  // namespace
