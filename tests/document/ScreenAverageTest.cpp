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

    CMangaLayer* Tone(const TLayerSpec& spec, uint8_t value) { return Tone(spec, value, 0, kSide); }

    // A tone over the columns x0 .. x1 - 1 only.
    CMangaLayer* Tone(const TLayerSpec& spec, uint8_t value, int x0, int x1)
    {
        CMangaLayer* layer = dt::AddSpec(e_, spec);
        layer->GetTile8().FillRect(x0, 0, x1 - x0, kSide, value);
        layer->SetHalftone(1, 60, true);
        layer->UpdateHalftone();
        double dots = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = x0; x < x1; ++x)
                dots += layer->GetTile1().GetPixel(x, y) ? 255 : 0;
        screenError_ = std::abs(dots / (double(kSide) * (x1 - x0)) - value);
        return layer;
    }

    CMangaLayer* Folder(const TLayerSpec& spec)
    {
        TLayerSpec folder = spec;
        folder.kind = CMangaLayer::kFolder;
        return dt::AddSpec(e_, folder);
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

    // A page built by `build`, named for the trace.
    struct Case {
        const char* name;
        void (*build)(ScreenAverage&);
    };

    // Each case's page drawn from its tones' values averages, channel by channel, what it shows
    // drawn with their dots.
    template <size_t N>
    void ExpectValuesAndDotsAgree(const Case (&cases)[N])
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            e_.Reset(kSide, kSide);
            c.build(*this);
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(Mean(true, channel), Mean(false, channel), 1.0 + screenError_) << channel;
            }
        }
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
    ExpectValuesAndDotsAgree(cases);
}

// A tone in a folder whose mask is a grey layer: black at half coverage under a half mask loses a
// quarter of the page's white, as under its own mask. Its values lowered as a whole by the mask
// (the folder's alpha of 128 less 128) would leave white paper.
TEST_F(ScreenAverage, AToneInAFolderUnderAGreyMaskIsTheAverageOfItsMaskedDots)
{
    Tone({.id = 2, .parent = 1, .kind = CMangaLayer::k8bpp}, 128);
    Folder({.id = 1});
    Plain8({.id = 3, .kind = CMangaLayer::k8bpp, .masking = true}, 128);
    TRasterInfo info = dt::WithBackground(kPaper);
    info.noHalftone = true;
    const CImage32 out = dt::Composite(e_, info);
    EXPECT_EQ(out.GetPixel(0, 0), 0xFFBFBFBFu);
    EXPECT_TRUE(out.IsAll(0xFFBFBFBFu));
    EXPECT_NEAR(Mean(false, 0), 255 - 64, 1.5);
}

// Wherever a mask sits over a tone inside a folder, at any depth, the stack drawn from the tone's
// values shows on average what the same stack drawn with its dots shows.
TEST_F(ScreenAverage, ValuesAndDotsAgreeOnAverageWhereAMaskLowersAFolderWithATone)
{
    const Case cases[] = {
        {"coloured tone over a colour in a multiply folder, mask at part opacity",
         [](ScreenAverage& t) {
             t.Plain32({.id = 4, .parent = 1, .alpha = 120}, 0xFFE02010);
             t.Tone({.id = 2, .parent = 1, .kind = CMangaLayer::k8bpp, .colour = 0xFF2040C0}, 100);
             t.Folder({.id = 1, .mode = 2});
             t.Plain8({.id = 3, .kind = CMangaLayer::k8bpp, .alpha = 200, .masking = true}, 140);
         }},
        {"tone two folders deep, the outer one masked",
         [](ScreenAverage& t) {
             t.Tone({.id = 3, .parent = 2, .kind = CMangaLayer::k8bpp, .alpha = 230}, 90);
             t.Folder({.id = 2, .parent = 1});
             t.Folder({.id = 1});
             t.Plain8({.id = 4, .kind = CMangaLayer::k8bpp, .masking = true}, 170);
         }},
        {"tone under its own mask in a masked folder",
         [](ScreenAverage& t) {
             t.Tone({.id = 2, .parent = 1, .kind = CMangaLayer::k8bpp}, 160);
             t.Plain8({.id = 3, .parent = 1, .kind = CMangaLayer::k8bpp, .masking = true}, 60);
             t.Folder({.id = 1});
             t.Plain8({.id = 4, .kind = CMangaLayer::k8bpp, .masking = true}, 110);
         }},
        {"tone as the mask of a colour in a masked folder",
         [](ScreenAverage& t) {
             t.Plain32({.id = 2, .parent = 1}, 0xFF103080);
             t.Tone({.id = 3, .parent = 1, .kind = CMangaLayer::k8bpp, .masking = true}, 128);
             t.Folder({.id = 1});
             t.Plain8({.id = 4, .kind = CMangaLayer::k8bpp, .masking = true}, 90);
         }},
        {"tone clipped to a half transparent colour in a masked folder",
         [](ScreenAverage& t) {
             t.Plain32({.id = 2, .parent = 1}, 0x80E0E020);
             t.Tone({.id = 3, .parent = 1, .kind = CMangaLayer::k8bpp, .clipping = true}, 140);
             t.Folder({.id = 1});
             t.Plain8({.id = 4, .kind = CMangaLayer::k8bpp, .masking = true}, 100);
         }},
        {"tone in a folder clipped to a colour, the group masked",
         [](ScreenAverage& t) {
             t.Plain32({.id = 1}, 0xFF20A040);
             t.Tone({.id = 3, .parent = 2, .kind = CMangaLayer::k8bpp}, 128);
             t.Folder({.id = 2, .clipping = true});
             t.Plain8({.id = 4, .kind = CMangaLayer::k8bpp, .masking = true}, 150);
         }},
        {"tone in a folder that masks a colour",
         [](ScreenAverage& t) {
             t.Plain32({.id = 1}, 0xB0103080);
             t.Tone({.id = 3, .parent = 2, .kind = CMangaLayer::k8bpp}, 128);
             t.Folder({.id = 2, .masking = true});
         }},
    };
    ExpectValuesAndDotsAgree(cases);
}

// Two tones side by side in a masked folder: each half shows its own tone's masked dots.
TEST_F(ScreenAverage, TwoTonesInAMaskedFolderEachShowTheirMaskedDots)
{
    Tone({.id = 2, .parent = 1, .kind = CMangaLayer::k8bpp, .colour = 0xFF0000FF}, 100, 0, kSide / 2);
    const double leftError = screenError_;
    Tone({.id = 3, .parent = 1, .kind = CMangaLayer::k8bpp, .colour = 0xFFFF0000}, 200, kSide / 2, kSide);
    Folder({.id = 1});
    Plain8({.id = 4, .kind = CMangaLayer::k8bpp, .masking = true}, 120);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(Mean(true, channel, 0, kSide / 2), Mean(false, channel, 0, kSide / 2), 1.0 + leftError)
            << channel;
        EXPECT_NEAR(Mean(true, channel, kSide / 2, kSide), Mean(false, channel, kSide / 2, kSide),
                    1.0 + screenError_)
            << channel;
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
