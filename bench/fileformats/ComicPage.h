/*
 * Paints a large layered test page once per process and lends it out read-only, so benchmarks copy
 * or encode the same pixels. ThePage triggers PaintPage on its first call; PaintPage reseeds the
 * generator for each layer, then draws fills and strokes into it. Stroke only produces positions
 * and leaves the painting to a callback, which lets the three pixel formats share one path
 * generator. ScratchFolder is independent of the page and gives a benchmark a place for its files
 * that lasts as long as the object.
 */
#pragma once
// The comic page both file benchmarks save and open: 4299 x 6071 pixels (B4 at 350 dpi) with 9
// layers (2 one-bit inks, 3 eight-bit tones, 4 colour layers) painted with the image core's dabs,
// fills and gradients along seeded strokes, leaving the margins empty; and a scratch folder.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TextConvert.h"
#include "image/CircleDab.h"
#include "image/CircleDabThread.h"
#include "image/GradientDraw.h"
#include "image/ImageTile.h"
#include "image/Random.h"

namespace tvbench {

inline constexpr int kWidth = 4299;
inline constexpr int kHeight = 6071;
inline constexpr int kMargin = 260;

// Owns the layer images, grouped by pixel format. rawBytes is their uncompressed size, the basis
// for throughput figures.
struct Page {
  std::vector<std::unique_ptr<reru::CImageTile1>> inks;
  std::vector<std::unique_ptr<reru::CImageTile8>> tones;
  std::vector<std::unique_ptr<reru::CImageTile32>> colours;
  double rawBytes = 0;
};

inline double RandIn(double a, double b) { return reru::RandRange(a, b); }

// Calls dab(x, y) along a seeded wandering stroke inside the page's live area.
template <class TDab>
void Stroke(double spacing, double length, TDab dab) {
  // A dab is placed before each step, so any positive length gives at least one; spacing must be
  // above zero or the loop would not end. Spacing 2 and length 150 give 75 dabs.
  double x = RandIn(kMargin, kWidth - kMargin);
  double y = RandIn(kMargin, kHeight - kMargin);
  double angle = RandIn(0, 6.2831853);
  for (double walked = 0; walked < length; walked += spacing) {
    dab(x, y);
    // The heading turns by at most 0.08 radians, under 5 degrees, per step, so the path curves
    // without sharp corners.
    angle += RandIn(-0.08, 0.08);
    // Only the centre is held inside the margins, so a dab can reach into them by its radius.
    // Steps along the edge still count towards the length.
    x = std::fmin(std::fmax(x + spacing * std::cos(angle), kMargin), kWidth - kMargin);
    y = std::fmin(std::fmax(y + spacing * std::sin(angle), kMargin), kHeight - kMargin);
  }
}

// Panel borders: the page cut into frames by 6-pixel lines.
inline void PanelBorders(reru::CImageTile1& ink) {
  const int rows[] = {kMargin, 1900, 3700, kHeight - kMargin};
  for (int y : rows) ink.FillRect(kMargin, y, kWidth - 2 * kMargin, 6, 1);
  ink.FillRect(kMargin, kMargin, 6, kHeight - 2 * kMargin, 1);
  ink.FillRect(kWidth - kMargin - 6, kMargin, 6, kHeight - 2 * kMargin, 1);
  // The top band is split at x = 2100 and the bottom band at x = 1500, while the middle one stays
  // whole, making five frames.
  ink.FillRect(2100, kMargin, 6, 1900 - kMargin, 1);
  ink.FillRect(1500, 3700, 6, kHeight - kMargin - 3700, 1);
}

inline Page PaintPage() {
  Page page;
  for (int i = 0; i < 2; ++i) {
    auto ink = std::make_unique<reru::CImageTile1>();
    ink->Resize(kWidth, kHeight);
    // Seeding per layer keeps a layer's strokes independent of how many random numbers the layers
    // before it used.
    reru::srand(101 + i);
    if (i == 0) PanelBorders(*ink);
    reru::TCircleInfo1 info;
    info.value = 1;
    for (int s = 0; s < 260; ++s) {
      const double r = RandIn(1.5, 4.5);
      // Steps of half the radius make neighbouring dabs overlap into an unbroken line.
      Stroke(r * 0.5, RandIn(150, 1400), [&](double x, double y) {
        reru::FillCircleTile1(*ink, nullptr, 0, 0, x, y, r, &info);
      });
    }
    page.inks.push_back(std::move(ink));
  }
  for (int i = 0; i < 3; ++i) {
    auto tone = std::make_unique<reru::CImageTile8>();
    tone->Resize(kWidth, kHeight);
    reru::srand(201 + i);
    for (int f = 0; f < 6; ++f) {  // flat tone areas inside frames
      // The ranges keep the areas inside the margins: x stays below 2149 + 1500 = 3649, short of
      // 4039, and y below 3035 + 1500 = 4535, short of 5811.
      const int x = static_cast<int>(RandIn(kMargin, kWidth / 2));
      const int y = static_cast<int>(RandIn(kMargin, kHeight / 2));
      tone->FillRect(x, y, static_cast<int>(RandIn(300, 1500)), static_cast<int>(RandIn(300, 1500)),
                     static_cast<std::uint8_t>(RandIn(40, 200)));
    }
    reru::TCircleInfo8 info;
    info.softEdge = 1;
    info.hardness = 0.3;
    for (int s = 0; s < 90; ++s) {
      const double r = RandIn(12, 60);
      info.value = static_cast<std::uint8_t>(RandIn(80, 255));
      info.opacity = static_cast<std::uint8_t>(RandIn(60, 255));
      Stroke(r * 0.4, RandIn(200, 1800), [&](double x, double y) {
        reru::FillCircleTile8(*tone, nullptr, 0, 0, x, y, r, &info);
      });
    }
    page.tones.push_back(std::move(tone));
  }
  for (int i = 0; i < 4; ++i) {
    auto colour = std::make_unique<reru::CImageTile32>();
    colour->Resize(kWidth, kHeight);
    reru::srand(301 + i);
    if (i == 0) {  // a sky behind the top frames
      reru::TGradDrawInfo g{};
      // Both ends share the same x, so the ramp runs straight down from the top margin to row
      // 1900, where the top frames end.
      g.Set(kWidth / 2.0, kMargin, kWidth / 2.0, 1900, 0, 0);
      g.antiAlias = 0;
      g.keepAlpha = 0;
      reru::CGradMap<reru::TBpp32> ramp;
      ramp.SetTwoColors(0xFF3A6FD8u, 0xFFF2E6C8u);
      reru::CDrawGradMapThread<reru::CImageTile32, reru::CImageTile8>::Draw(
          *colour, nullptr, reru::NRECT(kMargin, kMargin, kWidth - 2 * kMargin, 1900 - kMargin), 0, 0,
          g, ramp, nullptr);
    }
    if (i == 1) colour->FillRect(kMargin, 3700, kWidth - 2 * kMargin, kHeight - kMargin - 3700, 0xFFE8D0B0u);
    reru::TCircleInfo32 info;
    for (int s = 0; s < 120; ++s) {
      const double r = RandIn(6, 45);
      // One draw fills the bits from 9 upwards and the other the low 9; the top byte is forced to
      // 0xFF.
      info.colour = 0xFF000000u | static_cast<std::uint32_t>(reru::rand()) << 9 |
                    static_cast<std::uint32_t>(reru::rand() & 0x1FF);
      info.opacity = static_cast<std::uint8_t>(RandIn(90, 255));
      Stroke(r * 0.35, RandIn(200, 2000), [&](double x, double y) {
        reru::FillCircleTileSerial32(*colour, nullptr, 0, 0, x, y, r, &info);
      });
    }
    colour->Compact();
    page.colours.push_back(std::move(colour));
  }
  const double pixels = double(kWidth) * kHeight;
  // Bytes per pixel over all layers: 2 inks at 1/8, 3 tones at 1 and 4 colours at 4 make 19.25,
  // about 502 million bytes for the page. Change this together with the loop counts above.
  page.rawBytes = pixels * (2.0 / 8 + 3.0 + 4.0 * 4);
  return page;
}

// The first call pays for the painting, so make it before a timed loop starts.
inline const Page& ThePage() {
  static const Page page = PaintPage();
  return page;
}

// The folder and everything in it go when the object is destroyed, so sizes must be read before
// then. Pass it by reference, since a copy would delete the same folder.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvbenchXXXXXX").string();
    // mkdtemp writes the unique name over the six X characters, hence the modifiable string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::wstring W(const std::string& name) const { return reru::Utf8ToWide((path_ / name).string()); }
  std::filesystem::path P(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};
}  // namespace tvbench
