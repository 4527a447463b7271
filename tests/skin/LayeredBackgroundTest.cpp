// The layered background from PNG 180 and the layered-window functions found
// by name, with the "not found" paths.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "skin/ApplyLayeredPngBackground.h"
#include "skin/GdiPlusResource.h"
#include "skin/LoadLayeredWindowApi.h"

namespace {

using platform::paint::AlphaOf;
using platform::paint::Argb;

// Records what the layered-window functions ask of a window.
class RecordingWindow : public platform::LayeredWindowTarget {
 public:
  // Only sets a flag. The tests read it to check that the layered style was asked for, including
  // on the paths where nothing is shown.
  void AddLayeredStyle() override { layered = true; }
  bool HasLayeredStyle() const override { return layered; }
  // A fixed screen position, so the tests can check that an update with no destination leaves the
  // window's top-left corner at (40, 30).
  platform::paint::Point ScreenPosition() const override { return {40, 30}; }
  void SetLayeredImage(const platform::paint::Bitmap& image, platform::paint::Point position,
                       platform::paint::Size size) override {
    // Every call appends one record, so the number of images shows how many updates reached the
    // window, and the refused calls add none.
    images.push_back({image, position, size});
  }
  void SetLayeredAttributes(std::uint32_t key, std::uint8_t alpha, std::uint32_t flags) override {
    // Records each attributes call in order, so the tests can check the key and flags of a single
    // successful call.
    attributes.push_back({key, alpha, flags});
  }

  struct Image {
    platform::paint::Bitmap bitmap;
    platform::paint::Point position;
    platform::paint::Size size;
  };
  struct Attributes {
    std::uint32_t key;
    std::uint8_t alpha;
    std::uint32_t flags;
  };
  bool layered = false;
  std::vector<Image> images;
  std::vector<Attributes> attributes;
};

// Looks the functions up again with some names missing, and restores them.
class MissingFunctions {
 public:
  // Marks each named function missing, then looks the functions up again so the globals become
  // null for those names. The object therefore has to live for the whole of the check that needs
  // them gone.
  explicit MissingFunctions(std::vector<const char*> names) : names_(std::move(names)) {
    for (const char* name : names_) platform::SetWindowSystemFunctionMissing(name, true);
    LoadLayeredWindowApi();
  }
  // Clears the marks and looks the functions up again, so tests that run later find both
  // functions.
  ~MissingFunctions() {
    for (const char* name : names_) platform::SetWindowSystemFunctionMissing(name, false);
    LoadLayeredWindowApi();
  }

 private:
  std::vector<const char*> names_;
};

// The blend each call is expected to fill in: source-over with a constant opacity of 250 and
// per-pixel source alpha.
const platform::BlendFunction kExpectedBlend{platform::AC_SRC_OVER, 0, 250, platform::AC_SRC_ALPHA};

// Depends on the lookup that ran at start-up. It also checks that each test which removes
// functions has put them back.
TEST(LayeredBackgroundTest, StartUpFoundBothFunctions) {
  EXPECT_NE(g_hUser32, nullptr);
  EXPECT_NE(g_pfnUpdateLayeredWindow, nullptr);
  EXPECT_NE(g_pfnSetLayeredWindowAttributes, nullptr);
}

TEST(LayeredBackgroundTest, Png180BecomesThePremultipliedPictureAtConstantOpacity) {
  RecordingWindow window;
  platform::BlendFunction blend;
  platform::paint::Surface memoryDC;
  // Both the blend and the memory surface are output parameters that the call fills in.
  ApplyLayeredPngBackground(window, 180, &blend, &memoryDC);
  EXPECT_TRUE(window.layered);
  EXPECT_EQ(blend, kExpectedBlend);
  ASSERT_EQ(window.images.size(), 1u);
  const auto& shown = window.images[0];
  EXPECT_EQ(shown.position, (platform::paint::Point{40, 30}));  // keeps its top-left corner
  EXPECT_EQ(shown.size, (platform::paint::Size{945, 614}));
  ASSERT_EQ(shown.bitmap.Width(), 945);
  ASSERT_EQ(shown.bitmap.Height(), 614);
  EXPECT_EQ(shown.bitmap.Format(), platform::paint::PixelFormat::PremultipliedArgb);
  EXPECT_EQ(memoryDC.GetSize(), (platform::paint::Size{945, 614}));

  GdiPlusResource png;
  ASSERT_TRUE(png.Load(180, u"PNG"));
  int opaque = 0, clear = 0;
  for (int y = 0; y < 614; ++y) {
    for (int x = 0; x < 945; ++x) {
      const Argb in = png.bitmap->Pixel(x, y), out = shown.bitmap.Pixel(x, y);
      const int a = AlphaOf(in);
      // The premultiplied alpha is the source alpha scaled by 250/255 and rounded. For example, a
      // = 255 gives (63750 + 127) / 255 = 250, a = 128 gives (32000 + 127) / 255 = 125, and a = 0
      // stays 0.
      ASSERT_EQ(AlphaOf(out), (a * 250 + 127) / 255) << x << "," << y;
      for (int shift : {0, 8, 16}) {
        // Each colour channel is first premultiplied by its own alpha and then scaled by the
        // constant opacity. The 1.5 tolerance covers the rounding at both steps.
        const double expected = ((in >> shift) & 0xFF) * a / 255.0 * 250.0 / 255.0;
        ASSERT_NEAR((out >> shift) & 0xFF, expected, 1.5) << x << "," << y;
      }
      opaque += a == 255;
      if (a == 0) {
        ++clear;
        // A pixel with zero alpha must be zero in every channel, not only in alpha.
        ASSERT_EQ(out, 0u) << x << "," << y;
      }
    }
  }
  EXPECT_GT(opaque, 0);  // both kinds of pixel were seen: 255 became 250, 0 stayed 0
  EXPECT_GT(clear, 0);
}

TEST(LayeredBackgroundTest, WithoutUpdateLayeredWindowNothingIsShown) {
  // With only UpdateLayeredWindow missing, the style is still added and the picture is still drawn
  // into the memory surface, but no image reaches the window.
  MissingFunctions missing({"UpdateLayeredWindow"});
  ASSERT_EQ(g_pfnUpdateLayeredWindow, nullptr);
  ASSERT_NE(g_pfnSetLayeredWindowAttributes, nullptr);
  RecordingWindow window;
  platform::BlendFunction blend;
  platform::paint::Surface memoryDC;
  ApplyLayeredPngBackground(window, 180, &blend, &memoryDC);
  EXPECT_TRUE(window.layered);
  EXPECT_TRUE(window.images.empty());
  EXPECT_EQ(blend, kExpectedBlend);
  EXPECT_EQ(memoryDC.GetSize(), (platform::paint::Size{945, 614}));  // drawn all the same
}

TEST(LayeredBackgroundTest, ImageThatDoesNotLoadLeavesAnEmptySurface) {
  RecordingWindow window;
  platform::BlendFunction blend;
  // The surface starts at 3 by 3, so finding it null afterwards shows that a failed load releases
  // what was there.
  platform::paint::Surface memoryDC({3, 3});
  ApplyLayeredPngBackground(window, 999, &blend, &memoryDC);
  EXPECT_TRUE(window.layered);
  EXPECT_TRUE(window.images.empty());
  EXPECT_TRUE(memoryDC.IsNull());
  EXPECT_EQ(blend, kExpectedBlend);
}

TEST(LayeredBackgroundTest, LookupByName) {
  {
    // The library handle stays loaded while both function pointers are null. Leaving the block
    // restores both pointers.
    MissingFunctions missing({"UpdateLayeredWindow", "SetLayeredWindowAttributes"});
    EXPECT_NE(g_hUser32, nullptr);
    EXPECT_EQ(g_pfnUpdateLayeredWindow, nullptr);
    EXPECT_EQ(g_pfnSetLayeredWindowAttributes, nullptr);
  }
  EXPECT_NE(g_pfnUpdateLayeredWindow, nullptr);
  EXPECT_NE(g_pfnSetLayeredWindowAttributes, nullptr);

  // Lookups by name return null for an unknown function, for a null library and for a library that
  // does not load. Freeing null is accepted.
  platform::WindowSystemLibrary* library = platform::LoadWindowSystemLibrary("user32.dll");
  EXPECT_NE(library, nullptr);
  EXPECT_EQ(platform::FindWindowSystemFunction(library, "NoSuchFunction"), nullptr);
  EXPECT_EQ(platform::FindWindowSystemFunction(nullptr, "UpdateLayeredWindow"), nullptr);
  EXPECT_EQ(platform::LoadWindowSystemLibrary("Gdi32.dll"), nullptr);
  platform::FreeWindowSystemLibrary(library);
  platform::FreeWindowSystemLibrary(nullptr);

  // Clears the handle and the pointers. Loading again afterwards leaves the state that later tests
  // expect.
  FreeLayeredWindowApi();
  EXPECT_EQ(g_hUser32, nullptr);
  EXPECT_EQ(g_pfnUpdateLayeredWindow, nullptr);
  LoadLayeredWindowApi();
  EXPECT_NE(g_pfnUpdateLayeredWindow, nullptr);
}

TEST(LayeredBackgroundTest, SetLayeredWindowAttributesReachesTheWindow) {
  RecordingWindow window;
  ASSERT_NE(g_pfnSetLayeredWindowAttributes, nullptr);
  EXPECT_TRUE(g_pfnSetLayeredWindowAttributes(&window, 0x00FF00FF, 0, platform::LWA_COLORKEY));
  // The null window returns false and records nothing, so only the first call appears in the
  // attributes.
  EXPECT_FALSE(g_pfnSetLayeredWindowAttributes(nullptr, 0x00FF00FF, 0, platform::LWA_COLORKEY));
  ASSERT_EQ(window.attributes.size(), 1u);
  EXPECT_EQ(window.attributes[0].key, 0x00FF00FFu);
  EXPECT_EQ(window.attributes[0].flags, platform::LWA_COLORKEY);
}

TEST(LayeredBackgroundTest, UpdateLayeredWindowComposesTheRequestedBlock) {
  platform::paint::Surface surface({4, 4});
  // With the origin at (10, 10), the source point (11, 11) is the surface's pixel (1, 1). The 2 by
  // 2 block therefore starts at the half-transparent pixel.
  surface.SetOrigin({10, 10});
  surface.Pixels().Fill(0xFF204060u);
  surface.Pixels().SetPixel(1, 1, 0x80402000u);  // premultiplied, half transparent
  RecordingWindow window;
  const platform::paint::Point source{11, 11};
  const platform::paint::Size size{2, 2};
  ASSERT_TRUE(g_pfnUpdateLayeredWindow(&window, nullptr, &size, &surface, &source, 0, &kExpectedBlend,
                                        platform::ULW_ALPHA));
  ASSERT_EQ(window.images.size(), 1u);
  EXPECT_EQ(window.images[0].position, window.ScreenPosition());  // no destination: stays where it is
  // Block pixel (0, 0) is 0x80402000 scaled by 250/255: 128 becomes 125 (0x7D), 0x40 becomes 63
  // (0x3F), and 0x20 becomes 31 (0x1F).
  EXPECT_EQ(window.images[0].bitmap.Pixel(0, 0), 0x7D3F1F00u);    // every channel times 250/255
  // Block pixel (1, 1) is the surface's (2, 2), which holds the fill 0xFF204060. It becomes 0xFA,
  // 0x1F, 0x3F, and 96 becomes 94 (0x5E).
  EXPECT_EQ(window.images[0].bitmap.Pixel(1, 1), 0xFA1F3F5Eu);
  // A colour-key update is refused, and so is a null source surface.
  EXPECT_FALSE(g_pfnUpdateLayeredWindow(&window, nullptr, &size, &surface, &source, 0x00FF00FF, &kExpectedBlend,
                                         platform::ULW_COLORKEY));
  EXPECT_FALSE(g_pfnUpdateLayeredWindow(&window, nullptr, &size, nullptr, &source, 0, &kExpectedBlend,
                                         platform::ULW_ALPHA));
  // A picture too large to allocate is refused, not written through.
  const platform::paint::Size huge{INT_MAX, 2};
  EXPECT_FALSE(g_pfnUpdateLayeredWindow(&window, nullptr, &huge, &surface, &source, 0, &kExpectedBlend,
                                         platform::ULW_ALPHA));
  // The count is still one, so none of the three refused calls wrote an image.
  EXPECT_EQ(window.images.size(), 1u);
}

}  // namespace
