// Layer masks on open: a layer's (or group's) mask becomes a mask layer right above it, and the
// page shows the layer's transparency multiplied by the mask over its rectangle, its outside value
// over the rest; a switched-off mask becomes a hidden mask layer. The files of peers/ were made by
// GIMP and Krita (see peers/README.md); what the program shows of them must be what those programs
// show.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "document/RasterFastThread.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/psd/PsdFile.h"
#include "image/Image32.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;
using psdtest::Shown;
using psdtest::Channel;
using psdtest::PeerFile;
using psdtest::Record;
using psdtest::Spec;
using reru::CMangaLayer;

std::unique_ptr<reru::CMangaEngine> Open(const std::wstring& path, reru::TPSDLoadOption* option = nullptr)
{
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    EXPECT_TRUE(reru::LoadPsd(path, engine.get(), option, nullptr));
    return engine;
}

std::unique_ptr<reru::CMangaEngine> Open(const Bytes& file, bool* ok = nullptr)
{
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("in.psd"), file);
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    const bool read = reru::LoadPsd(dir.W("in.psd"), engine.get(), nullptr, nullptr);
    if (ok)
        *ok = read;
    else
        EXPECT_TRUE(read);
    return engine;
}

uint32_t CanvasPixel(const CMangaLayer& layer, int x, int y)
{
    return layer.GetTile32().GetPixel(x - layer.OffsetX(), y - layer.OffsetY());
}

reru::CImage32 Picture(const std::string& name)
{
    reru::CImage32 picture;
    int dpi = 0;
    EXPECT_TRUE(reru::LoadImageFile(picture, PeerFile(name), L".png", dpi)) << name;
    return picture;
}

// The band layer of mask-gimp.psd (yellow, columns 24 to 27 at alpha 200) under its mask: black
// over the left half of the canvas, greys 57, 13, 19 and 253 over layer columns 20 to 23 and
// again over 24 to 27. GIMP's own "apply mask" of it is mask-applied.png, and GIMP and Krita both
// show mask-shown.png. Krita writes the same mask over its own rectangle (the non-black part) with
// black outside.
TEST(PsdLayerMask, FilesOfOtherProgramsShowAsTheyShowThem)
{
    const reru::CImage32 applied = Picture("mask-applied.png");
    const reru::CImage32 shown = Picture("mask-shown.png");
    ASSERT_EQ(applied.Width(), 32);
    ASSERT_EQ(shown.Width(), 32);
    for (const char* name : {"mask-gimp.psd", "mask-krita.psd"}) {
        SCOPED_TRACE(name);
        auto engine = Open(PeerFile(name));
        ASSERT_EQ(engine->GetLayers().Count(), 3);
        const CMangaLayer& band = *engine->GetLayer(1);
        EXPECT_EQ(band.GetName(), L"Band");
        const CMangaLayer& mask = *engine->GetLayer(2);
        EXPECT_TRUE(mask.IsMasking());
        EXPECT_EQ(mask.GetMaskingType(), 0);
        EXPECT_TRUE(mask.Visible());
        EXPECT_EQ(mask.GetParentId(), band.GetParentId());
        // The band keeps its own pixels; the mask layer takes away what the mask hides. The band
        // under its mask, alone:
        EXPECT_EQ(CanvasPixel(band, 5, 3), 0xFFFFDC00u);
        engine->GetLayer(0)->SetVisible(false);
        const auto page = Shown(*engine);
        engine->GetLayer(0)->SetVisible(true);
        // Where the mask hides the band, the paper shows.
        EXPECT_EQ(page->GetPixel(5, 3) >> 24, 0u);
        EXPECT_EQ(page->GetPixel(16, 3), 0xFFFFDC00u);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t want = applied.GetPixel(x, y);
                const uint32_t got = page->GetPixel(x, y);
                // Alpha rounded to the nearest as GIMP does (200 x 57 / 255 gives 45, 200 x 19 / 255
                // gives 15); the colour under no alpha is not compared.
                EXPECT_EQ(got >> 24, want >> 24) << x << "," << y;
                if (want >> 24) {
                    EXPECT_EQ(got & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
                }
            }
        reru::CImageTile32 merged;
        ASSERT_TRUE(merged.Resize(32, 8));
        reru::TRasterInfo raster;
        raster.background = 0;
        reru::CRasterFastThread::Run(&merged, nullptr, engine.get(), raster, nullptr);
        // The picture is the same where the band is hidden or whole; over half-transparent band
        // pixels the page's own blend rounds down where the peers round to the nearest, one step
        // at most.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t a = applied.GetPixel(x, y) >> 24;
                const int allowed = a == 0 || a == 255 ? 0 : 1;
                const uint32_t got = merged.GetPixel(x, y);
                const uint32_t want = shown.GetPixel(x, y);
                for (int shift : {0, 8, 16, 24})
                    EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)), allowed)
                        << x << "," << y << " " << std::hex << got << " " << want;
            }
    }
}

// Opened and saved again, the masked picture is what the file holds: the mask layer went back
// into the band's layer mask, and opens as the same mask layer.
TEST(PsdLayerMask, SavingAMaskedFileKeepsWhatItShows)
{
    auto engine = Open(PeerFile("mask-gimp.psd"));
    psdtest::TempFolder dir;
    ASSERT_TRUE(reru::SavePsd(dir.W("again.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    auto again = Open(dir.W("again.psd"));
    ASSERT_EQ(again->GetLayers().Count(), 3);
    EXPECT_TRUE(again->GetLayer(2)->IsMasking());
    const auto before = Shown(*engine);
    const auto after = Shown(*again);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(CanvasPixel(*again->GetLayer(1), x, y), CanvasPixel(*engine->GetLayer(1), x, y)) << x << "," << y;
            EXPECT_EQ(after->GetPixel(x, y), before->GetPixel(x, y)) << x << "," << y;
            EXPECT_EQ(again->GetLayer(2)->GetTile8().GetPixel(x, y), engine->GetLayer(2)->GetTile8().GetPixel(x, y))
                << x << "," << y;
        }
    // Where the mask hid the band, the mask layer hides it whole.
    EXPECT_EQ(again->GetLayer(2)->GetTile8().GetPixel(5, 3), 255);
}

// --- Files built byte by byte ----------------------------------------------------------------

Bytes Be32(std::vector<int32_t> values)
{
    psdtest::Writer w;
    for (int32_t v : values)
        w.Be32(uint32_t(v));
    return w.b;
}

// Mask data: rectangle, outside value, flags and padding.
Bytes MaskData(int top, int left, int bottom, int right, uint8_t outside, uint8_t flags)
{
    Bytes b = Be32({top, left, bottom, right});
    b.insert(b.end(), {outside, flags, 0, 0});
    return b;
}

// The longer form: the first set, then the pixel mask's flags, outside value and rectangle.
Bytes MaskData36(const Bytes& first, int top, int left, int bottom, int right, uint8_t outside, uint8_t flags)
{
    Bytes b(first.begin(), first.begin() + 18);
    b.push_back(flags);
    b.push_back(outside);
    const Bytes rect = Be32({top, left, bottom, right});
    b.insert(b.end(), rect.begin(), rect.end());
    return b;
}

// A mask plane from rows of '#' (255), '.' (0) and digits (their value times 28).
Bytes Plane(const std::vector<std::string>& rows)
{
    Bytes b;
    for (const std::string& row : rows)
        for (char c : row)
            b.push_back(c == '#' ? 255 : c == '.' ? 0 : uint8_t((c - '0') * 28));
    return b;
}

// An opaque white layer over its rectangle in RGB, grey or CMYK channels (255 is no ink).
Record Layer(int top, int left, int bottom, int right, uint16_t mode = 3)
{
    Record r;
    r.top = top;
    r.left = left;
    r.bottom = bottom;
    r.right = right;
    const size_t n = size_t(bottom - top) * size_t(right - left);
    const std::vector<int16_t> ids = mode == 1 ? std::vector<int16_t>{0} : mode == 4 ? std::vector<int16_t>{0, 1, 2, 3}
                                                                                     : std::vector<int16_t>{0, 1, 2};
    for (int16_t id : ids)
        r.channels.push_back(Channel{id, 0, Bytes(n, 0xFF)});
    r.channels.push_back(Channel{-1, 0, Bytes(n, 0xFF)});
    return r;
}

char AlphaMark(uint32_t pixel)
{
    const uint32_t a = pixel >> 24;
    return a == 255 ? '#' : a == 0 ? '.' : '?';
}

// The layer's alpha over the canvas, a row of '#' (255), '.' (0) or '?' per canvas row.
std::vector<std::string> AlphaRows(const CMangaLayer& layer, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += AlphaMark(CanvasPixel(layer, x, y));
        rows.push_back(row);
    }
    return rows;
}

// The page's alpha, likewise.
std::vector<std::string> ShownRows(reru::CMangaEngine& engine)
{
    const auto page = Shown(engine);
    std::vector<std::string> rows;
    for (int y = 0; y < engine.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < engine.GetWidth(); ++x)
            row += AlphaMark(page->GetPixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// Where the mask applies. GIMP, Krita and psd-tools draw such files alike: the rectangle is in
// canvas pixels also with the "relative" flag, the invert flag is not followed, the outside value
// covers the layer beyond the rectangle. A switched-off mask is not applied, as GIMP and psd-tools
// show it (Krita applies it all the same): it becomes a hidden mask layer. A layer that also has a vector mask takes its pixel mask
// from channel -3 and the second set, as Krita does (GIMP takes channel -2 there).
TEST(PsdLayerMask, TheMaskCoversItsRectangleAndItsOutsideValueTheRest)
{
    // The layer: canvas columns 1 to 8 of rows 0 to 2 on a 10 x 3 canvas.
    const Bytes halfBlack = Plane({"....####", "....####", "....####"});
    struct Case {
        const char* what;
        Bytes mask;
        std::vector<Channel> channels;  // added to the layer's own
        std::vector<std::string> alpha;  // what the page shows
        enum { kShownMask, kHiddenMask, kNoMask } made = kShownMask;
    };
    const Case cases[] = {
        {"mask over the layer", MaskData(0, 1, 3, 9, 0, 0), {{-2, 0, halfBlack}},
         {".....####.", ".....####.", ".....####."}},
        {"smaller mask, black outside", MaskData(1, 3, 2, 6, 0, 0), {{-2, 0, Plane({"#.#"})}},
         {"..........", "...#.#....", ".........."}},
        {"smaller mask, white outside", MaskData(1, 3, 2, 6, 255, 0), {{-2, 0, Plane({"...",})}},
         {".########.", ".##...###.", ".########."}},
        {"mask beyond the layer and the canvas", MaskData(-2, -3, 2, 4, 255, 0), {{-2, 0, Bytes(28, 0)}},
         {"....#####.", "....#####.", ".########."}},
        {"empty mask rectangle, black outside", MaskData(1, 1, 1, 9, 0, 0), {{-2, 0, {}}},
         {"..........", "..........", ".........."}},
        {"upside-down mask rectangle: empty, white outside", MaskData(3, 1, 0, 9, 255, 0), {{-2, 0, Bytes(24, 0)}},
         {".########.", ".########.", ".########."}},
        {"upside-down mask rectangle: empty, black outside", MaskData(0, 9, 3, 1, 0, 0), {{-2, 0, {}}},
         {"..........", "..........", ".........."}},
        {"relative flag: still canvas pixels", MaskData(0, 0, 1, 3, 255, 0x01), {{-2, 0, Plane({"..."})}},
         {"...######.", ".########.", ".########."}},
        {"obsolete invert flag", MaskData(0, 1, 3, 9, 0, 0x04), {{-2, 0, halfBlack}},
         {".....####.", ".....####.", ".....####."}},
        {"switched off", MaskData(0, 1, 3, 9, 0, 0x02), {{-2, 0, halfBlack}},
         {".########.", ".########.", ".########."}, Case::kHiddenMask},
        {"switched off, its rectangle never looked at", MaskData(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0x02),
         {{-2, 0, halfBlack}},
         {".########.", ".########.", ".########."}, Case::kNoMask},
        {"PackBits mask", MaskData(0, 1, 1, 9, 255, 0),
         {{-2, 1, {0, 4, 0xFD, 0x00, 0xFD, 0xFF}}},
         {".....####.", ".########.", ".########."}},
        {"pixel mask beside a vector mask",
         MaskData36(MaskData(0, 1, 3, 9, 255, 0), 1, 1, 2, 9, 255, 0),
         {{-2, 0, Bytes(24, 0)}, {-3, 0, Plane({"##....##"})}},
         {".########.", ".##....##.", ".########."}},
        {"longer form without the -3 channel", MaskData36(MaskData(0, 1, 3, 9, 0, 0), 1, 1, 2, 9, 255, 0),
         {{-2, 0, halfBlack}},
         {".....####.", ".....####.", ".....####."}},
        {"switched-off pixel mask beside a vector mask",
         MaskData36(MaskData(0, 1, 3, 9, 255, 0), 1, 1, 2, 9, 255, 0x02),
         {{-2, 0, Bytes(24, 0)}, {-3, 0, Plane({"........"})}},
         {".########.", ".########.", ".########."}, Case::kHiddenMask},
        {"mask channel without mask data", {}, {{-2, 0, Bytes(24, 0)}},
         {".########.", ".########.", ".########."}, Case::kNoMask},
        {"mask data without a mask channel", MaskData(0, 1, 3, 9, 0, 0), {},
         {".########.", ".########.", ".########."}, Case::kNoMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spec s;
        s.width = 10;
        s.height = 3;
        Record r = Layer(0, 1, 3, 9);
        r.mask = c.mask;
        r.channels.insert(r.channels.end(), c.channels.begin(), c.channels.end());
        s.records = {r};
        auto engine = Open(psdtest::Build(s));
        ASSERT_EQ(engine->GetLayers().Count(), c.made == Case::kNoMask ? 1 : 2);
        // The layer keeps its own pixels.
        EXPECT_EQ(AlphaRows(*engine->GetLayer(0), 10, 3),
                  (std::vector<std::string>{".########.", ".########.", ".########."}));
        if (c.made != Case::kNoMask) {
            EXPECT_TRUE(engine->GetLayer(1)->IsMasking());
            EXPECT_EQ(engine->GetLayer(1)->Visible(), c.made == Case::kShownMask);
        }
        EXPECT_EQ(ShownRows(*engine), c.alpha);
    }
}

// A layer without pixels stays empty whatever its mask says; the mask's samples are passed over
// and the layers after it read as usual.
TEST(PsdLayerMask, AnEmptyLayerWithAMaskStaysEmpty)
{
    Spec s;
    s.width = 4;
    s.height = 2;
    Record empty = Layer(0, 0, 0, 0);
    empty.mask = MaskData(0, 0, 2, 4, 255, 0);
    empty.channels.push_back(Channel{-2, 0, Bytes(8, 255)});
    s.records = {empty, Layer(0, 0, 2, 4)};
    auto engine = Open(psdtest::Build(s));
    ASSERT_EQ(engine->GetLayers().Count(), 3);
    EXPECT_EQ(AlphaRows(*engine->GetLayer(0), 4, 2), (std::vector<std::string>{"....", "...."}));
    EXPECT_TRUE(engine->GetLayer(1)->IsMasking());
    EXPECT_EQ(AlphaRows(*engine->GetLayer(2), 4, 2), (std::vector<std::string>{"####", "####"}));
    EXPECT_EQ(ShownRows(*engine), (std::vector<std::string>{"####", "####"}));
}

// A group's mask is a mask layer above the folder, in the folder's own folder: the members keep
// their pixels and the page shows the group masked. A pass-through group with a mask becomes a
// plain one, which a mask layer can lower.
TEST(PsdLayerMask, AGroupsMaskMasksTheGroup)
{
    Spec s;
    s.width = 4;
    s.height = 2;
    Record divider = Layer(0, 0, 0, 0);
    divider.section = 3;
    Record group = Layer(0, 0, 0, 0);
    group.section = 1;
    group.name = "group";
    group.mask = MaskData(0, 0, 2, 2, 255, 0);
    group.channels.push_back(Channel{-2, 0, Bytes(4, 0)});
    for (const char* key : {"norm", "pass"}) {
        SCOPED_TRACE(key);
        group.key = key;
        s.records = {divider, Layer(0, 0, 2, 4), group};
        auto engine = Open(psdtest::Build(s));
        ASSERT_EQ(engine->GetLayers().Count(), 3);
        EXPECT_TRUE(engine->GetLayer(1)->IsFolder());
        EXPECT_EQ(engine->GetLayer(1)->GetMode(), 1);
        EXPECT_EQ(engine->GetLayer(0)->GetParentId(), engine->GetLayer(1)->GetId());
        EXPECT_TRUE(engine->GetLayer(2)->IsMasking());
        EXPECT_EQ(engine->GetLayer(2)->GetParentId(), engine->GetLayer(1)->GetParentId());
        EXPECT_EQ(AlphaRows(*engine->GetLayer(0), 4, 2), (std::vector<std::string>{"####", "####"}));
        EXPECT_EQ(ShownRows(*engine), (std::vector<std::string>{"..##", "..##"}));
    }
}

// The page shows the mask's sample multiplying the layer's alpha, rounded to the nearest value;
// the layer keeps its own alpha and opacity. Grey and CMYK layers and a layer without a
// transparency channel are masked alike: the mask channel is never taken for a colour or
// transparency channel.
TEST(PsdLayerMask, MaskSamplesMultiplyTransparencyInEveryMode)
{
    struct Sample {
        uint8_t alpha, mask, result;
    };
    const Sample samples[] = {{255, 0, 0}, {255, 57, 57}, {200, 57, 45}, {200, 19, 15}, {200, 13, 10},
                              {200, 253, 198}, {1, 128, 1}, {1, 127, 0}, {128, 255, 128}, {0, 255, 0}};
    const int n = int(std::size(samples));
    for (uint16_t mode : {uint16_t(3), uint16_t(1), uint16_t(4)}) {
        for (bool transparency : {true, false}) {
            SCOPED_TRACE(std::to_string(mode) + (transparency ? " with transparency" : " without"));
            Spec s;
            s.mode = mode;
            s.channels = mode == 1 ? 1 : mode == 4 ? 4 : 3;
            s.width = uint32_t(n);
            s.height = 1;
            Record r = Layer(0, 0, 1, n, mode);
            Bytes alpha, mask;
            for (const Sample& sample : samples) {
                alpha.push_back(sample.alpha);
                mask.push_back(sample.mask);
            }
            if (transparency)
                r.channels.back().data = alpha;
            else
                r.channels.pop_back();
            r.channels.push_back(Channel{-2, 0, mask});
            r.mask = MaskData(0, 0, 1, n, 0, 0);
            for (uint8_t opacity : {uint8_t(255), uint8_t(99)}) {
                r.opacity = opacity;
                s.records = {r};
                auto engine = Open(psdtest::Build(s));
                ASSERT_EQ(engine->GetLayers().Count(), 2);
                const CMangaLayer& layer = *engine->GetLayer(0);
                EXPECT_EQ(layer.GetAlpha(), opacity);
                const auto page = Shown(*engine);
                for (int x = 0; x < n; ++x) {
                    EXPECT_EQ(CanvasPixel(layer, x, 0) >> 24, transparency ? samples[x].alpha : 255u) << x;
                    const uint32_t expected = transparency ? samples[x].result : samples[x].mask;
                    // Under the layer's opacity, within the step the page's own blend rounds by.
                    const int shown = int(page->GetPixel(x, 0) >> 24);
                    if (opacity == 255)
                        EXPECT_EQ(shown, int(expected)) << x;
                    else
                        EXPECT_NEAR(shown, expected * opacity / 255.0, 1.0) << x;
                    if (shown) {
                        EXPECT_EQ(page->GetPixel(x, 0) & 0xFFFFFF, 0xFFFFFFu) << x;
                    }
                }
            }
        }
    }
}

// A clipped layer's mask masks that layer alone: it goes into the layer's transparency, as a mask
// layer above it would lower its whole clip group.
TEST(PsdLayerMask, AClippedLayersMaskMasksItsPixels)
{
    Spec s;
    s.width = 4;
    s.height = 1;
    Record base = Layer(0, 0, 1, 4);
    Record clipped = Layer(0, 0, 1, 4);
    for (int c = 0; c < 3; ++c)
        clipped.channels[size_t(c)].data = Bytes(4, 0);
    clipped.clipping = 1;
    clipped.mask = MaskData(0, 0, 1, 4, 0, 0);
    clipped.channels.push_back(Channel{-2, 0, {0, 0, 255, 255}});
    s.records = {base, clipped};
    auto engine = Open(psdtest::Build(s));
    ASSERT_EQ(engine->GetLayers().Count(), 2);
    EXPECT_TRUE(engine->GetLayer(1)->IsClipping());
    EXPECT_EQ(AlphaRows(*engine->GetLayer(1), 4, 1), (std::vector<std::string>{"..##"}));
    const auto page = Shown(*engine);
    EXPECT_EQ(page->GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(page->GetPixel(3, 0), 0xFF000000u);
}

// Mask layers take the room in the document that the records leave: the masks beyond it go into
// their layers' transparency, and the page is the same.
TEST(PsdLayerMask, MasksBeyondTheLayerLimitMaskThePixels)
{
    Spec s;
    s.width = 2;
    s.height = 1;
    Record hidden = Layer(0, 0, 1, 2);
    hidden.mask = MaskData(0, 0, 1, 2, 0, 0);
    hidden.channels.push_back(Channel{-2, 0, {0, 255}});
    s.records.assign(1010, hidden);
    auto engine = Open(psdtest::Build(s));
    ASSERT_EQ(engine->GetLayers().Count(), reru::CMangaEngine::kMaxLayers);
    // The first 14 records have mask layers; the rest their masks in their pixels.
    EXPECT_TRUE(engine->GetLayer(1)->IsMasking());
    EXPECT_TRUE(engine->GetLayer(27)->IsMasking());
    EXPECT_FALSE(engine->GetLayer(28)->IsMasking());
    EXPECT_FALSE(engine->GetLayer(29)->IsMasking());
    EXPECT_EQ(AlphaRows(*engine->GetLayer(26), 2, 1), (std::vector<std::string>{"##"}));
    EXPECT_EQ(AlphaRows(*engine->GetLayer(28), 2, 1), (std::vector<std::string>{".#"}));
    EXPECT_EQ(AlphaRows(*engine->GetLayer(1023), 2, 1), (std::vector<std::string>{".#"}));
    EXPECT_EQ(ShownRows(*engine), (std::vector<std::string>{".#"}));
}

// With colour turned into transparency, the mask applies first, as to any layer.
TEST(PsdLayerMask, IgnoreColorWorksOnTheMaskedLayer)
{
    Spec s;
    s.width = 2;
    s.height = 1;
    Record r = Layer(0, 0, 1, 2);
    for (int c = 0; c < 3; ++c)
        r.channels[size_t(c)].data = {0, 0};
    r.channels.push_back(Channel{-2, 0, {0, 200}});
    r.mask = MaskData(0, 0, 1, 2, 0, 0);
    s.records = {r};
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("in.psd"), psdtest::Build(s));
    reru::TPSDLoadOption option;
    option.ignoreColor = true;
    auto engine = Open(dir.W("in.psd"), &option);
    const auto page = Shown(*engine);
    EXPECT_EQ(page->GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(page->GetPixel(1, 0), 0xC8000000u);
}

// Damaged masks are refused before any layer is made: mask data too short for its fields, a mask
// rectangle out of reach, mask samples the channel does not hold.
TEST(PsdLayerMask, DamagedMasksAreRefused)
{
    struct Case {
        const char* what;
        Bytes mask;
        Channel channel;
    };
    const Case cases[] = {
        {"mask data of 10 bytes", Bytes(10, 0), {-2, 0, Bytes(24, 0)}},
        {"rectangle far out", MaskData(0, 0, 1, 1 << 25, 0, 0), {-2, 0, Bytes(24, 0)}},
        {"rectangle too wide", MaskData(0, 0, 1, 40000, 0, 0), {-2, 0, Bytes(40000, 0)}},
        {"raw samples short", MaskData(0, 0, 3, 9, 0, 0), {-2, 0, Bytes(26, 0)}},
        {"huge rectangle, few PackBits bytes", MaskData(0, 0, 30000, 30000, 0, 0), {-2, 1, Bytes(60000 + 2, 0)}},
        {"pixel mask rectangle out of reach", MaskData36(MaskData(0, 0, 3, 8, 0, 0), 0, 0, 3, 1 << 25, 0, 0),
         {-3, 0, Bytes(24, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spec s;
        s.width = 8;
        s.height = 3;
        Record r = Layer(0, 0, 3, 8);
        r.mask = c.mask;
        r.channels.push_back(c.channel);
        s.records = {r};
        bool ok = true;
        auto engine = Open(psdtest::Build(s), &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(engine->GetLayers().Count(), 0);
    }
}

} // namespace
