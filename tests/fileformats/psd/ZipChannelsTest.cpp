// Zip-compressed image data, as ImageMagick and other writers store it: code 2 a zlib stream of
// the samples, code 3 of their differences along each row. Layer channels, layer masks and the
// flattened image read alike; damaged streams are refused, and a code still unknown is refused
// naming it.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "document/RasterFastThread.h"
#include "fileformats/pictures/PsdFlat.h"
#include "fileformats/psd/PsdFile.h"
#include "image/Image32.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;
using psdtest::Deflate;
using psdtest::Channel;
using psdtest::Record;
using psdtest::Spec;

// Each row's bytes as differences from the byte before (the first as it is).
Bytes Predicted(const Bytes& plane, size_t width)
{
    Bytes out = plane;
    for (size_t y = 0; y * width < plane.size(); ++y)
        for (size_t x = width - 1; x >= 1; --x)
            out[y * width + x] = uint8_t(plane[y * width + x] - plane[y * width + x - 1]);
    return out;
}

Bytes Coded(const Bytes& plane, size_t width, uint16_t code)
{
    return Deflate(code == 3 ? Predicted(plane, width) : plane);
}

struct Opened {
    bool ok = false;
    std::unique_ptr<reru::CMangaEngine> engine;
    reru::TPSDLoadOption option;
};

Opened Open(const Bytes& file)
{
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("in.psd"), file);
    Opened o;
    o.engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    o.ok = reru::LoadPsd(dir.W("in.psd"), o.engine.get(), &o.option, nullptr);
    return o;
}

constexpr int kW = 5;
constexpr int kH = 3;

// A ramp per channel, so that prediction has something to do.
Bytes Ramp(int channel)
{
    Bytes plane;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            plane.push_back(uint8_t(channel * 60 + y * 17 + x * 31));
    return plane;
}

uint32_t Expected(int x, int y)
{
    const size_t i = size_t(y * kW + x);
    return uint32_t(Ramp(3)[i]) << 24 | uint32_t(Ramp(0)[i]) << 16 | uint32_t(Ramp(1)[i]) << 8 | Ramp(2)[i];
}

// A layer whose channels and mask are each coded with the case's code; the page shows the same
// as from raw channels.
TEST(PsdZipChannels, LayerChannelsAndMasksReadAsRawOnes)
{
    Bytes mask;
    for (int i = 0; i < kW * kH; ++i)
        mask.push_back(uint8_t(i * 18));
    for (uint16_t code : {uint16_t(0), uint16_t(2), uint16_t(3)}) {
        SCOPED_TRACE(code);
        Spec s;
        s.width = kW;
        s.height = kH;
        Record r;
        r.right = kW;
        r.bottom = kH;
        for (int16_t id : {int16_t(0), int16_t(1), int16_t(2), int16_t(-1)}) {
            const Bytes plane = Ramp(id < 0 ? 3 : id);
            r.channels.push_back(Channel{id, code, code == 0 ? plane : Coded(plane, kW, code)});
        }
        r.channels.push_back(Channel{-2, code, code == 0 ? mask : Coded(mask, kW, code)});
        r.mask = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kH, 0, 0, 0, kW, 0, 0, 0, 0};
        s.records = {r};
        Opened o = Open(psdtest::Build(s));
        ASSERT_TRUE(o.ok);
        ASSERT_EQ(o.engine->GetLayers().Count(), 2);
        const reru::CMangaLayer& layer = *o.engine->GetLayer(0);
        const reru::CMangaLayer& maskLayer = *o.engine->GetLayer(1);
        EXPECT_TRUE(maskLayer.IsMasking());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                EXPECT_EQ(layer.GetTile32().GetPixel(x, y), Expected(x, y)) << x << "," << y;
                const uint32_t alpha = Expected(x, y) >> 24;
                const uint32_t m = mask[size_t(y * kW + x)];
                EXPECT_EQ(maskLayer.GetTile8().GetPixel(x, y), alpha - (alpha * m + 127) / 255) << x << "," << y;
            }
    }
}

// The flattened image of a file without layer records is one stream over all its channels' rows.
TEST(PsdZipChannels, TheFlattenedImageReads)
{
    for (uint16_t code : {uint16_t(2), uint16_t(3)}) {
        SCOPED_TRACE(code);
        Spec s;
        s.width = kW;
        s.height = kH;
        s.channels = 3;
        s.mergedCompression = code;
        Bytes all;
        for (int c = 0; c < 3; ++c) {
            const Bytes plane = Ramp(c);
            all.insert(all.end(), plane.begin(), plane.end());
        }
        s.merged = {Coded(all, kW, code)};
        psdtest::TempFolder dir;
        psdtest::WriteAll(dir.P("flat.psd"), psdtest::Build(s));
        reru::CImage32 picture;
        ASSERT_TRUE(reru::LoadPsdImage(dir.W("flat.psd"), picture));
        Opened o = Open(psdtest::Build(s));
        ASSERT_TRUE(o.ok);
        ASSERT_EQ(o.engine->GetLayers().Count(), 1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t want = Expected(x, y) | 0xFF000000u;
                EXPECT_EQ(picture.GetPixel(x, y), want) << x << "," << y;
                EXPECT_EQ(o.engine->GetLayer(0)->GetTile32().GetPixel(x, y), want) << x << "," << y;
            }
    }
}

// Damaged streams are refused; a code still unknown, or a stream too short for the samples it
// claims however well it packs, before any layer is made, and an unknown code is named for the
// refusal.
TEST(PsdZipChannels, DamagedStreamsAndUnknownCodesAreRefused)
{
    const Bytes plane = Ramp(0);
    Bytes cut = Deflate(plane);
    cut.resize(cut.size() / 2);
    Bytes longer = plane;
    longer.push_back(7);
    Bytes garbage = Deflate(plane);
    garbage[garbage.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        uint16_t code;
        Bytes data;
        int32_t unknown;
        bool beforeLayers = false;
        int side = kW;  // the layer's width and height are kW x kH unless set
    };
    const Case cases[] = {
        {"stream cut short", 2, cut, -1},
        {"stream of one sample too many", 2, Deflate(longer), -1},
        {"stream of too few samples", 3, Deflate(Bytes(plane.begin(), plane.end() - 1)), -1},
        {"damaged stream", 2, garbage, -1},
        {"not zlib at all", 3, plane, -1},
        {"a stream far too short for its samples", 2, Bytes(2, 0), -1},
        {"code 4", 4, plane, 4, true},
        {"code 65535", 65535, plane, 65535, true},
        {"a 20000 x 20000 layer in 100 bytes", 2, Bytes(100, 0), -1, true, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spec s;
        s.width = kW;
        s.height = kH;
        Record r;
        r.right = c.side;
        r.bottom = c.side == kW ? kH : c.side;
        const Bytes other = c.side == kW ? plane : Deflate(Bytes(size_t(c.side) * size_t(c.side), 0));
        r.channels = {Channel{0, c.code, c.data}, Channel{1, 2, other}, Channel{2, 2, other}};
        if (c.side == kW)
            r.channels[1].compression = r.channels[2].compression = 0;
        s.records = {r};
        Opened o = Open(psdtest::Build(s));
        EXPECT_FALSE(o.ok);
        if (c.beforeLayers) {
            EXPECT_EQ(o.engine->GetLayers().Count(), 0);
        }
        EXPECT_EQ(o.option.unknownCompression, c.unknown);
    }
    // The same in the flattened image, which a file without layers shows.
    Spec flat;
    flat.width = kW;
    flat.height = kH;
    flat.mergedCompression = 2;
    flat.merged = {cut};
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("flat.psd"), psdtest::Build(flat));
    reru::CImage32 picture;
    EXPECT_FALSE(reru::LoadPsdImage(dir.W("flat.psd"), picture));
}

bool HaveImageMagick()
{
    return std::system("/usr/bin/convert -version >/dev/null 2>&1") == 0;
}

// ImageMagick's layered files of 8 bits per channel, with its default compression and with zip,
// open with their layers.
TEST(PsdZipChannels, ImageMagickFilesOpen)
{
    if (!HaveImageMagick())
        GTEST_SKIP() << "ImageMagick is not installed";
    for (const char* compress : {"", "-compress Zip", "-compress RLE"}) {
        SCOPED_TRACE(compress);
        psdtest::TempFolder dir;
        const std::string file = dir.P("theirs.psd").string();
        const std::string make = std::string("/usr/bin/convert -size 64x40 xc:red \\( -size 30x20 gradient:blue-yellow "
                                             "-repage +3+2 \\) \\( -size 9x9 'xc:rgba(0,255,0,0.5)' -repage +40+10 \\) ") +
                                 compress + " -depth 8 '" + file + "' 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
        ASSERT_TRUE(reru::LoadPsd(dir.W("theirs.psd"), engine.get(), nullptr, nullptr));
        ASSERT_EQ(engine->GetLayers().Count(), 2);
        const reru::CMangaLayer& gradient = *engine->GetLayer(0);
        const reru::CMangaLayer& green = *engine->GetLayer(1);
        const auto at = [](const reru::CMangaLayer& l, int x, int y) {
            return l.GetTile32().GetPixel(x - l.OffsetX(), y - l.OffsetY());
        };
        EXPECT_EQ(at(gradient, 3, 2), 0xFF0000FFu);
        EXPECT_EQ(at(gradient, 32, 21) & 0xFFFF0000u, 0xFFFF0000u);
        EXPECT_EQ(at(gradient, 2, 2), 0u);
        const uint32_t g = at(green, 44, 14);
        EXPECT_EQ(g & 0xFFFFFF, 0x00FF00u);
        EXPECT_NEAR(int(g >> 24), 128, 1);
    }
    // Its files of 16 bits per channel (what a 16-bit build writes unless told otherwise) are
    // refused, naming the depth, before any layer is made.
    psdtest::TempFolder dir;
    const std::string make =
        "/usr/bin/convert -size 8x6 xc:red \\( -size 4x4 xc:blue -repage +1+1 \\) -depth 16 '" +
        dir.P("deep.psd").string() + "' 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_EQ(psdtest::ReadAll(dir.P("deep.psd")).at(23), 16);
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    reru::TPSDLoadOption option;
    EXPECT_FALSE(reru::LoadPsd(dir.W("deep.psd"), engine.get(), &option, nullptr));
    EXPECT_EQ(option.unreadableDepth, 16);
    EXPECT_EQ(option.unknownCompression, -1);
    EXPECT_EQ(engine->GetLayers().Count(), 0);
}

} // namespace
