// Building and copying layers.
#include "skin/style/Layer.h"

// Borders start with transparent colours and thickness, radius and shape 0, unlike Border's
// defaults; SetRect then gives every border ShapeRect.
Layer::Layer(const platform::paint::Rect& rect) {
  for (Border& border : borders) {
    border.colour = border.colour2 = 0;
    border.thickness = border.radius = border.shape = 0;
  }
  ops.reserve(10);
  texts.reserve(10);
  SetRect(rect);
}

// cached, cache and the render-time pointers keep their defaults, so the copy has no capture and
// renders afresh; copying ops copies each operation's optional region.
Layer::Layer(const Layer& other)
    : rect(other.rect),
      region(other.region),
      borders(other.borders),
      ops(other.ops),
      texts(other.texts),
      images(other.images) {}

Layer& Layer::operator=(const Layer& other) {
  if (this == &other) return *this;
  // Everything is first copied into a local layer, then assigned or moved from it.
  Layer copy(other);
  rect = copy.rect;
  region = copy.region;
  borders = copy.borders;
  ops = std::move(copy.ops);
  texts = std::move(copy.texts);
  images = std::move(copy.images);
  // The capture and render pointers belong to the old contents, so they are cleared, not copied.
  cached = 0;
  cache = platform::paint::Surface();
  graphics = nullptr;
  memDC = nullptr;
  currentOp = nullptr;
  return *this;
}

void Layer::SetRect(const platform::paint::Rect& newRect) {
  rect = newRect;
  for (Border& border : borders) border.shape = ShapeRect;
  // Emptying first and then uniting with rect leaves region exactly equal to rect, whatever it
  // held before.
  region.MakeEmpty();
  region.Combine(platform::paint::Region(rect), platform::paint::CombineMode::Union);
}

int Layer::AddOp() {
  ops.emplace_back();
  // The new operation's index: the third operation added returns 2.
  return static_cast<int>(ops.size()) - 1;
}

void Layer::AddImage(int resourceId, const char16_t* resourceType, int mode, int effect, int offsetX, int offsetY) {
  images.push_back(ImageItem{.mode = mode,
                             .effect = effect,
                             .offsetX = offsetX,
                             .offsetY = offsetY,
                             .resourceId = resourceId,
                             .resourceType = resourceType});
  // The reference stays valid only until ops grows again; param then names the image just
  // appended.
  DrawOp& op = ops[AddOp()];
  op.kind = OpImage;
  op.param = static_cast<int>(images.size()) - 1;
}

int Layer::AddText(std::u16string text, int align, platform::paint::Argb colour, int size, int fontStyle,
                   std::u16string fontFamily, int marginX, int marginY) {
  texts.push_back(TextItem{.fontFamily = std::move(fontFamily),
                           .marginX = float(marginX),
                           .marginY = float(marginY),
                           .align = align,
                           .size = size,
                           .fontStyle = fontStyle,
                           .text = std::move(text)});
  const int index = AddOp();
  DrawOp& op = ops[index];
  op.kind = OpText;
  op.param = static_cast<int>(texts.size()) - 1;
  op.colour1 = colour;
  return index;
}

void Layer::ResetOps(int fromIndex) {
  cached = 0;
  cache = platform::paint::Surface();
  if (fromIndex < 0 || fromIndex > static_cast<int>(ops.size())) return;
  // E.g. with 5 operations, ResetOps(3) zeroes the sizes of operations 3 and 4, while ResetOps(5)
  // only drops the capture.
  for (std::size_t i = std::size_t(fromIndex); i < ops.size(); ++i) ops[i].rect.width = ops[i].rect.height = 0;
}
