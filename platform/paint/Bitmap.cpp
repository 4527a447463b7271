/*
 * Wraps a QImage behind the Bitmap interface so that callers never see Qt, while ImageOf and
 * BitmapFromImage give the rest of the paint layer direct access to it. Copying always deep-copies
 * the pixels, and moving swaps the images and leaves the source null but still usable. Pixels are
 * stored as straight or premultiplied 32-bit ARGB, and decoding always produces straight alpha.
 */
#include "platform/paint/Bitmap.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/paint/QtAccess.h"

namespace platform::paint {

struct Bitmap::Impl {
  QImage image;
};

namespace {

// Any format other than Argb maps to premultiplied, so the two enum values cover both Qt formats
// used here.
QImage::Format QtFormat(PixelFormat format) {
  return format == PixelFormat::Argb ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

Bitmap::Bitmap() : impl_(std::make_unique<Impl>()) {}

Bitmap::Bitmap(int width, int height, PixelFormat format) : Bitmap() {
  if (width <= 0 || height <= 0) return;
  impl_->image = QImage(width, height, QtFormat(format));
  // Filling with 0 makes every pixel transparent black in either format.
  impl_->image.fill(0);
}

// Copies are deep: a canvas may be drawing into the original, and Qt's
// implicit sharing would let that drawing show in the copy.
Bitmap::Bitmap(const Bitmap& other) : impl_(std::make_unique<Impl>(Impl{other.impl_->image.copy()})) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) impl_->image = other.impl_->image.copy();
  return *this;
}

// The moved-from object gets a fresh Impl holding a null image, so its methods stay callable and
// it reports IsNull.
Bitmap::Bitmap(Bitmap&& other) noexcept : impl_(std::make_unique<Impl>()) {
  std::swap(impl_->image, other.impl_->image);
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  std::swap(impl_->image, other.impl_->image);
  // Clearing the source releases the old image now, instead of leaving it alive in the moved-from
  // object.
  other.impl_->image = QImage();
  return *this;
}

Bitmap::~Bitmap() = default;

Bitmap Bitmap::Decode(std::span<const std::uint8_t> bytes) {
  Bitmap result;
  if (bytes.empty()) return result;
  // fromRawData does not copy, which is fine because `bytes` outlives the reader inside this call.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QImage image = reader.read();
  if (image.isNull()) return result;
  // Decoded images of any format, premultiplied included, come out as straight ARGB.
  result.impl_->image = image.convertToFormat(QImage::Format_ARGB32);
  return result;
}

bool Bitmap::IsNull() const { return impl_->image.isNull(); }
int Bitmap::Width() const { return impl_->image.width(); }
int Bitmap::Height() const { return impl_->image.height(); }

PixelFormat Bitmap::Format() const {
  // Any Qt format other than premultiplied reports Argb; the constructors and converters here only
  // create these two formats.
  return impl_->image.format() == QImage::Format_ARGB32_Premultiplied ? PixelFormat::PremultipliedArgb
                                                                      : PixelFormat::Argb;
}

Argb Bitmap::Pixel(int x, int y) const { return Row(y)[x]; }
void Bitmap::SetPixel(int x, int y, Argb value) { Row(y)[x] = value; }

// There is no bounds check: `y` must lie in 0 to Height()-1. The non-const scanLine would detach a
// shared image, but copies here are already deep.
std::uint32_t* Bitmap::Row(int y) { return reinterpret_cast<std::uint32_t*>(impl_->image.scanLine(y)); }

const std::uint32_t* Bitmap::Row(int y) const {
  // constScanLine reads without detaching the image.
  return reinterpret_cast<const std::uint32_t*>(impl_->image.constScanLine(y));
}

void Bitmap::Fill(Argb value) {
  if (!IsNull()) impl_->image.fill(value);
}

Bitmap Bitmap::ConvertedTo(PixelFormat format) const {
  Bitmap result;
  if (IsNull()) return result;
  const QImage::Format target = QtFormat(format);
  // A same-format conversion still uses copy(), so that the result never shares pixels with this
  // bitmap.
  result.impl_->image = impl_->image.format() == target ? impl_->image.copy() : impl_->image.convertToFormat(target);
  return result;
}

Bitmap Bitmap::Copy(const Rect& rect) const {
  Bitmap result;
  // Clipping to the image's rectangle keeps the copy inside bounds. For a null image that
  // rectangle is empty, so the result is null.
  QRect area = QRect(rect.x, rect.y, rect.width, rect.height).intersected(impl_->image.rect());
  if (!area.isEmpty()) result.impl_->image = impl_->image.copy(area);
  return result;
}

bool Bitmap::SavePng(const std::string& path) const {
  // A null bitmap returns false without creating the file.
  return !IsNull() && impl_->image.save(QString::fromStdString(path), "PNG");
}

std::vector<std::uint8_t> Bitmap::EncodePng() const {
  if (IsNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!impl_->image.save(&buffer, "PNG")) return {};
  return {bytes.begin(), bytes.end()};
}

// These accessors give Qt code the image itself, not a copy, so drawing through them changes the
// bitmap.
QImage& ImageOf(Bitmap& bitmap) { return bitmap.impl().image; }
const QImage& ImageOf(const Bitmap& bitmap) { return bitmap.impl().image; }

Bitmap BitmapFromImage(const QImage& image) {
  Bitmap result;
  if (image.isNull()) return result;
  const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
  // A premultiplied image keeps its format and other formats become straight ARGB, giving the same
  // two formats as the rest of Bitmap; copy() keeps it independent of the caller's image.
  ImageOf(result) = premultiplied ? image.copy() : image.convertToFormat(QImage::Format_ARGB32);
  return result;
}

}  // namespace platform::paint
