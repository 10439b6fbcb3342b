// Screened 8-bit layers drawn from their values (the renders that ignore halftone) show what their
// dots show on average, also where a mask meets them in a clipping group.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "CompositorSupport.h"
#include "document/MangaEngineRaster.h"

using namespace reru;
using dt::TLayerSpec;

namespace {

constexpr int kSide = 240;
constexpr uint32_t kPaper = 0xFFFFFFFF;

// A 600 dpi page with screens of 60 lines: cells of 10 pixels, so the dots of a uniform value
// average out over a few hundred cells.
class ScreenAverage : public ::testing::Test {
public:
    void SetUp() override
    {
        e_.Reset(kSide, kSide);
        e_.SetDpi(600);
    }

    CMangaLayer* Tone(const TLayerSpec& spec, uint8_t value)
    {
        CMangaLayer* layer = dt::AddSpec(e_, spec);
        layer->GetTile8().FillRect(0, 0, kSide, kSide, value);
        layer->SetHalftone(1, 60, true);
        layer->UpdateHalftone();
        double dots = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                dots += layer->GetTile1().GetPixel(x, y) ? 255 : 0;
        screenError_ = std::abs(dots / (kSide * kSide) - value);
        return layer;
    }

    CMangaLayer* Plain8(const TLayerSpec& spec, uint8_t value)
    {
        CMangaLayer* layer = dt::AddSpec(e_, spec);
        layer->GetTile8().FillRect(0, 0, kSide, kSide, value);
        return layer;
    }

    CMangaLayer* Plain32(const TLayerSpec& spec, uint32_t colour)
    {
        CMangaLayer* layer = dt::AddSpec(e_, spec);
        layer->GetTile32().Fill(colour);
        return layer;
    }

    // Channel c (0 blue .. 2 red) averaged over the columns x0 .. x1 - 1 of the composite.
    double Mean(bool values, int c, int x0 = 0, int x1 = kSide)
    {
        TRasterInfo info = dt::WithBackground(kPaper);
        info.noHalftone = values;
        const CImage32 out = dt::Composite(e_, info);
        double sum = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = x0; x < x1; ++x)
                sum += (out.GetPixel(x, y) >> (8 * c)) & 0xFF;
        return sum / (double(kSide) * (x1 - x0));
    }

    CMangaEngine e_{nullptr, nullptr};
    // How far the dots of the last tone made cover more or less than its value says, in levels:
    // what a render from the value may differ from one from the dots at most.
    double screenError_ = 0;
};

TEST_F(ScreenAverage, AToneUnderAGreyMaskIsTheAverageOfItsMaskedDots)
{
    // Black at half coverage under a half mask: a quarter of the page's white gone, where a value
    // lowered as a whole by the mask would leave white paper.
    Tone({.id = 1, .kind = CMangaLayer::k8bpp}, 128);
    Plain8({.id = 2, .kind = CMangaLayer::k8bpp, .masking = true}, 128);
    const TRasterInfo info = [] {
        TRasterInfo i = dt::WithBackground(kPaper);
        i.noHalftone = true;
        return i;
    }();
    const CImage32 out = dt::Composite(e_, info);
    // 255 x 127 / 255 left by the mask, then 128 / 255 of it: alpha 64 of black over white.
    EXPECT_EQ(out.GetPixel(0, 0), 0xFFBFBFBFu);
    EXPECT_TRUE(out.IsAll(0xFFBFBFBFu));
    EXPECT_NEAR(Mean(false, 0), 255 - 64, 1.5);
}

// Each stack drawn from the tone's values against the same stack drawn with its dots, averaged
// over the page.
TEST_F(ScreenAverage, ValuesAndDotsAgreeOnAverageInEveryPlaceOfAGroup)
{
    struct Case {
        const char* name;
        void (*build)(ScreenAverage&);
    };
    const Case cases[] = {
        {"tone base at part opacity, mask",
         [](ScreenAverage& t) {
             t.Tone({.id = 1, .kind = CMangaLayer::k8bpp, .alpha = 160, .colour = 0xFF2040C0}, 100);
             t.Plain8({.id = 2, .kind = CMangaLayer::k8bpp, .masking = true}, 90);
         }},
        {"tone base, stencil",
         [](ScreenAverage& t) {
             t.Tone({.id = 1, .kind = CMangaLayer::k8bpp}, 128);
             t.Plain8({.id = 2, .kind = CMangaLayer::k8bpp, .masking = true, .maskingType = 1}, 200);
         }},
        {"tone base, clipped colour, mask at part opacity",
         [](ScreenAverage& t) {
             t.Tone({.id = 1, .kind = CMangaLayer::k8bpp}, 150);
             t.Plain32({.id = 2, .alpha = 200, .clipping = true}, 0xFFE02010);
             t.Plain8({.id = 3, .kind = CMangaLayer::k8bpp, .alpha = 170, .masking = true}, 120);
         }},
        {"opaque base, tone mask",
         [](ScreenAverage& t) {
             t.Plain32({.id = 1}, 0xFF103080);
             t.Tone({.id = 2, .kind = CMangaLayer::k8bpp, .masking = true}, 128);
         }},
        {"half transparent base, tone mask stronger than it",
         [](ScreenAverage& t) {
             t.Plain32({.id = 1}, 0x64103080);
             t.Tone({.id = 2, .kind = CMangaLayer::k8bpp, .alpha = 200, .masking = true}, 128);
         }},
        {"opaque base, tone stencil",
         [](ScreenAverage& t) {
             t.Plain32({.id = 1}, 0xFF103080);
             t.Tone({.id = 2, .kind = CMangaLayer::k8bpp, .masking = true, .maskingType = 1}, 90);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e_.Reset(kSide, kSide);
        c.build(*this);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(Mean(true, channel), Mean(false, channel), 1.0 + screenError_) << channel;
        }
    }
}

// A stencil moved off part of the page hides nothing beyond its plane, with dots or values; one
// moved too far to reach the page at all hides nothing.
TEST_F(ScreenAverage, AToneStencilHidesNothingBeyondItsPlane)
{
    Plain32({.id = 1}, 0xFF000000);
    CMangaLayer* stencil = Tone({.id = 2, .kind = CMangaLayer::k8bpp, .masking = true, .maskingType = 1}, 64);
    stencil->SetOffset(120, 0);
    for (bool values : {false, true}) {
        SCOPED_TRACE(values);
        EXPECT_EQ(Mean(values, 0, 0, 120), 0.0);
        // A quarter of black kept under the stencil.
        EXPECT_NEAR(Mean(values, 0, 120, kSide), 255 - 64, 2.0);
    }
    for (int offset : {INT_MAX, INT_MIN}) {
        stencil->SetOffset(offset, 0);
        for (bool values : {false, true})
            EXPECT_EQ(Mean(values, 0), 0.0) << offset << " " << values;
    }
}

// Without a mask in its group a tone's values are drawn as they always were.
TEST_F(ScreenAverage, AToneWithoutAMaskKeepsItsValues)
{
    const CMangaLayer* base = Tone({.id = 1, .kind = CMangaLayer::k8bpp, .alpha = 200, .colour = 0xFF204080}, 77);
    const CMangaLayer* clipped = Plain32({.id = 2, .alpha = 150, .clipping = true}, 0xFFFF8000);
    TRasterInfo info = dt::WithBackground(kPaper);
    info.noHalftone = true;
    const CImage32 out = dt::Composite(e_, info);
    uint32_t group = dt::Paint(39, 0, 77, 0xFF204080, 200);
    group = dt::Over(clipped->GetClipDrawMode(), group, 0xFFFF8000, 150);
    EXPECT_EQ(out.GetPixel(5, 5), dt::Over(base->GetDrawMode(), kPaper, group, 255));
}

} // namespace
