// Building layers and styles: defaults, the records the building
// operations append, and copies that are independent and uncached.
#include <gtest/gtest.h>

#include <memory>

#include "tests/skin/style/StyleTestSupport.h"

namespace {

using namespace style_test;
using platform::paint::Region;

TEST(LayerBuild, NewLayerHasRectangularShapeNoBordersAndNoCapture) {
  const Rect rect{3, 4, 50, 20};
  const Layer layer(rect);
  EXPECT_EQ(layer.rect, rect);
  // A new layer's region covers exactly its rectangle.
  EXPECT_EQ(layer.region, Region(rect));
  for (const Border& border : layer.borders) {
    EXPECT_EQ(border.thickness, 0);
    EXPECT_EQ(border.radius, 0);
    EXPECT_EQ(border.shape, ShapeRect);
  }
  EXPECT_EQ(layer.cached, 0);
  EXPECT_TRUE(layer.cache.IsNull());
  EXPECT_TRUE(layer.ops.empty() && layer.texts.empty() && layer.images.empty());
}

TEST(LayerBuild, AddOpAppendsOperationsWithEveryFieldZero) {
  Layer layer({0, 0, 10, 10});
  // Indices count up from 0 in the order the operations were added.
  EXPECT_EQ(layer.AddOp(), 0);
  EXPECT_EQ(layer.AddOp(), 1);
  for (const DrawOp& op : layer.ops) {
    EXPECT_EQ(op.rect, Rect{});
    EXPECT_EQ(op.colour1 | op.colour2 | op.colour3, 0u);
    // An OR of the fields is zero only when every one of them is zero.
    EXPECT_EQ(op.kind | op.shape | op.param | op.regionIndex1 | op.regionIndex2, 0);
    EXPECT_EQ(op.value1 + op.value2 + op.value3, 0.0f);
    EXPECT_FALSE(op.region.has_value());
  }
}

TEST(LayerBuild, ImagesAndTextsAreAddressedByTheirOperations) {
  Layer layer({0, 0, 10, 10});
  // Each image gets an OpImage operation whose param is that image's index in images, so the first
  // is 0 and the second is 1.
  layer.AddImage(217, u"PNG", 1, 2, 3, 4);
  layer.AddImage(218, u"PNG", 0, 0, 0, 0);
  // Returns the operation's index, which is 2 after the two images. Its param, 0, indexes texts.
  EXPECT_EQ(layer.AddText(u"下载", 1, 0x80112233u, 12, 1, u"宋体", 5, 6), 2);

  ASSERT_EQ(layer.ops.size(), 3u);
  EXPECT_EQ(layer.ops[0].kind, OpImage);
  EXPECT_EQ(layer.ops[0].param, 0);
  EXPECT_EQ(layer.ops[1].kind, OpImage);
  EXPECT_EQ(layer.ops[1].param, 1);
  EXPECT_EQ(layer.ops[2].kind, OpText);
  EXPECT_EQ(layer.ops[2].param, 0);
  EXPECT_EQ(layer.ops[2].colour1, 0x80112233u);
  EXPECT_EQ(layer.ops[2].rect, Rect{});  // follows the layer rectangle

  ASSERT_EQ(layer.images.size(), 2u);
  const ImageItem& image = layer.images[0];
  EXPECT_EQ(image.resourceId, 217);
  EXPECT_EQ(image.mode, 1);
  EXPECT_EQ(image.effect, 2);
  EXPECT_EQ(image.offsetX, 3);
  EXPECT_EQ(image.offsetY, 4);
  // These fields were not passed, so every inset must be zero.
  EXPECT_EQ(image.insetX + image.insetY + layer.images[1].insetX + layer.images[1].insetY, 0);

  ASSERT_EQ(layer.texts.size(), 1u);
  const TextItem& text = layer.texts[0];
  EXPECT_EQ(text.text, u"下载");
  EXPECT_EQ(text.fontFamily, u"宋体");
  EXPECT_EQ(text.align, 1);
  EXPECT_EQ(text.size, 12);
  EXPECT_EQ(text.fontStyle, 1);
  EXPECT_EQ(text.marginX, 5.0f);
  EXPECT_EQ(text.marginY, 6.0f);
}

TEST(LayerCopy, CopyOfARenderedLayerIsIndependentAndUncached) {
  Style style;
  Layer built({0, 0, 40, 20});
  built.borders[0].thickness = 1;
  // Adds a region operation, so that Paint stores a region which the copy must then own.
  const int regionOp = AddKind(built, OpShapeRegion, 0, {5, 5, 10, 10});
  built.AddText(u"A", 0, kBlack, 10, 0, u"", 0, 0);
  style.layers.push_back(built);
  Surface target = Backdrop(40, 20);
  Paint(style, target);
  // Painting marks the layer as cached.
  ASSERT_EQ(style.layers[0].cached, 1);
  ASSERT_TRUE(style.layers[0].ops[regionOp].region.has_value());

  auto source = std::make_unique<Layer>(style.layers[0]);
  // Set explicitly, so a copy reading 0 shows that the flag is not carried over.
  source->cached = 1;  // a copy never inherits the flag
  const Region expected = *source->ops[regionOp].region;
  const Layer copy(*source);
  // Destroying the source before reading the copy shows that the copy's region does not depend on
  // it.
  source.reset();  // the copy owns its own regions

  EXPECT_EQ(copy.cached, 0);
  EXPECT_TRUE(copy.cache.IsNull());
  EXPECT_EQ(copy.rect, (Rect{0, 0, 40, 20}));
  EXPECT_EQ(copy.borders[0].thickness, 1);
  EXPECT_EQ(copy.ops.size(), 2u);
  EXPECT_EQ(copy.texts.size(), 1u);
  ASSERT_TRUE(copy.ops[regionOp].region.has_value());
  EXPECT_EQ(*copy.ops[regionOp].region, expected);
  EXPECT_TRUE(copy.ops[regionOp].region->Contains(10, 10));
}

TEST(StyleBuild, ASixthLayerKeepsTheOrderAndTheEarlierLayersRenderAfresh) {
  Style style;
  // The colours 0xFF000000 + i differ only in the blue channel, so each layer can be told apart by
  // its first operation.
  for (int i = 0; i < 5; ++i) style.layers.push_back(FillLayer({i * 10, 0, 10, 10}, 0xFF000000u + i));
  Surface target = Backdrop(60, 10);
  Paint(style, target);
  for (const Layer& layer : style.layers) ASSERT_EQ(layer.cached, 1);

  // The test expects the first five layers to come back uncached after the sixth is added. A copy
  // of a layer never keeps the cached flag, as LayerCopy checks.
  style.layers.push_back(FillLayer({50, 0, 10, 10}, 0xFF000005u));
  ASSERT_EQ(style.layers.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // The layers keep the order in which they were added.
    EXPECT_EQ(style.layers[i].ops[0].colour1, 0xFF000000u + i) << i;
    if (i < 5) {
      EXPECT_EQ(style.layers[i].cached, 0) << i;  // moved as copies
    }
  }
}

}  // namespace
