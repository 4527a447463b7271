// Loading PNG resources by identifier: the failure paths and the program's
// own images.
#include <gtest/gtest.h>

#include <vector>

#include "res/ProgramResources.h"
#include "skin/GdiPlusResource.h"

namespace {

using platform::paint::ResourceEntry;
using platform::paint::ResourceModule;

// The result of Find is dereferenced, so the identifier must be one of the program's PNG
// resources.
std::span<const std::uint8_t> ProgramPng(unsigned id) { return *res::ProgramResources().Find(id, u"PNG"); }

// A resource module of its own, installed for the test's lifetime.
class ResourceTest : public ::testing::Test {
 protected:
  // The test's module becomes the current resource module, so Load sees only these five entries.
  // TearDown removes it again.
  void SetUp() override { SetCurrentResourceModule(&module_); }
  void TearDown() override { SetCurrentResourceModule(nullptr); }

  const std::vector<std::uint8_t> junk_{'n', 'o', ' ', 'i', 'm', 'a', 'g', 'e'};
  // The first 60 bytes of image 217: a PNG cut short.
  const std::span<const std::uint8_t> truncated_ = ProgramPng(217).first(60);
  // This table holds spans over junk_ and truncated_. Members initialise in declaration order, so
  // those two must stay declared above it.
  const ResourceEntry entries_[5] = {
      {1, u"PNG", ProgramPng(217)},  // 18 by 18
      {2, u"PNG", {}},               // 0 bytes
      {3, u"PNG", junk_},            // no image
      {4, u"PNG", truncated_},       // a PNG cut short
      {5, u"PNG", ProgramPng(223)},  // 85 by 27
  };
  // Declared last because it is built from entries_, which must already exist.
  const ResourceModule module_{entries_};
};

TEST_F(ResourceTest, LoadSucceedsOnlyForDecodableImages) {
  struct Case {
    const char* name;
    unsigned id;
    const char16_t* type;
    bool loads;
  } cases[] = {
      {"good image", 1, u"PNG", true},
      {"type compared without case", 1, u"png", true},
      {"missing identifier", 99, u"PNG", false},
      {"other type", 1, u"ICON", false},
      {"no type", 1, nullptr, false},
      {"0-byte resource", 2, u"PNG", false},
      {"bytes that are no image", 3, u"PNG", false},
      {"truncated PNG", 4, u"PNG", false},
  };
  for (const Case& c : cases) {
    GdiPlusResource resource;
    // Load returns whether the resource was found, had the right type (compared without case) and
    // decoded.
    EXPECT_EQ(resource.Load(c.id, c.type), c.loads) << c.name;
    // Invariant: a bitmap only with its buffer; nothing after a failure.
    EXPECT_EQ(resource.bitmap != nullptr, c.loads) << c.name;
    // The buffer and the bitmap are set together, and both are cleared on failure.
    EXPECT_EQ(resource.buffer != nullptr, c.loads) << c.name;
  }
}

TEST_F(ResourceTest, GoodImageHasItsSizeAndKeepsACopyOfItsBytes) {
  GdiPlusResource resource;
  ASSERT_TRUE(resource.Load(1, u"PNG"));
  EXPECT_EQ(resource.bitmap->Width(), 18);
  EXPECT_EQ(resource.bitmap->Height(), 18);
  ASSERT_NE(resource.buffer, nullptr);
  EXPECT_EQ(resource.buffer->size(), ProgramPng(217).size());
  // The data sits at a different address from the program's bytes, which shows the resource keeps
  // its own copy.
  EXPECT_NE(resource.buffer->data(), ProgramPng(217).data());
}

TEST_F(ResourceTest, LoadingAgainReleasesTheFirstImage) {
  GdiPlusResource resource;
  ASSERT_TRUE(resource.Load(1, u"PNG"));
  // The second load replaces the first, so the width and the byte count are those of image 223.
  ASSERT_TRUE(resource.Load(5, u"PNG"));
  EXPECT_EQ(resource.bitmap->Width(), 85);
  EXPECT_EQ(resource.buffer->size(), ProgramPng(223).size());
  // A failed load does not keep the earlier image: both the bitmap and the buffer end up null.
  EXPECT_FALSE(resource.Load(3, u"PNG"));
  EXPECT_EQ(resource.bitmap, nullptr);
  EXPECT_EQ(resource.buffer, nullptr);
}

// Runs without the fixture, so Load reads the program's own resources. Entry 229 is the one icon.
TEST(ProgramResourcesTest, EveryImageDecodesAtItsSize) {
  struct Case {
    unsigned id;
    const char16_t* type;
    int width, height;
    bool alpha;  // some pixel is not opaque
  } cases[] = {
      {180, u"PNG", 945, 614, true},  {200, u"PNG", 212, 72, false}, {201, u"PNG", 212, 72, false},
      {204, u"PNG", 145, 50, false},  {205, u"PNG", 145, 50, false}, {207, u"PNG", 145, 50, false},
      {209, u"PNG", 145, 50, false},  {214, u"PNG", 18, 18, true},   {215, u"PNG", 18, 18, true},
      {217, u"PNG", 18, 18, true},    {219, u"PNG", 85, 27, true},   {220, u"PNG", 85, 27, true},
      {222, u"PNG", 85, 27, true},    {223, u"PNG", 85, 27, true},   {225, u"PNG", 85, 27, true},
      {227, u"PNG", 597, 26, false},  {228, u"PNG", 597, 26, false}, {229, u"ICON", 128, 128, true},
  };
  for (const Case& c : cases) {
    GdiPlusResource resource;
    ASSERT_TRUE(resource.Load(c.id, c.type)) << c.id;
    EXPECT_EQ(resource.bitmap->Width(), c.width) << c.id;
    EXPECT_EQ(resource.bitmap->Height(), c.height) << c.id;
    bool translucent = false;
    // The outer loop stops after the row where the first pixel below full alpha is found.
    for (int y = 0; y < c.height && !translucent; ++y) {
      for (int x = 0; x < c.width; ++x) translucent |= platform::paint::AlphaOf(resource.bitmap->Pixel(x, y)) < 255;
    }
    EXPECT_EQ(translucent, c.alpha) << c.id;
  }
  // The table has as many cases as the program has entries, so every resource is checked.
  EXPECT_EQ(res::ProgramResources().Entries().size(), std::size(cases));
}

}  // namespace
