// A screenshot-style sheet of the committed images: the three screens of the
// main dialog and a sheet of every face with its looks. Every button face,
// the progress bar, the texts and the link are painted by the program's own
// controls (GdiplusButton, GdiplusImageProgress, GdiplusStatic,
// CMyHyperLink) inside a dialog of the window layer, from the images of the
// given folder; only the layered background and the desktop behind it are
// composed here.
#include "SkinPreview.h"

#include <QFile>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "SkinArt.h"
#include "platform/paint/ResourceModule.h"
#include "platform/win/Application.h"
#include "platform/win/Dialog.h"
#include "skin/CMyHyperLink.h"
#include "skin/GdiPlusResource.h"
#include "skin/GdiplusButton.h"
#include "skin/GdiplusImageProgress.h"
#include "skin/GdiplusStatic.h"

namespace skin_gen {

namespace {

namespace win = platform::win;

// The ids the controls load by number from the folder, including the bar images 227 and 228.
// Images 180 and 229 are not here because WritePreview reads them directly as QImages.
constexpr int kFaceIds[] = {200, 201, 204, 205, 207, 209, 214, 215, 217, 219, 220, 222, 223, 225, 227, 228};

// The folder's PNG files as the current resource module, for the controls.
class FolderResources {
 public:
  // Returns false at the first unreadable file. The module is installed only at the end, so a
  // failed load leaves the current resource module as it was.
  bool Load(const QString& resDir) {
    for (int id : kFaceIds) {
      QFile file(QString("%1/png/%2.png").arg(resDir).arg(id));
      if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return false;
      }
      const QByteArray data = file.readAll();
      bytes_.emplace_back(data.begin(), data.end());
    }
    // Each face's bytes are registered under the type "PNG", which is the type that LoadImages and
    // SetImages ask for in Scene::SetUp.
    for (std::size_t i = 0; i < bytes_.size(); ++i) entries_.push_back({unsigned(kFaceIds[i]), u"PNG", bytes_[i]});
    module_ = std::make_unique<platform::paint::ResourceModule>(entries_);
    // Installs the module globally, and the destructor removes it again. The object must therefore
    // outlive every control that loads images; in WritePreview it is declared before any painting.
    SetCurrentResourceModule(module_.get());
    return true;
  }
  ~FolderResources() { SetCurrentResourceModule(nullptr); }

 private:
  std::vector<std::vector<std::uint8_t>> bytes_;
  std::vector<platform::paint::ResourceEntry> entries_;
  std::unique_ptr<platform::paint::ResourceModule> module_;
};

// The cast int(Look) indexes lookNames in FaceSheet, so the order of these values must match that
// array.
enum class Look { Normal, Hover, Disabled };

// One control of a scene: where it goes and what it shows.
struct Item {
  // Kind chooses both the control class created in Scene's constructor and the template class set
  // in PaintControls.
  enum class Kind { Button, Bar, Text, Link } kind;
  win::Rect rect;
  int image = 0;  // face, or the bar image of a bar
  Look look = Look::Normal;
  std::u16string text;
  std::uint32_t colour = 0;  // COLORREF of texts and the link
  int pixelSize = 12;
  bool bold = false;
};

// A dialog of the window layer holding the scene's controls over a
// transparent background, answering each text's colours and font.
class Scene : public win::Dialog {
 public:
  // Creates one control per item, in item order. Control i, item i and child id IdOf(i) must stay
  // aligned, because DoDataExchange, OnCtlColor and SetUp all pair them by index.
  Scene(const win::DialogTemplate& dialogTemplate, const std::vector<Item>& items)
      : Dialog(dialogTemplate, nullptr), items_(items) {
    for (const Item& item : items_) {
      switch (item.kind) {
        case Item::Kind::Button: controls_.push_back(std::make_unique<GdiplusButton>()); break;
        case Item::Kind::Bar: controls_.push_back(std::make_unique<GdiplusImageProgress>()); break;
        case Item::Kind::Text: controls_.push_back(std::make_unique<GdiplusStatic>()); break;
        case Item::Kind::Link: controls_.push_back(std::make_unique<CMyHyperLink>()); break;
      }
    }
  }

  // Binds each control to the child that PaintControls created from item i's template with the
  // same id.
  void DoDataExchange() override {
    for (std::size_t i = 0; i < controls_.size(); ++i) BindControl(IdOf(i), *controls_[i]);
  }

  // Reports the background as erased without painting it. Whatever was drawn on the painter before
  // the dialog renders, such as the layered background, therefore stays visible.
  bool OnEraseBkgnd(platform::paint::Surface&) override { return true; }

  // Finds the asking control by a linear search. It answers with a null brush and transparent text
  // so that text lies over the background. Any other window gets the dialog's default colours.
  win::ControlColours OnCtlColor(win::Window* window) override {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      if (controls_[i].get() != window) continue;
      win::ControlColours colours;
      colours.brush = win::Brush::Null();
      colours.textColour = items_[i].colour;
      colours.transparentText = true;
      // The link keeps its own (underlined) font.
      if (items_[i].kind == Item::Kind::Text) {
        // Weight 700 when the item is bold, 400 otherwise.
        colours.font = win::FontSpec{u"宋体", items_[i].pixelSize, items_[i].bold ? 700 : 400};
      }
      return colours;
    }
    return Dialog::OnCtlColor(window);
  }

  // Places every control and gives it its image, text and look.
  void SetUp() {
    // Must run after Create, so that the controls are bound and have windows; PaintControls calls
    // it after Create and Show.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      const Item& item = items_[i];
      win::Control& control = *controls_[i];
      control.MoveWindow(item.rect);
      control.SetWindowText(item.text);
      if (auto* button = dynamic_cast<GdiplusButton*>(&control)) {
        button->LoadImages(unsigned(item.image), u"PNG");
        if (item.look == Look::Hover) button->OnMouseHover();
        if (item.look == Look::Disabled) button->SetEnabledLook(false);
      } else if (auto* bar = dynamic_cast<GdiplusImageProgress*>(&control)) {
        // Every bar gets image 227 as its second image. Position 420 of the range 0..1000 draws
        // the bar at 42%, as the face sheet's label states.
        bar->SetImages(unsigned(item.image), 227, u"PNG");
        bar->SetRange(0, 1000);
        bar->SetPos(420);
      } else if (auto* link = dynamic_cast<CMyHyperLink*>(&control)) {
        // The link's shown text also serves as its target.
        link->SetTargetUrl(item.text);
      }
      control.ShowWindow(win::ShowCommand::Show);
    }
  }

  // Child ids count up from 2000 in item order. The templates and the bindings both use this
  // function, so the ids always agree.
  static int IdOf(std::size_t index) { return 2000 + int(index); }

 private:
  std::vector<Item> items_;
  std::vector<std::unique_ptr<win::Control>> controls_;
};

// Paints the items through the controls onto p.
void PaintControls(QPainter& p, const std::vector<Item>& items) {
  // One child template per item. Texts and the link stay Static, buttons become push buttons and
  // the bar becomes a bordered Progress control.
  std::vector<win::ControlTemplate> templates;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    win::ControlTemplate control{Scene::IdOf(i), win::ControlClass::Static, win::WS_CHILD | win::WS_VISIBLE, {}, u""};
    if (item.kind == Item::Kind::Button) {
      control.controlClass = win::ControlClass::Button;
      control.style |= win::BS_PUSHBUTTON;
    } else if (item.kind == Item::Kind::Bar) {
      control.controlClass = win::ControlClass::Progress;
      control.style |= win::WS_BORDER;
    }
    templates.push_back(control);
  }
  // The template's 630×410 rectangle does not limit the scene, because MoveWindow resizes the
  // dialog to kWidth × kHeight after it is created.
  const win::DialogTemplate dialogTemplate{9000, win::WS_POPUP | win::DS_SETFONT, 0, {0, 0, 630, 410}, u"宋体", 9,
                                           templates};
  Scene scene(dialogTemplate, items);
  // When creation fails, no controls are painted; the tile keeps only what was drawn before this
  // call.
  if (!scene.Create(nullptr)) return;
  scene.MoveWindow({0, 0, kWidth, kHeight});
  scene.ShowWindow(win::ShowCommand::Show);
  scene.SetUp();
  // Renders the dialog and its children at the painter's current origin, so the translation and
  // clip set by WritePreview apply. DrawWindowBackground is not in the flags, so the widget's own
  // background is not filled.
  scene.Widget()->render(&p, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
  // Each call builds and destroys its own dialog; no controls carry over from one screen to the
  // next.
  scene.DestroyWindow();
}

using Images = std::map<int, QImage>;

// Fills a tile with a diagonal gradient and faint vertical lines every 24 px. It shows wherever
// the window's background is translucent.
void Desktop(QPainter& p, QRect tile) {
  QLinearGradient sky(tile.topLeft(), tile.bottomRight());
  sky.setColorAt(0, QColor(0x4B, 0x5E, 0x73));
  sky.setColorAt(1, QColor(0x8A, 0x97, 0xA6));
  p.fillRect(tile, sky);
  p.setPen(QColor(255, 255, 255, 18));
  for (int x = tile.left(); x < tile.right(); x += 24) p.drawLine(x, tile.top(), x, tile.bottom());
}

// A COLORREF holds blue in its high byte. For example, 0x0AD8F7 splits into blue 0x0A, green 0xD8
// and red 0xF7, which is (247, 216, 10).
constexpr std::uint32_t kYellow = 0x0AD8F7;   // COLORREF of (247, 216, 10)
constexpr std::uint32_t kCyan = 0xFFFF00;     // (0, 255, 255)
constexpr std::uint32_t kAdColour = 0xE7D38D; // (141, 211, 231)
constexpr std::uint32_t kLabel = 0xEAE4DD;    // (221, 228, 234)

// The rectangle's size comes from the face's id. at() throws for an id missing from the table,
// such as the bar images 227 and 228, which never pass through here.
Item Button(int x, int y, int image, Look look = Look::Normal) {
  const std::map<int, QSize> sizes = {{200, {212, 72}}, {201, {212, 72}}, {204, {145, 50}}, {205, {145, 50}},
                                      {207, {145, 50}}, {209, {145, 50}}, {219, {85, 27}},  {220, {85, 27}},
                                      {222, {85, 27}},  {223, {85, 27}},  {225, {85, 27}},  {214, {18, 18}},
                                      {215, {18, 18}},  {217, {18, 18}}};
  const QSize size = sizes.at(image);
  return {Item::Kind::Button, {x, y, size.width(), size.height()}, image, look, {}, 0, 12, false};
}

Item Text(int x, int y, int width, std::u16string text, std::uint32_t colour, int px = 12, bool bold = false) {
  // The rectangle is six pixels taller than the font. A 12 px text gets 18 px, the same height as
  // the link.
  return {Item::Kind::Text, {x, y, width, px + 6}, 0, Look::Normal, std::move(text), colour, px, bold};
}

// The window: the layered background and the controls every screen has.
std::vector<Item> WindowItems() {
  // Measures the text with the CJK family at 12 px so that the link starts right where the text
  // ends. The text's rectangle is 4 px wider than the measured advance, and the link sits at x =
  // 300 + adWidth.
  const std::u16string ad = u"新版本已上线，详情请见：";
  QFont font(CjkFamily());
  font.setPixelSize(12);
  const int adWidth = QFontMetrics(font).horizontalAdvance(QString::fromStdU16String(ad));
  return {Button(866, 48, 217), Button(889, 48, 215), Text(300, 580, adWidth + 4, ad, kAdColour),
          {Item::Kind::Link, {300 + adWidth, 580, 200, 18}, 0, Look::Normal, u"http://www.drowmere.net/", kAdColour,
           12, false}};
}

void Background(QPainter& p, const Images& images) {
  // The background is drawn at 250/255 opacity, so the desktop shows through faintly. Opacity is
  // reset to 1 so the controls paint fully opaque.
  p.setOpacity(250.0 / 255.0);
  p.drawImage(0, 0, images.at(180));
  p.setOpacity(1.0);
}

void StartScreen(QPainter& p, const Images& images) {
  Background(p, images);
  std::vector<Item> items = WindowItems();
  items.push_back(Button(366, 369, 200));
  PaintControls(p, items);
}

void FolderScreen(QPainter& p, const Images& images) {
  Background(p, images);
  // The folder edit field, a standard control.
  p.fillRect(QRect(120, 360, 595, 27), QColor(56, 41, 24));
  p.setPen(QColor(0, 0, 0));
  p.drawRect(QRect(120, 360, 594, 26));
  std::vector<Item> items = WindowItems();
  items.push_back(Text(120, 340, 140, u"请选择保存目录", kYellow, 14, true));
  items.push_back(Text(124, 366, 585, u"/home/player/Drowmere", kYellow));
  items.push_back(Button(732, 360, 223));
  items.push_back(Button(396, 423, 205));
  PaintControls(p, items);
}

void ProgressScreen(QPainter& p, const Images& images) {
  Background(p, images);
  std::vector<Item> items = WindowItems();
  items.push_back(Text(120, 340, 90, u"下载状态", kYellow, 14, true));
  items.push_back(Text(200, 342, 64, u"正在下载...", kCyan));
  items.push_back(Text(284, 342, 74, u"356.0KB/s", kCyan));
  items.push_back(Text(378, 342, 124, u"1.5GB/3.5GB", kCyan));
  items.push_back(Text(522, 342, 64, u"剩余时间：", kCyan));
  items.push_back(Text(606, 342, 110, u"1小时42分钟", kCyan));
  items.push_back({Item::Kind::Bar, {120, 360, 597, 27}, 228, Look::Normal, {}, 0, 12, false});
  items.push_back(Button(730, 360, 220));
  // The start button shows its disabled look on the progress screen.
  items.push_back(Button(396, 423, 207, Look::Disabled));
  PaintControls(p, items);
}

// Unlike the screens, the sheet draws image 180 fully opaque and then covers it with a dark panel
// at alpha 230. Each face gets a label above it, laid out in rows.
void FaceSheet(QPainter& p, const Images& images) {
  p.drawImage(0, 0, images.at(180));
  p.fillRect(QRect(14, 12, 917, 590), QColor(0x06, 0x09, 0x0E, 230));
  std::vector<Item> items = {Text(40, 26, 700, u"全部按钮图片（悬停 = 提亮，禁用 = 灰度）", kLabel, 16, true)};
  struct Face {
    int id;
    Look look;
  };
  const std::vector<std::vector<Face>> rows = {
      {{200, Look::Normal}, {201, Look::Normal}, {200, Look::Hover}, {200, Look::Disabled}},
      {{205, Look::Normal}, {204, Look::Normal}, {207, Look::Normal}, {209, Look::Normal}, {207, Look::Disabled}},
      {{223, Look::Normal}, {222, Look::Normal}, {220, Look::Normal}, {219, Look::Normal}, {225, Look::Normal},
       {223, Look::Hover}, {220, Look::Disabled}},
      {{217, Look::Normal}, {215, Look::Normal}, {214, Look::Normal}, {217, Look::Hover}, {215, Look::Hover}},
  };
  // Indexed by int(Look): empty for Normal, then the names for Hover and Disabled.
  const std::u16string lookNames[] = {u"", u" 悬停", u" 禁用"};
  int y = 62;
  for (const auto& row : rows) {
    // Each row starts at x = 34; height collects the row's tallest face.
    int x = 34, height = 0;
    for (const Face& face : row) {
      const std::u16string id = QString::number(face.id).toStdU16String();
      items.push_back(Text(x, y, 120, id + lookNames[int(face.look)], kLabel));
      const Item button = Button(x, y + 18, face.id, face.look);
      items.push_back(button);
      // Advances x by the face width, but by at least 60, plus a 12 px gap. An 18 px face advances
      // 72 px, which leaves room for its label; a 212 px face advances 224 px.
      x += std::max(button.rect.width, 60) + 12;
      height = std::max(height, button.rect.height);
    }
    // The next row starts below the tallest face plus 36 px, that is 18 px for the face's label
    // offset and 18 px of gap. For example, the first row's tallest face is 72 px, so y goes from
    // 62 to 170.
    y += height + 36;
  }
  items.push_back(Text(34, y, 300, u"227 进度背景 / 228 进度条 (42%)", kLabel));
  items.push_back({Item::Kind::Bar, {34, y + 18, 597, 27}, 228, Look::Normal, {}, 0, 12, false});
  items.push_back(Text(700, y, 200, u"229 图标", kLabel));
  PaintControls(p, items);
  // The icon is not a control face, so it is drawn directly with Qt after the controls and lies on
  // top of them.
  p.drawImage(700, y + 18, images.at(229));
}

}  // namespace

// Steps run in this order: the two direct images are read first, then the folder's faces are
// installed as resources, then the window application is created. After that the four screens are
// painted into a 2×2 grid and the sheet is saved. Any missing image returns false before anything
// is written.
bool WritePreview(const QString& resDir, const QString& outPath) {
  Images images;
  for (int id : {180, 229}) {
    const QString path = id == 229 ? QString("%1/icon/%2.png").arg(resDir).arg(id)
                                   : QString("%1/png/%2.png").arg(resDir).arg(id);
    QImage image(path);
    if (image.isNull()) {
      std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
      return false;
    }
    images[id] = image;
  }
  FolderResources resources;
  if (!resources.Load(resDir)) return false;
  int argc = 0;
  // Declared after resources, so it is destroyed first and the resource module stays installed for
  // its whole life.
  win::Application application(argc, nullptr);
  const int gap = 16;
  // Each dimension holds two tiles and three 16 px gaps.
  QImage sheet(kWidth * 2 + gap * 3, kHeight * 2 + gap * 3, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(0x20, 0x24, 0x2A));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  using Screen = void (*)(QPainter&, const Images&);
  const Screen screens[] = {StartScreen, FolderScreen, ProgressScreen, FaceSheet};
  for (int i = 0; i < 4; ++i) {
    // Tile i sits in column i % 2 and row i / 2. For example, i = 3 lands at (16 + kWidth + 16, 16
    // + kHeight + 16).
    const QPoint at(gap + (i % 2) * (kWidth + gap), gap + (i / 2) * (kHeight + gap));
    Desktop(p, QRect(at, QSize(kWidth, kHeight)));
    p.save();
    p.translate(at);
    // The clip keeps each screen inside its tile. The restore that follows undoes both the
    // translation and the clip before the next tile is drawn.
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
