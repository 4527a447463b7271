// Paints the main dialog's face set off-screen the way the controls do and
// prints the time per frame and per Style::Draw, uncached (every layer
// renders, decoding its PNG) and cached (every layer copies its capture).
//
// A frame is one paint of each of the seven image buttons in one look (its
// transparent base Style, then the look's Style) and of the progress bar
// (back and bar layers): 15 Style::Draw calls. Each control paints into a
// surface of its own client area, as the window layer hands it over.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/paint/Surface.h"
#include "skin/style/Style.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::paint::Rect;
using platform::paint::Surface;

// The dialog's buttons: normal image and client size.
struct ButtonSpec {
  const char* name;
  int imageId;
  int width, height;
};
constexpr ButtonSpec kButtons[] = {
    {"download now", 200, 212, 72}, {"start", 205, 145, 50}, {"browse", 223, 85, 27}, {"pause", 220, 85, 27},
    {"minimise", 217, 18, 18},      {"exit", 215, 18, 18},    {"install", 207, 145, 50},
};

// The looks of an image button: effect and press offset of its one image.
struct LookSpec {
  const char* name;
  int effect;
  int offset;
};
constexpr LookSpec kLooks[] = {{"normal", 0, 0}, {"pressed", 0, 1}, {"hover", 1, 0}, {"disabled", 2, 0}};

Style ImageLook(const Rect& client, int imageId, int effect, int offset) {
  Style style;
  Layer layer(client);
  layer.AddImage(imageId, u"PNG", 0, effect, offset, offset);
  style.layers.push_back(layer);
  return style;
}

Style BaseLook(const Rect& client) {
  Style style;
  Layer layer(client);
  DrawOp& fill = layer.ops[std::size_t(layer.AddOp())];
  fill.kind = OpSolidFill;
  fill.colour1 = 0;
  style.layers.push_back(layer);
  return style;
}

// The progress bar: back image 227 at natural size, bar image 228 over it,
// half full.
Style ProgressLook(const Rect& client) {
  Style style;
  Layer back(client);
  back.AddImage(227, u"PNG", 1, 0, 0, 0);
  style.layers.push_back(back);
  Layer bar(client);
  bar.AddImage(228, u"PNG", 1, 0, 1, 0);
  bar.rect.width = client.width / 2;
  style.layers.push_back(bar);
  return style;
}

// One control of a frame: the Styles it draws and its paint surface.
struct Control {
  std::vector<Style> styles;
  Surface surface;
  Rect client;
};

std::vector<Control> FaceSet(const LookSpec& look) {
  std::vector<Control> controls;
  for (const ButtonSpec& b : kButtons) {
    const Rect client{0, 0, b.width, b.height};
    Control control{{BaseLook(client), ImageLook(client, b.imageId, look.effect, look.offset)},
                    Surface({b.width, b.height}), client};
    controls.push_back(std::move(control));
  }
  const Rect bar{0, 0, 597, 27};
  controls.push_back(Control{{ProgressLook(bar)}, Surface({597, 27}), bar});
  return controls;
}

int DrawCount(const std::vector<Control>& controls) {
  int count = 0;
  for (const Control& c : controls) count += int(c.styles.size());
  return count;
}

void PaintFrame(std::vector<Control>& controls, bool dropCaptures) {
  for (Control& control : controls) {
    control.surface.Pixels().Fill(0xFFFF00FFu);  // the dialog's colour key, as erased
    for (Style& style : control.styles) {
      if (dropCaptures) {
        for (Layer& layer : style.layers) layer.ResetOps(-1);
      }
      style.Draw(control.surface, control.client);
    }
  }
}

// Median time of one frame in microseconds over rounds of frames.
double FrameMicros(std::vector<Control>& controls, bool dropCaptures) {
  PaintFrame(controls, dropCaptures);  // warm-up; leaves every layer cached
  const int frames = dropCaptures ? 40 : 400;
  std::vector<double> rounds;
  for (int round = 0; round < 7; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) PaintFrame(controls, dropCaptures);
    rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[rounds.size() / 2];
}

// Median time of one paint of a single control.
double ControlMicros(Control& control, bool dropCaptures) {
  std::vector<Control> one;
  one.push_back(std::move(control));
  const double micros = FrameMicros(one, dropCaptures);
  control = std::move(one.front());
  return micros;
}

}  // namespace

int main() {
  std::printf("Face set: 7 image buttons (base + look) and the progress bar (2 layers); "
              "median of 7 rounds.\n\n");
  std::printf("| look | draws/frame | uncached frame | uncached per Draw | cached frame | cached per Draw |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const LookSpec& look : kLooks) {
    std::vector<Control> controls = FaceSet(look);
    const int draws = DrawCount(controls);
    const double uncached = FrameMicros(controls, true);
    const double cached = FrameMicros(controls, false);
    std::printf("| %s | %d | %.0f µs | %.1f µs | %.1f µs | %.2f µs |\n", look.name, draws, uncached,
                uncached / draws, cached, cached / draws);
  }

  std::printf("\nOne control paint, normal look:\n\n");
  std::printf("| control | size | uncached | cached |\n|---|---|---|---|\n");
  std::vector<Control> controls = FaceSet(kLooks[0]);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const char* name = i < std::size(kButtons) ? kButtons[i].name : "progress bar";
    const double uncached = ControlMicros(controls[i], true);
    const double cached = ControlMicros(controls[i], false);
    std::printf("| %s | %dx%d | %.1f µs | %.2f µs |\n", name, controls[i].client.width, controls[i].client.height,
                uncached, cached);
  }
  return 0;
}
