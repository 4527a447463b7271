// A screenshot-style sheet of the committed images: the three screens of the
// main dialog as the window composes them, and every face with its looks.
#include "SkinPreview.h"

#include <QPainter>
#include <cstdio>
#include <map>
#include <vector>

#include "SkinArt.h"

namespace skin_gen {

namespace {

using Images = std::map<int, QImage>;

// The hover and disabled looks: the button's brighten and grey matrices.
QImage Recoloured(const QImage& source, bool grey) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const double r = qRed(row[x]) / 255.0, g = qGreen(row[x]) / 255.0, b = qBlue(row[x]) / 255.0;
      auto byte = [](double v) { return int(std::clamp(v, 0.0, 1.0) * 255.0); };
      if (grey) {
        const int v = byte(0.3 * r + 0.59 * g + 0.11 * b);
        row[x] = qRgba(v, v, v, qAlpha(row[x]));
      } else {
        row[x] = qRgba(byte(1.05 * r + 0.05), byte(1.05 * g + 0.05), byte(1.05 * b + 0.05), qAlpha(row[x]));
      }
    }
  }
  return image;
}

QFont DialogFont(int px, bool bold = false) {
  QFont f(CjkFamily());
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

void Text(QPainter& p, QRect box, const QString& text, QColor colour, const QFont& font) {
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void Desktop(QPainter& p, QRect tile) {
  QLinearGradient sky(tile.topLeft(), tile.bottomRight());
  sky.setColorAt(0, QColor(0x4B, 0x5E, 0x73));
  sky.setColorAt(1, QColor(0x8A, 0x97, 0xA6));
  p.fillRect(tile, sky);
  p.setPen(QColor(255, 255, 255, 18));
  for (int x = tile.left(); x < tile.right(); x += 24) p.drawLine(x, tile.top(), x, tile.bottom());
}

void Window(QPainter& p, const Images& images) {
  p.setOpacity(250.0 / 255.0);
  p.drawImage(0, 0, images.at(180));
  p.setOpacity(1.0);
  p.drawImage(866, 48, images.at(217));
  p.drawImage(889, 48, images.at(215));
  const QColor adColour(141, 211, 231);
  const QString ad = QString::fromUtf8("新版本已上线，详情请见：");
  Text(p, {300, 580, 250, 20}, ad, adColour, DialogFont(12));
  const int adWidth = QFontMetrics(DialogFont(12)).horizontalAdvance(ad);
  Text(p, {300 + adWidth, 580, 250, 20}, "http://www.drowmere.net/", adColour, DialogFont(12));
}

void StartScreen(QPainter& p, const Images& images) {
  Window(p, images);
  p.drawImage(366, 369, images.at(200));
}

void FolderScreen(QPainter& p, const Images& images) {
  Window(p, images);
  const QColor yellow(247, 216, 10);
  Text(p, {120, 345, 140, 20}, QString::fromUtf8("请选择保存目录"), yellow, DialogFont(14, true));
  p.fillRect(QRect(120, 360, 595, 27), QColor(56, 41, 24));
  p.setPen(QColor(0, 0, 0));
  p.drawRect(QRect(120, 360, 594, 26));
  Text(p, {124, 366, 585, 18}, "/home/player/Drowmere", yellow, DialogFont(12));
  p.drawImage(732, 360, images.at(223));
  p.drawImage(396, 423, images.at(205));
}

void ProgressScreen(QPainter& p, const Images& images) {
  Window(p, images);
  const QColor yellow(247, 216, 10), cyan(0, 255, 255);
  Text(p, {120, 345, 140, 20}, QString::fromUtf8("下载状态"), yellow, DialogFont(14, true));
  Text(p, {210, 345, 75, 20}, QString::fromUtf8("正在下载..."), cyan, DialogFont(12));
  Text(p, {300, 345, 60, 20}, "356KB/s", cyan, DialogFont(12));
  Text(p, {370, 345, 90, 20}, "1.47G/3.50G", cyan, DialogFont(12));
  Text(p, {475, 345, 60, 20}, QString::fromUtf8("剩余时间："), cyan, DialogFont(12));
  Text(p, {555, 345, 100, 20}, QString::fromUtf8("1小时42分"), cyan, DialogFont(12));
  // The bar control: 597 by 27 with a one-pixel border, so a 595 by 25 client.
  const QRect client(121, 361, 595, 25);
  p.save();
  p.setClipRect(client);
  p.drawImage(client.topLeft(), images.at(227));
  const int barWidth = int(0.42 * 597);
  p.setClipRect(QRect(client.left(), client.top(), barWidth, client.height()), Qt::IntersectClip);
  p.drawImage(client.topLeft() + QPoint(1, 0), images.at(228));
  p.restore();
  p.drawImage(730, 360, images.at(220));
  p.drawImage(396, 423, Recoloured(images.at(207), true));
}

void FaceSheet(QPainter& p, const Images& images) {
  p.drawImage(0, 0, images.at(180));
  p.fillRect(QRect(14, 12, 917, 590), QColor(0x06, 0x09, 0x0E, 230));
  const QColor label(0xDD, 0xE4, 0xEA);
  Text(p, {40, 26, 700, 24}, QString::fromUtf8("全部按钮图片（悬停 = 提亮，禁用 = 灰度）"), label, DialogFont(16, true));
  struct Face {
    int id;
    int look;  // 0 normal, 1 hover, 2 disabled
  };
  const std::vector<std::vector<Face>> rows = {
      {{200, 0}, {201, 0}, {200, 1}, {200, 2}},
      {{205, 0}, {204, 0}, {207, 0}, {209, 0}, {207, 2}},
      {{223, 0}, {222, 0}, {220, 0}, {219, 0}, {225, 0}, {223, 1}, {220, 2}},
      {{217, 0}, {215, 0}, {214, 0}, {217, 1}, {215, 1}},
  };
  const char* looks[] = {"", " 悬停", " 禁用"};
  int y = 62;
  for (const auto& row : rows) {
    int x = 34, height = 0;
    for (const Face& face : row) {
      const QImage& image = images.at(face.id);
      Text(p, {x, y, 120, 16}, QString::number(face.id) + QString::fromUtf8(looks[face.look]), label, DialogFont(12));
      p.drawImage(x, y + 18, face.look == 0 ? image : Recoloured(image, face.look == 2));
      x += std::max(image.width(), 60) + 12;
      height = std::max(height, image.height());
    }
    y += height + 36;
  }
  Text(p, {34, y, 300, 16}, QString::fromUtf8("227 进度背景 / 228 进度条"), label, DialogFont(12));
  p.drawImage(34, y + 18, images.at(227));
  p.drawImage(34, y + 50, images.at(228));
  Text(p, {700, y, 200, 16}, QString::fromUtf8("229 图标"), label, DialogFont(12));
  p.drawImage(700, y + 18, images.at(229));
}

}  // namespace

bool WritePreview(const QString& resDir, const QString& outPath) {
  Images images;
  for (int id : {180, 200, 201, 204, 205, 207, 209, 214, 215, 217, 219, 220, 222, 223, 225, 227, 228, 229}) {
    const QString path = id == 229 ? QString("%1/icon/%2.png").arg(resDir).arg(id)
                                   : QString("%1/png/%2.png").arg(resDir).arg(id);
    QImage image(path);
    if (image.isNull()) {
      std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
      return false;
    }
    images[id] = image;
  }
  const int gap = 16;
  QImage sheet(kWidth * 2 + gap * 3, kHeight * 2 + gap * 3, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(0x20, 0x24, 0x2A));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  using Screen = void (*)(QPainter&, const Images&);
  const Screen screens[] = {StartScreen, FolderScreen, ProgressScreen, FaceSheet};
  for (int i = 0; i < 4; ++i) {
    const QPoint at(gap + (i % 2) * (kWidth + gap), gap + (i / 2) * (kHeight + gap));
    Desktop(p, QRect(at, QSize(kWidth, kHeight)));
    p.save();
    p.translate(at);
    p.setClipRect(QRect(0, 0, kWidth, kHeight));
    screens[i](p, images);
    p.restore();
  }
  p.end();
  if (!sheet.save(outPath, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
    return false;
  }
  std::printf("%s\n", qPrintable(outPath));
  return true;
}

}  // namespace skin_gen
