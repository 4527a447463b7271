// The skin's art, drawn with QPainter. Everything is deterministic (fixed
// random seeds), so running the generator again gives the same images.
#include "SkinArt.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <random>

namespace skin_gen {

namespace {

// Palette shared by the background, the buttons and the icon: golds for faces, rims and
// window-button signs, the two ends of the panel gradient, a dark ink for labels on gold, and a
// teal used by one small-button style.
const QColor kGoldLight(0xF6, 0xD5, 0x84);
const QColor kGold(0xDC, 0xA6, 0x46);
const QColor kGoldDark(0x9C, 0x66, 0x1C);
const QColor kPanelTop(0x11, 0x19, 0x24);
const QColor kPanelBottom(0x09, 0x0D, 0x13);
const QColor kInk(0x2A, 0x17, 0x04);
const QColor kTeal(0x4C, 0xC3, 0xC9);

// The window's panel inside the soft edge, and the card that frames the
// folder row, the progress row and the big buttons.
const QRectF kPanel(14, 12, 917, 590);
// The card's rectangle, drawn by DrawCard; kPanel is the clip for the whole scene and the shape of
// its shadow and rim.
const QRectF kCard(100, 330, 745, 166);
// The y where sky meets water: the sky gradient ends here, each range closes its base 2 px below
// it, and the water, reflections, glitter and ripples all start from it.
constexpr qreal kHorizon = 258;

QImage NewImage(int w, int h) {
  // Premultiplied ARGB, the same format Blurred works in, so transparent layers composite by alpha
  // and blur without colour bleeding in from transparent pixels.
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QPainterPath Rounded(const QRectF& r, qreal radius) {
  // One radius for both axes; every panel, card, button, groove and rim outline below comes from
  // this helper.
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// Three box-blur passes per axis: close to a Gaussian of about radius/2.
QImage Blurred(QImage image, int radius) {
  // Zero or a negative radius returns the image unchanged.
  if (radius <= 0) return image;
  // Each pixel is then one 32-bit word holding four 8-bit channels, which the passes below unpack
  // by shifting.
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  // Holds a copy of the current row or column, so each pass reads the original values while
  // writing blurred ones in place; sized to the longer side so one buffer serves both directions.
  std::vector<quint32> line(std::max(w, h));
  auto pass = [&](bool horizontal) {
    // A horizontal pass walks h rows of w pixels each; a vertical pass walks w columns of h pixels
    // each.
    const int count = horizontal ? h : w, length = horizontal ? w : h;
    for (int i = 0; i < count; ++i) {
      // Pixel k along row i (horizontal) or column i (vertical), returned by reference so it can
      // be written back.
      auto at = [&](int k) -> quint32& {
        return horizontal ? reinterpret_cast<quint32*>(image.scanLine(i))[k]
                          : reinterpret_cast<quint32*>(image.scanLine(k))[i];
      };
      for (int k = 0; k < length; ++k) line[k] = at(k);
      for (int k = 0; k < length; ++k) {
        int sum[4] = {0, 0, 0, 0}, n = 0;
        // A window of 2*radius+1 samples, with indices past either end clamped to the edge pixel,
        // so borders repeat instead of fading. With radius 2 at k=0 the samples are pixels 0, 0,
        // 0, 1, 2 and n ends at 5.
        for (int d = -radius; d <= radius; ++d) {
          const int j = std::clamp(k + d, 0, length - 1);
          // Channel c occupies bits 8c to 8c+7; each of the four is summed on its own.
          for (int c = 0; c < 4; ++c) sum[c] += (line[j] >> (8 * c)) & 0xFF;
          ++n;
        }
        quint32 v = 0;
        // Each channel's integer average is shifted back into its own byte.
        for (int c = 0; c < 4; ++c) v |= quint32(sum[c] / n) << (8 * c);
        at(k) = v;
      }
    }
  };
  // Three horizontal-then-vertical rounds; repeating a box filter is what brings the result near a
  // Gaussian.
  for (int p = 0; p < 3; ++p) {
    pass(true);
    pass(false);
  }
  return image;
}

void SoftShadow(QPainter& p, const QPainterPath& shape, const QColor& colour, int blur, QPointF offset,
                QSize size) {
  // The shape, moved by offset and filled with colour, goes on its own transparent layer of the
  // given size; anything outside that size is lost. The blurred layer is composited at the
  // painter's origin, and every caller then paints the real shape over it so the blur shows only
  // around and below.
  QImage layer = NewImage(size.width(), size.height());
  {
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::Antialiasing);
    lp.fillPath(shape.translated(offset), colour);
  }
  p.drawImage(0, 0, Blurred(layer, blur));
}

QFont CjkFont(int px, bool bold = false) {
  QFont f(CjkFamily());
  f.setPixelSize(px);
  f.setBold(bold);
  // Hinting off so glyph outlines keep their shape at each pixel size instead of snapping to the
  // pixel grid.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// Text centred on a point's line, with a one-pixel emboss under it.
void EmbossedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& ink,
                  const QColor& emboss) {
  p.setFont(font);
  // The emboss colour is drawn 1 px lower first and the ink on top, so only the emboss's lower
  // edge stays visible.
  p.setPen(emboss);
  p.drawText(box.translated(0, 1), Qt::AlignCenter, text);
  p.setPen(ink);
  p.drawText(box, Qt::AlignCenter, text);
}

// ---- background ------------------------------------------------------------

double Ridge(double x, const double* phase, double scale) {
  // Four sines weighted 0.5, 0.28, 0.12 and 0.04 (summing to 0.94), so the result stays within
  // about -0.94 to 0.94. scale shortens the three longer wavelengths for nearer ranges; the 7 px
  // term ignores it.
  return std::sin(x / 97.0 * scale + phase[0]) * 0.5 + std::sin(x / 41.0 * scale + phase[1]) * 0.28 +
         std::sin(x / 17.0 * scale + phase[2]) * 0.12 + std::sin(x / 7.0 + phase[3]) * 0.04;
}

QPainterPath Mountains(std::mt19937& rng, double base, double amplitude, double scale) {
  std::uniform_real_distribution<double> angle(0, 6.283);
  // Four phases per range from the shared generator, so each range differs while the whole run
  // repeats exactly.
  const double phase[4] = {angle(rng), angle(rng), angle(rng), angle(rng)};
  // Starts at the left edge just below the horizon, traces the ridge every 3 px across the full
  // width, then returns below the horizon, so the fill covers everything from ridge down to water.
  QPainterPath path(QPointF(0, kHorizon + 2));
  for (int x = 0; x <= kWidth; x += 3) {
    const double ridge = Ridge(x, phase, scale);
    // Height above base is amplitude*(0.55+0.45*ridge). For the far range (base 214, amplitude 62)
    // peaks reach about y=154 and troughs about y=206.
    path.lineTo(x, base - amplitude * (0.55 + 0.45 * ridge));
  }
  path.lineTo(kWidth, kHorizon + 2);
  path.closeSubpath();
  return path;
}

void DrawScene(QPainter& p) {
  // Every random draw below comes from this generator in a fixed order, so adding, removing or
  // reordering a draw changes all stars, ranges, mist, glitter and ripples after it.
  std::mt19937 rng(1729);
  // Sky.
  QLinearGradient sky(0, kPanel.top(), 0, kHorizon);
  sky.setColorAt(0, QColor(0x08, 0x10, 0x1B));
  sky.setColorAt(0.65, QColor(0x15, 0x2B, 0x3D));
  sky.setColorAt(1, QColor(0x2A, 0x46, 0x55));
  // Fills the full width; the panel clip set by DrawBackground trims it to the rounded panel.
  p.fillRect(QRectF(0, 0, kWidth, kHorizon), sky);
  // Stars, thinning towards the horizon.
  std::uniform_real_distribution<double> ux(kPanel.left(), kPanel.right()), uy(0, 1), u(0, 1);
  const QPointF moon(702, 112);
  for (int i = 0; i < 170; ++i) {
    // pow(u, 1.6) pushes values toward 0, so stars crowd the top; y spans from 8 px to 208 px
    // below the panel top.
    const double y = kPanel.top() + 8 + std::pow(uy(rng), 1.6) * 200;
    const QPointF star(ux(rng), y);
    // Keeps the moon and the inside of its halo clear of stars.
    if (QLineF(star, moon).length() < 70) continue;
    const double size = 0.5 + u(rng) * 1.1;
    p.setPen(Qt::NoPen);
    // Alpha falls with height as 40+170*u*(1-(y-12)/260): at y=20 the brightest star gets about
    // 205, at y=220 at most about 74.
    p.setBrush(QColor(255, 246, 225, int(40 + 170 * u(rng) * (1.0 - (y - 12) / 260.0))));
    p.drawEllipse(star, size, size);
  }
  // Moon and its halo.
  QRadialGradient halo(moon, 190);
  halo.setColorAt(0, QColor(250, 232, 190, 80));
  halo.setColorAt(0.25, QColor(250, 232, 190, 28));
  halo.setColorAt(1, QColor(250, 232, 190, 0));
  // The halo gradient is filled over the whole sky and reaches zero alpha at radius 190.
  p.fillRect(QRectF(0, 0, kWidth, kHorizon), halo);
  // The disc gradient is centred up and left of the moon's centre, which shades the disc toward
  // its lower right.
  QRadialGradient disc(moon + QPointF(-8, -8), 40);
  disc.setColorAt(0, QColor(0xFF, 0xF8, 0xE4));
  disc.setColorAt(1, QColor(0xE2, 0xCC, 0x98));
  p.setBrush(disc);
  p.drawEllipse(moon, 29, 29);
  // Three faint spots painted over the disc.
  p.setBrush(QColor(160, 140, 100, 40));
  p.drawEllipse(moon + QPointF(9, 6), 7, 6);
  p.drawEllipse(moon + QPointF(-10, 10), 4, 4);
  p.drawEllipse(moon + QPointF(-4, -12), 5, 4);
  // Ranges, far to near, each a little darker.
  const QPainterPath far = Mountains(rng, 214, 62, 1.0);
  const QPainterPath mid = Mountains(rng, 236, 58, 1.3);
  const QPainterPath near = Mountains(rng, 252, 30, 1.8);
  p.fillPath(far, QColor(0x1E, 0x33, 0x44));
  // Mist between the ranges.
  for (int i = 0; i < 4; ++i) {
    // Four mist blobs spaced 240 px apart across the width, each jittered by up to 60 px sideways
    // and 10 px down.
    QRadialGradient mist(QPointF(120 + i * 240 + u(rng) * 60, 232 + u(rng) * 10), 220);
    mist.setColorAt(0, QColor(200, 220, 230, 34));
    mist.setColorAt(1, QColor(200, 220, 230, 0));
    p.save();
    // Squashes the painter to 0.18 height about y=232, turning each round gradient into a flat
    // band; the 600 px rect then spans only about y=190 to 298.
    p.translate(0, 232);
    p.scale(1, 0.18);
    p.translate(0, -232);
    p.fillRect(QRectF(0, 0, kWidth, 600), mist);
    p.restore();
  }
  p.fillPath(mid, QColor(0x14, 0x25, 0x33));
  p.fillPath(near, QColor(0x0B, 0x16, 0x20));
  // The mere: water, mirrored ranges, the moon's path of light.
  QLinearGradient water(0, kHorizon, 0, 350);
  water.setColorAt(0, QColor(0x17, 0x2E, 0x3C));
  water.setColorAt(1, QColor(0x08, 0x10, 0x17));
  // The water is a 120 px band, from the horizon down to y=378.
  p.fillRect(QRectF(0, kHorizon, kWidth, 120), water);
  // Flips about the horizon and compresses to 0.55 height: a peak 60 px above the horizon is
  // reflected 33 px below it.
  QTransform mirror;
  mirror.translate(0, kHorizon);
  mirror.scale(1, -0.55);
  mirror.translate(0, -kHorizon);
  p.save();
  // Reflections are clipped to the water band and drawn at 45% opacity; save and restore keep both
  // settings from affecting later drawing.
  p.setClipRect(QRectF(0, kHorizon, kWidth, 120), Qt::IntersectClip);
  p.setOpacity(0.45);
  p.fillPath(mirror.map(mid), QColor(0x0E, 0x1C, 0x27));
  p.fillPath(mirror.map(near), QColor(0x08, 0x12, 0x1A));
  p.restore();
  // The moon's path of light, drawn apart and softened.
  QImage glitter = NewImage(kWidth, kHeight);
  {
    QPainter gp(&glitter);
    gp.setRenderHint(QPainter::Antialiasing);
    gp.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
      const double depth = u(rng);
      // Squaring depth bunches streaks near the horizon; deeper streaks are lower, wider, taller
      // and fainter. At depth 0 a streak sits 3 px below the horizon with alpha 180, at depth 1 it
      // sits 81 px below with alpha 30.
      const double y = kHorizon + 3 + depth * depth * 78;
      const double half = (5 + 30 * depth) * (0.3 + 0.7 * u(rng));
      const double x = moon.x() + (u(rng) - 0.5) * (10 + 30 * depth);
      gp.setBrush(QColor(250, 232, 190, int(150 * (1 - depth) + 30)));
      gp.drawRoundedRect(QRectF(x - half, y, half * 2, 1.0 + depth), 1, 1);
    }
  }
  p.drawImage(0, 0, Blurred(glitter, 1));
  p.setPen(Qt::NoPen);
  // Ripple lines across the water.
  for (int i = 0; i < 34; ++i) {
    // Ripples lie between 6 and 86 px below the horizon, with x across the panel width.
    const double y = kHorizon + 6 + u(rng) * 80;
    const double x = ux(rng);
    p.setBrush(QColor(170, 200, 215, int(10 + 22 * u(rng))));
    p.drawRect(QRectF(x, y, 20 + 70 * u(rng), 1));
  }
  p.setPen(QPen(QColor(190, 215, 225, 22), 1));
  // The half-pixel y puts the 1 px pen on a single pixel row instead of smearing it over two.
  p.drawLine(QPointF(0, kHorizon + 0.5), QPointF(kWidth, kHorizon + 0.5));
}

void DrawTitle(QPainter& p) {
  // The title is turned into a path so it can get a blurred shadow and a gradient fill, which
  // plain drawText cannot.
  QFont title(TitleFamily());
  title.setPixelSize(31);
  title.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  QPainterPath text;
  text.addText(QPointF(48, 60), title, "Drowmere");
  // Shadow first, gradient-filled text over it.
  SoftShadow(p, text, QColor(0, 0, 0, 200), 2, QPointF(0, 2), QSize(kWidth, kHeight));
  QLinearGradient gold(0, 34, 0, 62);
  gold.setColorAt(0, QColor(0xFB, 0xE8, 0xB4));
  gold.setColorAt(0.55, kGold);
  gold.setColorAt(1, QColor(0xB9, 0x82, 0x2F));
  p.fillPath(text, gold);
  // The second label starts 14 px after the title path's right edge, so it follows whatever width
  // the chosen font gives.
  const qreal end = text.boundingRect().right();
  p.setFont(CjkFont(15));
  p.setPen(QColor(0xC3, 0xCF, 0xD8, 210));
  p.drawText(QPointF(end + 14, 59), QString::fromUtf8("下载器"));
  // A rule under the title, fading from alpha 150 at x=48 to clear at x=420.
  QLinearGradient rule(48, 0, 420, 0);
  rule.setColorAt(0, QColor(220, 170, 80, 150));
  rule.setColorAt(1, QColor(220, 170, 80, 0));
  p.fillRect(QRectF(48, 72, 372, 1), rule);
}

void DrawCard(QPainter& p) {
  const QPainterPath card = Rounded(kCard, 14);
  SoftShadow(p, card, QColor(0, 0, 0, 170), 6, QPointF(0, 4), QSize(kWidth, kHeight));
  QLinearGradient fill(0, kCard.top(), 0, kCard.bottom());
  // The fill is slightly translucent (alpha 235 to 240), letting the panel behind tint it faintly.
  fill.setColorAt(0, QColor(0x10, 0x17, 0x21, 235));
  fill.setColorAt(1, QColor(0x07, 0x0B, 0x10, 240));
  p.fillPath(card, fill);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(220, 168, 76, 125), 1));
  // Gold border inset half a pixel so the 1 px pen is crisp; the sheen line sits 1 px further in
  // with the radius reduced by 1 to stay concentric.
  p.drawPath(Rounded(kCard.adjusted(0.5, 0.5, -0.5, -0.5), 14));
  QLinearGradient sheen(0, kCard.top(), 0, kCard.top() + 30);
  sheen.setColorAt(0, QColor(255, 255, 255, 22));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(QPen(QBrush(sheen), 1));
  p.drawPath(Rounded(kCard.adjusted(1.5, 1.5, -1.5, -1.5), 13));
  // A small gold diamond on the card's top edge.
  QPainterPath diamond;
  // Centred on the card's top border line, 10 px wide and 8 px tall.
  const QPointF c(kCard.center().x(), kCard.top() + 0.5);
  diamond.moveTo(c + QPointF(0, -4));
  diamond.lineTo(c + QPointF(5, 0));
  diamond.lineTo(c + QPointF(0, 4));
  diamond.lineTo(c + QPointF(-5, 0));
  diamond.closeSubpath();
  p.fillPath(diamond, kGold);
}

void DrawFooter(QPainter& p) {
  // Clear at both ends and strongest in the middle, near x=472.
  QLinearGradient rule(80, 0, 865, 0);
  rule.setColorAt(0, QColor(220, 170, 80, 0));
  rule.setColorAt(0.5, QColor(220, 170, 80, 110));
  rule.setColorAt(1, QColor(220, 170, 80, 0));
  p.fillRect(QRectF(80, 568, 785, 1), rule);
}

QImage DrawBackground() {
  QImage image = NewImage(kWidth, kHeight);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QPainterPath panel = Rounded(kPanel, 22);
  // The soft edge: a blurred shadow that fades to nothing at the image border.
  SoftShadow(p, panel, QColor(0, 0, 0, 235), 5, QPointF(0, 2), image.size());
  p.save();
  // Everything from here to restore stays inside the panel's rounded corners.
  p.setClipPath(panel);
  QLinearGradient base(0, kPanel.top(), 0, kPanel.bottom());
  base.setColorAt(0, kPanelTop);
  base.setColorAt(1, kPanelBottom);
  p.fillRect(kPanel, base);
  DrawScene(p);
  // Let the scene sink into the panel below the water.
  QLinearGradient fade(0, 290, 0, 372);
  fade.setColorAt(0, QColor(0x0E, 0x15, 0x1E, 0));
  fade.setColorAt(1, QColor(0x0E, 0x15, 0x1E, 255));
  p.fillRect(QRectF(0, 290, kWidth, 82), fade);
  QLinearGradient below(0, 372, 0, kPanel.bottom());
  below.setColorAt(0, QColor(0x0E, 0x15, 0x1E));
  below.setColorAt(1, kPanelBottom);
  p.fillRect(QRectF(0, 372, kWidth, kPanel.bottom() - 372), below);
  // Darken the top for the title and the window buttons.
  QLinearGradient top(0, kPanel.top(), 0, 110);
  top.setColorAt(0, QColor(0, 0, 0, 150));
  top.setColorAt(1, QColor(0, 0, 0, 0));
  p.fillRect(QRectF(0, 0, kWidth, 110), top);
  DrawTitle(p);
  DrawCard(p);
  DrawFooter(p);
  // Removes the clip before the rim, so the rim lines are not cut at the panel edge.
  p.restore();
  // Rim: a thin gold line and an inner light.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(220, 168, 76, 120), 1));
  p.drawPath(Rounded(kPanel.adjusted(0.5, 0.5, -0.5, -0.5), 22));
  p.setPen(QPen(QColor(255, 255, 255, 16), 1));
  p.drawPath(Rounded(kPanel.adjusted(1.5, 1.5, -1.5, -1.5), 21));
  return image;
}

// ---- buttons ---------------------------------------------------------------

enum class Glyph { None, Download, Play, Pause };

void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& colour) {
  // save and restore keep the pen and brush set here from leaking into the caller.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  const QPointF c = box.center();
  // Every glyph is measured in s, half the box height, around the box centre.
  const qreal s = box.height() / 2;
  switch (glyph) {
    case Glyph::None: break;
    case Glyph::Download: {
      // Download: a shaft above centre, a triangular head pointing down, and a base bar beneath.
      p.drawRect(QRectF(c.x() - s * 0.18, c.y() - s * 0.95, s * 0.36, s * 0.9));
      QPolygonF head{c + QPointF(-s * 0.6, -s * 0.15), c + QPointF(s * 0.6, -s * 0.15), c + QPointF(0, s * 0.5)};
      p.drawPolygon(head);
      p.drawRect(QRectF(c.x() - s * 0.75, c.y() + s * 0.72, s * 1.5, s * 0.22));
      break;
    }
    case Glyph::Play: {
      QPolygonF tri{c + QPointF(-s * 0.45, -s * 0.62), c + QPointF(s * 0.6, 0), c + QPointF(-s * 0.45, s * 0.62)};
      p.drawPolygon(tri);
      break;
    }
    case Glyph::Pause:
      // Pause: two bars 0.34s wide with a 0.32s gap between them.
      p.drawRect(QRectF(c.x() - s * 0.5, c.y() - s * 0.6, s * 0.34, s * 1.2));
      p.drawRect(QRectF(c.x() + s * 0.16, c.y() - s * 0.6, s * 0.34, s * 1.2));
      break;
  }
  p.restore();
}

// A label with an optional glyph before it, centred as a group in box.
void Label(QPainter& p, const QRectF& box, const QString& text, Glyph glyph, const QFont& font, const QColor& ink,
           const QColor& emboss) {
  // The glyph is 0.8 and the gap 0.35 of the font's pixel size; with no glyph both are 0 and the
  // text alone is centred. With px 24 and a 96 px text, the group is 19.2+8.4+96 = 123.6 px wide
  // and starts 61.8 px left of centre.
  const qreal glyphSize = glyph == Glyph::None ? 0 : font.pixelSize() * 0.8;
  const qreal gap = glyph == Glyph::None ? 0 : font.pixelSize() * 0.35;
  const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
  const qreal left = box.center().x() - (glyphSize + gap + textWidth) / 2;
  const QRectF glyphBox(left, box.center().y() - glyphSize / 2, glyphSize, glyphSize);
  if (glyph != Glyph::None) {
    // The glyph is embossed the same way as the text: emboss colour 1 px down, then ink on top.
    DrawGlyph(p, glyph, glyphBox.translated(0, 1), emboss);
    DrawGlyph(p, glyph, glyphBox, ink);
  }
  // The text box is 2 px wider than the measured advance, and AlignCenter places the text about 1
  // px right of where the glyph and gap end.
  EmbossedText(p, QRectF(left + glyphSize + gap, box.top(), textWidth + 2, box.height()), text, font, ink, emboss);
}

// A gold face over the background pixels it covers (the image has no alpha).
QImage GoldButton(const QImage& background, QPoint at, QSize size, const QString& text, Glyph glyph, int px,
                  qreal radius, bool pressed) {
  // Starts from the background pixels at the button's place, so the shadow and antialiased edges
  // blend with what lies behind; the face is returned as opaque RGB32.
  QImage image = background.copy(QRect(at, size));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The body is inset 3 px at each side, 2 px at the top and 4 px at the bottom to leave room for
  // the shadow 2 px below; a 212x72 face gets a 206x66 body at (3, 2).
  const QRectF body = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(3, 2, -3, -4);
  const QPainterPath shape = Rounded(body, radius);
  SoftShadow(p, shape, QColor(0, 0, 0, 190), 2, QPointF(0, 2), size);
  QLinearGradient fill(0, body.top(), 0, body.bottom());
  // Pressed reverses the gradient to dark at the top, skips the gloss, dims the rim highlight and
  // moves the label 1 px down and right.
  if (pressed) {
    fill.setColorAt(0, QColor(0xB8, 0x80, 0x2C));
    fill.setColorAt(0.5, QColor(0xD6, 0x9E, 0x43));
    fill.setColorAt(1, QColor(0xEB, 0xBF, 0x66));
  } else {
    fill.setColorAt(0, kGoldLight);
    fill.setColorAt(0.48, kGold);
    fill.setColorAt(1, QColor(0xB0, 0x76, 0x24));
  }
  p.fillPath(shape, fill);
  if (!pressed) {
    p.save();
    // The gloss is clipped to the body's upper half.
    p.setClipRect(QRectF(body.left(), body.top(), body.width(), body.height() * 0.5), Qt::IntersectClip);
    QLinearGradient gloss(0, body.top(), 0, body.center().y());
    gloss.setColorAt(0, QColor(255, 255, 255, 95));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    p.fillPath(Rounded(body.adjusted(1, 1, -1, 0), radius - 1), gloss);
    p.restore();
  }
  p.setBrush(Qt::NoBrush);
  // A dark outline, then a light inner rim that fades out 60% of the way down.
  p.setPen(QPen(QColor(0x5E, 0x3A, 0x0C, 235), 1));
  p.drawPath(Rounded(body.adjusted(0.5, 0.5, -0.5, -0.5), radius));
  QLinearGradient rim(0, body.top(), 0, body.bottom());
  rim.setColorAt(0, QColor(255, 243, 205, pressed ? 40 : 150));
  rim.setColorAt(0.6, QColor(255, 243, 205, 0));
  p.setPen(QPen(QBrush(rim), 1));
  p.drawPath(Rounded(body.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1));
  const QRectF labelBox = body.translated(pressed ? 1 : 0, pressed ? 1 : 0);
  Label(p, labelBox, text, glyph, CjkFont(px), kInk, QColor(255, 238, 190, pressed ? 70 : 130));
  return image.convertToFormat(QImage::Format_RGB32);
}

struct SmallStyle {
  // A small button's colours: the two fill-gradient ends, its 1 px border, and its label ink.
  QColor top, bottom, border, ink;
};

// An 85 by 27 face with alpha: a dark capsule with a coloured rim.
QImage SmallButton(const QString& text, Glyph glyph, const SmallStyle& style, bool pressed) {
  QImage image = NewImage(85, 27);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Half-pixel origin so the 1 px border lands on whole pixels; pressed swaps the gradient ends,
  // weakens the sheen and nudges the label.
  const QRectF body(0.5, 0.5, 84, 26);
  const QPainterPath shape = Rounded(body, 7);
  QLinearGradient fill(0, 0, 0, 27);
  fill.setColorAt(0, pressed ? style.bottom : style.top);
  fill.setColorAt(1, pressed ? style.top : style.bottom);
  p.fillPath(shape, fill);
  QLinearGradient sheen(0, 1, 0, 13);
  sheen.setColorAt(0, QColor(255, 255, 255, pressed ? 8 : 34));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  // The bottom inset of 13 leaves the sheen covering only the top 12 px of the 26 px body.
  p.fillPath(Rounded(body.adjusted(1, 1, -1, -13), 6), sheen);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(style.border, 1));
  p.drawPath(shape);
  const QRectF box = body.translated(pressed ? 1 : 0, pressed ? 1 : 0);
  Label(p, box, text, glyph, CjkFont(13), style.ink, QColor(0, 0, 0, 150));
  return image;
}

// None gives a plain disc with no sign.
enum class Sign { Minimise, Close, None };

// An 18 by 18 round window button with alpha.
QImage RoundButton(Sign sign, bool lit) {
  QImage image = NewImage(18, 18);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF disc(0.5, 0.5, 17, 17);
  QLinearGradient fill(0, 0, 0, 18);
  // Lit gives a gold disc with a dark edge and dark sign; unlit gives a slate disc with a gold
  // edge and light gold sign.
  if (lit) {
    fill.setColorAt(0, kGoldLight);
    fill.setColorAt(1, kGoldDark);
  } else {
    fill.setColorAt(0, QColor(0x2E, 0x3A, 0x47));
    fill.setColorAt(1, QColor(0x15, 0x1D, 0x26));
  }
  p.setPen(QPen(lit ? QColor(0x5E, 0x3A, 0x0C) : QColor(220, 168, 76, 200), 1));
  p.setBrush(fill);
  p.drawEllipse(disc);
  const QColor ink = lit ? kInk : kGoldLight;
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
  // Minimise is a horizontal stroke; Close is an X inside 6 to 12 px on both axes.
  if (sign == Sign::Minimise) p.drawLine(QPointF(5.5, 9.5), QPointF(12.5, 9.5));
  if (sign == Sign::Close) {
    p.drawLine(QPointF(6, 6), QPointF(12, 12));
    p.drawLine(QPointF(12, 6), QPointF(6, 12));
  }
  return image;
}

// ---- progress bar ----------------------------------------------------------

const QPoint kProgressAt(120, 360);

QImage ProgressBack(const QImage& background) {
  // A 597x26 groove cut from the background at kProgressAt and returned opaque.
  QImage image = background.copy(QRect(kProgressAt, QSize(597, 26)));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF groove(0.5, 0.5, 596, 25);
  p.fillPath(Rounded(groove, 8), QColor(0x04, 0x07, 0x0B));
  QLinearGradient inner(0, 0, 0, 10);
  inner.setColorAt(0, QColor(0, 0, 0, 160));
  inner.setColorAt(1, QColor(0, 0, 0, 0));
  p.fillPath(Rounded(groove.adjusted(1, 1, -1, -1), 7), inner);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x4A, 0x3B, 0x22), 1));
  p.drawPath(Rounded(groove, 8));
  p.setPen(QPen(QColor(255, 225, 160, 28), 1));
  // A faint highlight on the bottom edge, kept 8 px from each end to clear the rounded corners.
  p.drawLine(QPointF(8, 25.5), QPointF(589, 25.5));
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage ProgressBar(const QImage& back) {
  // Same size as back, so the filled bar and the groove share coordinates pixel for pixel.
  QImage image = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The bar sits 3 px inside the groove on every side.
  const QRectF bar(3, 3, 591, 20);
  const QPainterPath shape = Rounded(bar, 6);
  QLinearGradient fill(0, bar.top(), 0, bar.bottom());
  fill.setColorAt(0, QColor(0xF5, 0xD2, 0x7D));
  fill.setColorAt(0.5, QColor(0xD8, 0xA0, 0x40));
  fill.setColorAt(1, QColor(0xA4, 0x6C, 0x1E));
  p.fillPath(shape, fill);
  p.save();
  p.setClipPath(shape);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 26));
  // Diagonal stripes 7 px wide every 14 px, each leaning 10 px across the bar's height; starting
  // at x=-20 covers the left end, and the clip trims them to the bar.
  for (int x = -20; x < 600; x += 14) {
    p.drawPolygon(QPolygonF{QPointF(x, 23), QPointF(x + 7, 23), QPointF(x + 17, 3), QPointF(x + 10, 3)});
  }
  QLinearGradient gloss(0, bar.top(), 0, bar.center().y());
  gloss.setColorAt(0, QColor(255, 255, 255, 110));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(bar.left(), bar.top(), bar.width(), bar.height() / 2), gloss);
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x5E, 0x3A, 0x0C, 200), 1));
  p.drawPath(Rounded(bar.adjusted(0.5, 0.5, -0.5, -0.5), 6));
  return image.convertToFormat(QImage::Format_RGB32);
}

// ---- icon ------------------------------------------------------------------

QImage Icon() {
  // A 128x128 transparent canvas; the tile leaves a 4 px margin on each side.
  QImage image = NewImage(128, 128);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(4, 4, 120, 120);
  QLinearGradient fill(0, 4, 0, 124);
  fill.setColorAt(0, QColor(0x1A, 0x2C, 0x3D));
  fill.setColorAt(1, QColor(0x08, 0x0E, 0x15));
  p.fillPath(Rounded(tile, 26), fill);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(220, 168, 76, 200), 2));
  p.drawPath(Rounded(tile.adjusted(1, 1, -1, -1), 25));
  // Moon ring over the water, an arrow falling into it.
  QRadialGradient glow(QPointF(64, 56), 50);
  glow.setColorAt(0, QColor(250, 232, 190, 70));
  glow.setColorAt(1, QColor(250, 232, 190, 0));
  p.fillRect(tile, glow);
  p.setPen(QPen(kGoldLight, 6, Qt::SolidLine, Qt::RoundCap));
  // Qt angles are in sixteenths of a degree: the arc starts at -30 and sweeps 240 degrees, leaving
  // a 120 degree gap at the bottom where the arrow points.
  p.drawArc(QRectF(30, 22, 68, 68), -30 * 16, 240 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(kGoldLight);
  p.drawRect(QRectF(58, 36, 12, 34));
  p.drawPolygon(QPolygonF{QPointF(44, 64), QPointF(84, 64), QPointF(64, 86)});
  p.setPen(QPen(QColor(160, 200, 215, 170), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(34, 100), QPointF(94, 100));
  p.setPen(QPen(QColor(160, 200, 215, 100), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(46, 110), QPointF(82, 110));
  return image;
}

}  // namespace

// Returns a fixed family name without checking that it is installed, unlike TitleFamily.
QString CjkFamily() { return QStringLiteral("WenQuanYi Zen Hei"); }

QString TitleFamily() {
  // Uses DejaVu Serif when installed, otherwise the generic serif family.
  return QFontDatabase::hasFamily("DejaVu Serif") ? QStringLiteral("DejaVu Serif") : QStringLiteral("serif");
}

std::map<int, QImage> DrawAllImages() {
  // Keyed by resource identifier; each normal and pressed pair shares one position and size, so
  // the faces can swap in place.
  std::map<int, QImage> images;
  const QImage background = DrawBackground();
  images[180] = background;
  const QString downloadNow = QString::fromUtf8("立刻下载");
  const QString start = QString::fromUtf8("开始下载");
  const QString install = QString::fromUtf8("安装游戏");
  // Each gold face is cut from the same background spot as its pressed twin, so both line up with
  // the background under them.
  images[200] = GoldButton(background, {366, 369}, {212, 72}, downloadNow, Glyph::Download, 24, 14, false);
  images[201] = GoldButton(background, {366, 369}, {212, 72}, downloadNow, Glyph::Download, 24, 14, true);
  images[205] = GoldButton(background, {396, 423}, {145, 50}, start, Glyph::Download, 17, 10, false);
  images[204] = GoldButton(background, {396, 423}, {145, 50}, start, Glyph::Download, 17, 10, true);
  images[207] = GoldButton(background, {396, 423}, {145, 50}, install, Glyph::Play, 17, 10, false);
  images[209] = GoldButton(background, {396, 423}, {145, 50}, install, Glyph::Play, 17, 10, true);
  const SmallStyle slate{QColor(0x2C, 0x38, 0x45), QColor(0x15, 0x1D, 0x26), QColor(220, 168, 76, 210), kGoldLight};
  const SmallStyle teal{QColor(0x1B, 0x45, 0x4A), QColor(0x0B, 0x22, 0x26), kTeal, QColor(0x9F, 0xEE, 0xF2)};
  images[223] = SmallButton(QString::fromUtf8("浏览"), Glyph::None, slate, false);
  images[222] = SmallButton(QString::fromUtf8("浏览"), Glyph::None, slate, true);
  images[220] = SmallButton(QString::fromUtf8("暂停下载"), Glyph::Pause, slate, false);
  images[219] = SmallButton(QString::fromUtf8("暂停下载"), Glyph::Pause, slate, true);
  images[225] = SmallButton(QString::fromUtf8("继续下载"), Glyph::Play, teal, false);
  images[217] = RoundButton(Sign::Minimise, false);
  images[215] = RoundButton(Sign::Close, false);
  images[214] = RoundButton(Sign::None, true);
  images[227] = ProgressBack(background);
  // Drawn over the stored groove image, so entry 227 must already be set.
  images[228] = ProgressBar(images[227]);
  images[229] = Icon();
  return images;
}

}  // namespace skin_gen
