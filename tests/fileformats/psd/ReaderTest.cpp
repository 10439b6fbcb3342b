// The layered reader on files built byte by byte: resources, record fields, channel stores,
// placement, folders, the flattened image, CMYK conversion and the option flags.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "fileformats/psd/PsdFile.h"
#include "image/DisplayProfile.h"
#include "tests/document/IccTestProfiles.h"
#include "tests/fileformats/psd/PsdTestSupport.h"
#include "tests/foundation/AnsweredReports.h"

namespace {

using psdtest::Bytes;
using psdtest::Channel;
using psdtest::Record;
using psdtest::Spec;
using reru::CMangaLayer;

// A record whose channels are each one value over the rectangle, raw.
Record Flat(int top, int left, int bottom, int right, std::vector<std::pair<int16_t, uint8_t>> channels)
{
    // Builds the record in file terms: the channels keep the order of the list, so a test can put
    // alpha or a mask first. A rectangle with no area, such as Flat(0, 0, 0, 0, ...), gives
    // channels with no bytes, which is how the folder records below are made.
    Record r;
    r.top = top;
    r.left = left;
    r.bottom = bottom;
    r.right = right;
    // The extents are cast to size_t before multiplying, so bottom must not lie above top, nor
    // right before left: a height of -1 would wrap to a huge count. Flat(0, 0, 2, 3, ...) gives 2
    // * 3 = 6 bytes a channel.
    const size_t n = size_t(bottom - top) * size_t(right - left);
    for (const auto& [id, value] : channels)
        r.channels.push_back(Channel{id, 0, Bytes(n, value)});
    return r;
}

// Holds the engine next to the result, so that a test can also look at what a refused or cancelled
// read left behind.
struct Loaded {
    std::unique_ptr<reru::CMangaEngine> engine;
    bool ok = false;
};

// Runs one whole read: the bytes go to a file in a temporary folder and from there into a new
// engine. The option stays with the caller, which reads its warnings after the call.
Loaded Load(const Bytes& file, reru::TPSDLoadOption* option = nullptr, reru::TProgressFunc progress = nullptr)
{
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("in.psd"), file);
    Loaded l;
    l.engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    l.ok = reru::LoadPsd(dir.W("in.psd"), l.engine.get(), option, progress);
    return l;
}

// Coordinates are those of the layer's own 32-bit plane, without its offset. They match canvas
// coordinates when the offset is zero; PackBitsChannelsAndPlacement subtracts the offset itself.
uint32_t Pixel(const Loaded& l, int layer, int x, int y)
{
    return l.engine->GetLayer(layer)->GetTile32().GetPixel(x, y);
}

TEST(PsdReader, ResolutionIsTheMeanOfBothAxes)
{
    // Both axes are 16.16 fixed point, so 300 << 16 is 300 dots per inch.
    struct Case {
        int32_t horizontal, vertical;
        int dpi;
    };
    // 300 and 301 average to 300.5 and give 300, so the fraction is dropped; 350.5 and 350
    // likewise give 350. The two 0x7FFF0000 values add up to more than 32 bits signed can hold, so
    // the mean needs a wider sum. Zero and negative values fall back to 600.
    const Case cases[] = {
        {300 << 16, 301 << 16, 300},
        {72 << 16, 72 << 16, 72},
        {(350 << 16) + 0x8000, 350 << 16, 350},
        {0x7FFF0000, 0x7FFF0000, 32767},
        {0, 0, 600},
        {-(72 << 16), -(72 << 16), 600},
    };
    for (const Case& c : cases) {
        Spec s;
        s.resources.push_back({1005, psdtest::Fixed1005(c.horizontal, c.vertical)});
        s.records.push_back(Flat(0, 0, 1, 1, {{0, 1}, {1, 2}, {2, 3}}));
        Loaded l = Load(psdtest::Build(s));
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(l.engine->GetDpi(), c.dpi) << c.horizontal << " " << c.vertical;
    }
}

TEST(PsdReader, GuidesAndTargetLayer)
{
    Spec s;
    psdtest::Writer g;
    // The last of the four header words is the number of guides. Each guide follows as a 32-bit
    // position in 1/32 pixel and a direction byte: 336 / 32 = 10.5, and -105 / 32 = -3.28125, so
    // the position must be read as signed.
    for (uint32_t v : {1u, 576u, 576u, 2u})
        g.Be32(v);
    g.Be32(336);
    g.U8(1);
    g.Be32(uint32_t(-105));
    g.U8(0);
    s.resources.push_back({1032, g.b});
    for (int i = 0; i < 3; ++i)
        s.records.push_back(Flat(0, 0, 1, 1, {{0, 1}, {1, 2}, {2, 3}}));
    Loaded top = Load(psdtest::Build(s));
    ASSERT_TRUE(top.ok);
    ASSERT_EQ(top.engine->GetGuides().size(), 2u);
    EXPECT_EQ(top.engine->GetGuides()[0].dir, 1);
    EXPECT_DOUBLE_EQ(top.engine->GetGuides()[0].pos, 10.5);
    EXPECT_EQ(top.engine->GetGuides()[1].dir, 0);
    EXPECT_DOUBLE_EQ(top.engine->GetGuides()[1].pos, -3.28125);
    // With no 1024 resource the topmost layer becomes the active one: index 2 of three.
    EXPECT_EQ(top.engine->GetLayers().ActiveIndex(), 2);

    // Two bytes, big-endian, give the index of the active layer, here 1.
    s.resources = {{1024, {0, 1}}};
    EXPECT_EQ(Load(psdtest::Build(s)).engine->GetLayers().ActiveIndex(), 1);
    // Four bytes are not taken as an index: read as one number they would give 1, and their first
    // half would give 0, yet the top layer stays active.
    s.resources = {{1024, {0, 0, 0, 1}}};
    EXPECT_EQ(Load(psdtest::Build(s)).engine->GetLayers().ActiveIndex(), 2);
    // Index 9 is past the three layers, so the choice falls back to the top one.
    s.resources = {{1024, {0, 9}}};
    EXPECT_EQ(Load(psdtest::Build(s)).engine->GetLayers().ActiveIndex(), 2);
}

TEST(PsdReader, RecordFieldsNamesAndKeys)
{
    Spec s;
    Record a = Flat(0, 0, 1, 1, {{0, 1}, {1, 2}, {2, 3}});
    a.name = "ansi";
    a.key = "mul ";
    a.opacity = 77;
    a.clipping = 1;
    // Bit 0 protects transparency and bit 1 hides the layer, so 0x03 sets both. The 0x08 of the
    // next record sets neither, and that layer is visible.
    a.flags = 0x03;
    Record b = a;
    b.name = "ansi";
    b.luni = true;
    // The last character lies outside the 16-bit range and takes two UTF-16 units, so the name is
    // four units long. This name must win over the "ansi" also stored in the record.
    b.unicode = u"\u3042b\U0001F600";
    b.key = "mul ";
    // Section type 0 marks an ordinary layer, so no folder results, but the key in the block still
    // replaces the record's: "mul " would give mode 2, "scrn" gives 7.
    b.section = 0;
    b.sectionKey = "scrn";
    // Only the value 1 makes a clipping layer here; 2 reads as not clipping.
    b.clipping = 2;
    b.flags = 0x08;
    Record c = a;
    // A section block of type 0 without a key leaves the record's own key in force, hence mode 1.
    c.key = "norm";
    c.section = 0;
    Record d = a;
    // This record has no extra data at all, and its key is unknown, which gives mode 1. Its pixel
    // is checked below as well, since a wrong step over the absent part would shift the channel
    // data.
    d.noExtra = true;
    d.key = "what";
    s.records = {a, b, c, d};
    Loaded l = Load(psdtest::Build(s));
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.engine->GetLayers().Count(), 4);
    const CMangaLayer* la = l.engine->GetLayer(0);
    EXPECT_EQ(la->GetName(), L"ansi");
    EXPECT_EQ(la->GetMode(), 2);
    EXPECT_EQ(la->GetAlpha(), 77);
    EXPECT_TRUE(la->IsClipping());
    EXPECT_TRUE(la->ProtectAlpha());
    EXPECT_FALSE(la->Visible());
    const CMangaLayer* lb = l.engine->GetLayer(1);
    EXPECT_EQ(lb->GetName(), L"\u3042b\U0001F600");
    EXPECT_EQ(lb->GetMode(), 7);
    EXPECT_FALSE(lb->IsClipping());
    EXPECT_FALSE(lb->ProtectAlpha());
    EXPECT_TRUE(lb->Visible());
    EXPECT_EQ(l.engine->GetLayer(2)->GetMode(), 1);
    EXPECT_EQ(l.engine->GetLayer(3)->GetMode(), 1);
    EXPECT_EQ(Pixel(l, 3, 0, 0), 0xFF010203u);
}

TEST(PsdReader, ChannelsAreStoredByTheirIds)
{
    Spec s;
    // The file order is blue, mask, red, alpha, green, so a reader that stored channels by
    // position would mix them up. By id the pixel is alpha 0x80, then 10, 20, 30.
    Record r = Flat(0, 0, 2, 3, {{2, 0x30}, {-2, 0x99}, {0, 0x10}, {-1, 0x80}, {1, 0x20}});
    r.channels[1].data = Bytes(5, 0x99);  // a user mask's own size
    // Without a channel -1 the layer is opaque. The mask's single byte does not match the six
    // pixels of the rectangle, so the channel must be stepped over by its stored length.
    Record opaque = Flat(0, 0, 2, 3, {{0, 0x44}, {1, 0x55}, {2, 0x66}, {-2, 0x00}});
    opaque.channels[3].data = Bytes(1, 0x00);
    s.records = {r, opaque};
    Loaded l = Load(psdtest::Build(s));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(Pixel(l, 0, 2, 1), 0x80102030u);
    EXPECT_EQ(Pixel(l, 1, 0, 0), 0xFF445566u);

    Spec grey;
    grey.mode = 1;
    grey.channels = 1;
    // Grey channel 0 is copied to red, green and blue; the alpha channel works as in colour files,
    // and its absence again means 0xFF.
    grey.records = {Flat(0, 0, 1, 2, {{0, 0x70}, {-1, 0x40}}), Flat(0, 0, 1, 2, {{0, 0x33}})};
    Loaded g = Load(psdtest::Build(grey));
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(Pixel(g, 0, 1, 0), 0x40707070u);
    EXPECT_EQ(Pixel(g, 1, 1, 0), 0xFF333333u);
}

TEST(PsdReader, PackBitsChannelsAndPlacement)
{
    Spec s;
    s.width = 4;
    s.height = 4;
    // Two rows of seven pixels, starting two columns left of the canvas and one row above it, and
    // ending one column past its right edge.
    Record r = Flat(-1, -2, 1, 5, {{0, 0}, {1, 0x22}, {2, 0x33}, {-1, 0xFF}});
    // Red as PackBits: two rows of seven bytes.
    psdtest::Writer red;
    // The byte counts of all rows come before the packed rows: 4 bytes for the first, 2 for the
    // second.
    red.Be16(4);
    red.Be16(2);
    // 0x00 announces one literal byte, 1; 0xFB repeats the next byte 257 - 251 = 6 times. Together
    // they make the seven pixels 1, 2, 2, 2, 2, 2, 2.
    red.Raw({0x00, 0x01, 0xFB, 0x02});
    // 0xFA repeats 257 - 250 = 7 times, so the whole second row is 3.
    red.Raw({0xFA, 0x03});
    r.channels[0] = Channel{0, 1, red.b};
    s.records = {r};
    Loaded l = Load(psdtest::Build(s));
    ASSERT_TRUE(l.ok);
    const CMangaLayer* layer = l.engine->GetLayer(0);
    // The plane reaches past the canvas on the left and top (re-tiled on whole tiles).
    EXPECT_LE(layer->OffsetX(), -2);
    EXPECT_LE(layer->OffsetY(), -1);
    // Canvas (0, 0) is rectangle pixel (2, 1).
    const auto at = [&](int x, int y) {
        // Turns canvas coordinates into plane coordinates. The exact offset may differ from -2 and
        // -1, so the checks go through it and do not assume a value.
        return layer->GetTile32().GetPixel(x - layer->OffsetX(), y - layer->OffsetY());
    };
    EXPECT_EQ(at(0, 0), 0xFF032233u);
    EXPECT_EQ(at(-2, -1), 0xFF012233u);
    EXPECT_EQ(at(-1, -1), 0xFF022233u);
    // Column 4 is past the canvas width of 4, yet the pixel is kept: the layer is not cut to the
    // canvas.
    EXPECT_EQ(at(4, 0), 0xFF032233u);
    // The rectangle ends before row 1, so the rest of the plane is fully transparent.
    EXPECT_EQ(at(1, 1), 0u);
}

// Editors write a layer without pixels, such as a fill layer, with a rectangle of no area (top 0,
// bottom -1) and each channel as its compression code alone: that layer opens empty, in place,
// and the file's other layers as they are.
TEST(PsdReader, ARectangleWithoutAreaGivesAnEmptyLayer)
{
    struct Case {
        int32_t top, left, bottom, right;
    };
    // The cases cover reversed edges, zero height or width beside a large other side, and the
    // integer limits. In the last one bottom - top is 2^32 - 1, which does not fit in 32 bits
    // signed, so the extents need wider arithmetic.
    const Case cases[] = {
        {0, 0, -1, 0},
        {0, 0, -1, -1},
        {3, 4, 1, 2},
        {0, 0, 0, 0},
        {-5, -7, -5, 90000},
        {0, 0, 90000, 0},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN},
    };
    for (const Case& c : cases) {
        Spec s;
        s.width = 4;
        s.height = 3;
        Record below = Flat(0, 0, 3, 4, {{-1, 0xFF}, {0, 0x10}, {1, 0x20}, {2, 0x30}});
        // Set field by field because Flat would wrap on a negative height.
        Record fill;
        fill.top = c.top;
        fill.left = c.left;
        fill.bottom = c.bottom;
        fill.right = c.right;
        fill.name = "Gradient Fill 1";
        fill.opacity = 200;
        // The fill's own pixel mask over the whole canvas, PackBits, and its settings block.
        fill.mask = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 255, 0, 0, 0};
        psdtest::Writer mask;
        // Each packed row is two bytes: 0xFD repeats 0x80 for 257 - 253 = 4 pixels, the canvas
        // width.
        for (int y = 0; y < 3; ++y)
            mask.Be16(2);
        for (int y = 0; y < 3; ++y)
            mask.Raw({0xFD, 0x80});
        // Both compression codes, 1 and 0, appear with no data behind them. A PackBits channel
        // here lacks even its row counts, so the reader must not look for them when the rectangle
        // has no area.
        fill.channels = {Channel{-1, 1, {}}, Channel{0, 1, {}}, Channel{1, 0, {}}, Channel{2, 0, {}},
                         Channel{-2, 1, mask.b}};
        psdtest::Writer settings;
        // A settings block with filler content: the reader has to pass it by its length of 8 to
        // reach the next record.
        settings.Str("8BIMGdFl");
        settings.Be32(8);
        settings.Raw(Bytes(8, 0x10));
        fill.blocks = settings.b;
        Record above = Flat(1, 1, 2, 3, {{-1, 0x80}, {0, 0x40}, {1, 0x50}, {2, 0x60}});
        s.records = {below, fill, above};
        const std::string name = std::to_string(c.top) + " " + std::to_string(c.left) + " " +
                                 std::to_string(c.bottom) + " " + std::to_string(c.right);
        Loaded l = Load(psdtest::Build(s));
        ASSERT_TRUE(l.ok) << name;
        // The fill's mask is a mask layer above it: over the empty layer, the mask's complement.
        ASSERT_EQ(l.engine->GetLayers().Count(), 4) << name;
        // The order from the bottom is below, fill, the fill's mask, above, so the mask takes
        // index 2 and pushes the last record to index 3.
        const CMangaLayer* maskLayer = l.engine->GetLayer(2);
        EXPECT_TRUE(maskLayer->IsMasking()) << name;
        EXPECT_TRUE(maskLayer->Is8bpp()) << name;
        // The stored mask value 0x80 is 128, and 255 - 128 = 127.
        EXPECT_EQ(maskLayer->GetTile8().GetPixel(2, 1), 127) << name;
        const CMangaLayer* layer = l.engine->GetLayer(1);
        EXPECT_EQ(layer->GetName(), L"Gradient Fill 1") << name;
        EXPECT_EQ(layer->GetAlpha(), 200) << name;
        // Whatever the rectangle says, even a left edge of INT32_MIN, the empty layer sits at the
        // canvas origin with the canvas size.
        EXPECT_EQ(layer->OffsetX(), 0) << name;
        EXPECT_EQ(layer->OffsetY(), 0) << name;
        EXPECT_EQ(layer->Width(), 4) << name;
        EXPECT_EQ(layer->Height(), 3) << name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(Pixel(l, 1, x, y), 0u) << name << " at " << x << ", " << y;
                EXPECT_EQ(Pixel(l, 0, x, y), 0xFF102030u) << name;
                // The last record covers row 1, columns 1 and 2. Finding its values there shows
                // that the empty channels before it were stepped over by the right number of
                // bytes.
                EXPECT_EQ(Pixel(l, 3, x, y), y == 1 && x >= 1 && x < 3 ? 0x80405060u : 0u) << name;
            }
    }
}

// Records other readers take whole: a Unicode name whose count runs past its block (the units the
// block holds), a record listing more channels than the layer uses.
TEST(PsdReader, OddRecordsOtherReadersTakeAreRead)
{
    Spec s;
    Record named = Flat(0, 0, 1, 1, {{0, 1}, {1, 2}, {2, 3}});
    named.luni = true;
    named.unicode = u"cut";
    Record many = Flat(0, 0, 1, 1, {{0, 4}, {1, 5}, {2, 6}, {-1, 0x80}});
    // Adds ids 5 to 64, which brings the record to 64 channels. The four known ones must still
    // give the pixel.
    for (int i = 0; i < 60; ++i)
        many.channels.push_back(Channel{int16_t(5 + i), 0, Bytes(1, 0x77)});
    s.records = {named, many};
    psdtest::Offsets offsets;
    Bytes file = psdtest::Build(s, &offsets);
    const size_t at = offsets.at("r0.luni");
    // Overwrites the count's top byte, which raises it to at least 0x7F000000 units. A length
    // computed from it in 32 bits would overflow, so it has to be limited by the block's size.
    file[at] = 0x7F;
    Loaded l = Load(file);
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.engine->GetLayers().Count(), 2);
    EXPECT_EQ(l.engine->GetLayer(0)->GetName(), L"cut");
    EXPECT_EQ(Pixel(l, 0, 0, 0), 0xFF010203u);
    EXPECT_EQ(Pixel(l, 1, 0, 0), 0x80040506u);
}

// A Unicode name block too short even for its count (under 4 bytes) says nothing: the record keeps
// its own name, and the blocks after it are read.
TEST(PsdReader, AUnicodeNameBlockTooShortForItsCountIsIgnored)
{
    // Covers each length from 0 to 3, one byte short of a full 32-bit count at most.
    for (uint32_t length = 0; length < 4; ++length) {
        SCOPED_TRACE(length);
        Record named = Flat(0, 0, 1, 1, {{0, 1}, {1, 2}, {2, 3}});
        named.name = "pascal";
        psdtest::Writer blocks;
        blocks.Str("8BIMluni");
        blocks.Be32(length);
        // No padding is added for odd lengths, so the next block starts exactly this many bytes
        // on.
        blocks.Raw(Bytes(length, 0x41));
        blocks.Str("8BIMlsct");
        // The body is 12 bytes: the type, the signature and the key. Mode 7 below can come only
        // from this "scrn", which proves that the block after the short one was found.
        blocks.Be32(12);
        blocks.Be32(0);
        blocks.Str("8BIMscrn");
        named.blocks = blocks.b;
        Spec s;
        s.records = {named, Flat(0, 0, 1, 1, {{0, 4}, {1, 5}, {2, 6}})};
        Loaded l = Load(psdtest::Build(s));
        ASSERT_TRUE(l.ok);
        ASSERT_EQ(l.engine->GetLayers().Count(), 2);
        EXPECT_EQ(l.engine->GetLayer(0)->GetName(), L"pascal");
        EXPECT_EQ(l.engine->GetLayer(0)->GetMode(), 7);
        EXPECT_EQ(Pixel(l, 0, 0, 0), 0xFF010203u);
        EXPECT_EQ(Pixel(l, 1, 0, 0), 0xFF040506u);
    }
}

// Dividers make no layer of their own: a file of more records than a document holds layers opens
// when its layers and groups fit.
TEST(PsdReader, DividersDoNotCountAgainstTheLayerLimit)
{
    // Four records a group make 1200 records, but three layers a group make 900.
    constexpr int kGroups = 300;
    Spec s;
    auto layer = [](uint8_t v) { return Flat(0, 0, 1, 1, {{0, v}, {1, v}, {2, v}, {-1, 255}}); };
    auto section = [](int type) {
        Record r = Flat(0, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {-1, 0}});
        r.section = type;
        return r;
    };
    // Records run from the bottom of the stack up, so a group opens with its divider of type 3 and
    // ends with the folder record of type 1.
    for (int g = 0; g < kGroups; ++g) {
        s.records.push_back(section(3));
        s.records.push_back(layer(uint8_t(g)));
        s.records.push_back(layer(uint8_t(g + 1)));
        s.records.push_back(section(1));
    }
    // Guards the point of the test: if the limit rose to 1200 or more, the file would no longer
    // exceed it.
    ASSERT_GT(s.records.size(), size_t(reru::CMangaEngine::kMaxLayers));
    Loaded l = Load(psdtest::Build(s));
    ASSERT_TRUE(l.ok);
    reru::CMangaEngine& e = *l.engine;
    ASSERT_EQ(e.GetLayers().Count(), 3 * kGroups);
    for (int g = 0; g < kGroups; ++g) {
        // Group g takes indexes 3g and 3g + 1 for its layers and 3g + 2 for the folder, as the
        // divider uses up no index.
        const CMangaLayer* folder = e.GetLayer(3 * g + 2);
        ASSERT_TRUE(folder->IsFolder()) << g;
        EXPECT_EQ(folder->GetParentId(), -1) << g;
        EXPECT_EQ(e.GetLayer(3 * g)->GetParentId(), folder->GetId()) << g;
        EXPECT_EQ(e.GetLayer(3 * g + 1)->GetParentId(), folder->GetId()) << g;
        // The value wraps at 256 just as it did when the record was made: for g = 299 it is 300 -
        // 256 = 44, so the pixel is 0xFF2C2C2C.
        EXPECT_EQ(Pixel(l, 3 * g + 1, 0, 0), 0xFF000000u | uint32_t(uint8_t(g + 1)) * 0x010101u) << g;
    }
}

TEST(PsdReader, FolderGroupsNest)
{
    Spec s;
    auto layer = [](uint8_t v) { return Flat(0, 0, 1, 1, {{0, v}, {1, v}, {2, v}, {-1, 255}}); };
    auto section = [](int type, const char* name) {
        Record r = Flat(0, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {-1, 0}});
        r.section = type;
        r.name = name;
        return r;
    };
    // Two dividers are open at once, and the first folder record closes the one opened last. The
    // layers that result are 0: layer(1), 1: layer(2), 2: inner, 3: outer, 4: layer(3).
    s.records = {section(3, "</end>"), layer(1), section(3, "</end>"), layer(2), section(2, "inner"),
                 section(1, "outer"), layer(3)};
    Loaded l = Load(psdtest::Build(s));
    ASSERT_TRUE(l.ok);
    reru::CMangaEngine& e = *l.engine;
    ASSERT_EQ(e.GetLayers().Count(), 5);
    const CMangaLayer* outer = e.GetLayer(3);
    const CMangaLayer* inner = e.GetLayer(2);
    EXPECT_TRUE(outer->IsFolder());
    // Section type 1 is an open folder and type 2 a closed one.
    EXPECT_TRUE(outer->IsFolderOpen());
    EXPECT_EQ(outer->GetName(), L"outer");
    EXPECT_TRUE(inner->IsFolder());
    EXPECT_FALSE(inner->IsFolderOpen());
    EXPECT_EQ(inner->GetParentId(), outer->GetId());
    EXPECT_EQ(e.GetLayer(1)->GetParentId(), inner->GetId());
    EXPECT_EQ(e.GetLayer(0)->GetParentId(), outer->GetId());
    EXPECT_EQ(e.GetLayer(4)->GetParentId(), -1);
    EXPECT_EQ(Pixel(l, 1, 0, 0), 0xFF020202u);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 4);
}

// A folder's mode comes from its record's key, or, in the section block's 12-byte form, from the
// block's key, which wins; the 4-byte form has none.
TEST(PsdReader, FolderModeFromEitherSectionBlockForm)
{
    struct Case {
        const char* recordKey;
        const char* sectionKey;  // empty: the 4-byte form
        int mode;
    };
    // The third case gives both keys different modes: "diff" in the block yields 10, where the
    // record's "scrn" would yield 7. "pass" gives 0, a folder without a blend of its own.
    const Case cases[] = {{"mul ", "", 2}, {"norm", "mul ", 2}, {"scrn", "diff", 10}, {"pass", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recordKey) + "/" + c.sectionKey);
        Record divider = Flat(0, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {-1, 0}});
        divider.section = 3;
        // The folder record starts as a copy of the divider, so they differ in type, key and block
        // form.
        Record folder = divider;
        folder.section = 1;
        folder.key = c.recordKey;
        folder.sectionKey = c.sectionKey;
        Spec s;
        s.records = {divider, Flat(0, 0, 1, 1, {{0, 9}, {1, 9}, {2, 9}, {-1, 255}}), folder};
        Loaded l = Load(psdtest::Build(s));
        ASSERT_TRUE(l.ok);
        ASSERT_EQ(l.engine->GetLayers().Count(), 2);
        EXPECT_TRUE(l.engine->GetLayer(1)->IsFolder());
        EXPECT_EQ(l.engine->GetLayer(1)->GetMode(), c.mode);
        // The folder's key must not spill over to the layer inside, which keeps mode 1.
        EXPECT_EQ(l.engine->GetLayer(0)->GetMode(), 1);
    }
}

TEST(PsdReader, FlattenedImagesByMode)
{
    // One-channel grey: an 8-bit layer of ink.
    Spec grey;
    grey.mode = 1;
    grey.channels = 1;
    grey.width = 3;
    grey.height = 1;
    // With no layer records, the flattened image becomes the one layer. Grey counts light and the
    // 8-bit layer counts ink, so 200 turns into 255 - 200 = 55.
    grey.merged = {{0, 200, 255}};
    Loaded g = Load(psdtest::Build(grey));
    ASSERT_TRUE(g.ok);
    ASSERT_TRUE(g.engine->GetLayer(0)->Is8bpp());
    const auto& ink = g.engine->GetLayer(0)->GetTile8();
    EXPECT_EQ((std::vector<int>{ink.GetPixel(0, 0), ink.GetPixel(1, 0), ink.GetPixel(2, 0)}),
              (std::vector<int>{255, 55, 0}));

    // Grey with a second channel: channel 0 gives the grey of a colour layer.
    grey.channels = 2;
    grey.merged = {{0, 200, 255}, {9, 9, 9}};
    Loaded g2 = Load(psdtest::Build(grey));
    ASSERT_TRUE(g2.ok);
    ASSERT_TRUE(g2.engine->GetLayer(0)->Is32bpp());
    // 200 is 0xC8. The alpha byte is masked off, so this check says nothing about the second
    // channel's effect on opacity.
    EXPECT_EQ(Pixel(g2, 0, 1, 0) & 0xFFFFFF, 0xC8C8C8u);

    // Bitmap: a 1-bit layer, first pixel in the top bit.
    Spec bits;
    bits.mode = 0;
    bits.depth = 1;
    bits.channels = 1;
    bits.width = 10;
    bits.height = 1;
    // Rows are whole bytes: 0x90 is 10010000 and the top two bits of 0x40 are 01, which makes ten
    // pixels; the last six bits are padding.
    bits.merged = {{0x90, 0x40}};
    Loaded b = Load(psdtest::Build(bits));
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(b.engine->GetLayer(0)->Is1bpp());
    const auto& one = b.engine->GetLayer(0)->GetTile1();
    std::string set;
    for (int x = 0; x < 10; ++x)
        set += one.GetPixel(x, 0) ? '1' : '0';
    EXPECT_EQ(set, "1001000001");

    // RGB: a colour layer, opaque.
    Spec rgb;
    rgb.width = 2;
    rgb.height = 1;
    // The image is stored plane by plane, so the second pixel takes the second byte of each: 2, 4
    // and 6.
    rgb.merged = {{1, 2}, {3, 4}, {5, 6}};
    Loaded c = Load(psdtest::Build(rgb));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(Pixel(c, 0, 1, 0), 0xFF020406u);
}

TEST(PsdReader, CmykWithoutProfileUsesThePlainFormula)
{
    Spec s;
    s.mode = 4;
    s.channels = 4;
    // CMYK values are stored inverted, 255 meaning no ink, so each colour is value * K / 255,
    // rounded down: 51 * 204 / 255 = 40.8 gives 0x28, 102 gives 81 or 0x51, and 153 gives 122 or
    // 0x7A. The second record has no ink and so is white, with its alpha kept.
    s.records = {Flat(0, 0, 1, 1, {{0, 51}, {1, 102}, {2, 153}, {3, 204}}),
                 Flat(0, 0, 1, 1, {{0, 255}, {1, 255}, {2, 255}, {3, 255}, {-1, 0x60}})};
    reru::TPSDLoadOption option;
    Loaded l = Load(psdtest::Build(s), &option);
    ASSERT_TRUE(l.ok);
    // An exact comparison: the missing profile is the one warning set.
    EXPECT_EQ(option.warnings, reru::TPSDLoadOption::kNoEmbeddedProfile);
    EXPECT_EQ(Pixel(l, 0, 0, 0), 0xFF28517Au);
    EXPECT_EQ(Pixel(l, 1, 0, 0), 0x60FFFFFFu);
}

TEST(PsdReader, CmykWithProfileConvertsThroughIt)
{
    // The expected warning depends on no display profile being set up, so the test cannot hold on
    // a machine that has one.
    if (!reru::GetDisplayProfileName().empty())
        GTEST_SKIP() << "a display profile is set up on this machine";
    Spec s;
    s.mode = 4;
    s.channels = 4;
    s.width = 2;
    s.height = 1;
    const Bytes profile = dt::CmykProfile();
    ASSERT_FALSE(profile.empty());
    s.resources.push_back({1039, profile});
    // No ink at all, then full cyan.
    s.merged = {{255, 0}, {255, 255}, {255, 255}, {255, 255}};
    reru::TPSDLoadOption option;
    Loaded l = Load(psdtest::Build(s), &option);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(option.warnings, reru::TPSDLoadOption::kNoDisplayProfile);
    EXPECT_EQ(l.engine->GetCMS()->GetCmykProfileData(), profile);
    const uint32_t white = Pixel(l, 0, 0, 0);
    const uint32_t cyan = Pixel(l, 0, 1, 0);
    // The profile conversion gets bounds and not exact values: paper must be close to white, while
    // full cyan must be low in red and high in blue.
    EXPECT_GE(white & 0xFF, 0xF0u);
    EXPECT_GE((white >> 16) & 0xFF, 0xF0u);
    EXPECT_LT((cyan >> 16) & 0xFF, 0x40u) << std::hex << cyan;
    EXPECT_GT(cyan & 0xFF, 0xA0u) << std::hex << cyan;

    // An RGB file's profile becomes the working profile; no warnings.
    Spec rgb;
    rgb.resources.push_back({1039, dt::SrgbProfile()});
    rgb.width = 1;
    rgb.height = 1;
    rgb.merged = {{1}, {2}, {3}};
    reru::TPSDLoadOption quiet;
    Loaded r = Load(psdtest::Build(rgb), &quiet);
    ASSERT_TRUE(r.ok);
    // The absent display profile that raised a warning for the CMYK file raises none for an RGB
    // one.
    EXPECT_EQ(quiet.warnings, 0u);
    EXPECT_TRUE(r.engine->GetCMS()->IsEnabled());
    EXPECT_FALSE(r.engine->GetCMS()->GetRgbProfileData().empty());
}

TEST(PsdReader, IgnoreColorTurnsLightnessIntoTransparency)
{
    struct Case {
        uint8_t r, g, b, a;
        uint32_t expected;
    };
    // An opaque pixel turns black with alpha 255 minus its lightness: 128 gives 127, or 0x7F, and
    // white vanishes. A pixel already transparent is left alone, so the last case keeps its white.
    const Case cases[] = {
        {255, 255, 255, 255, 0x00000000u},
        {0, 0, 0, 255, 0xFF000000u},
        {128, 128, 128, 255, 0x7F000000u},
        {255, 255, 255, 0, 0x00FFFFFFu},
    };
    Spec s;
    // All cases share one file, one layer each, so the layer index is the case index.
    for (const Case& c : cases)
        s.records.push_back(Flat(0, 0, 1, 1, {{0, c.r}, {1, c.g}, {2, c.b}, {-1, c.a}}));
    reru::TPSDLoadOption option;
    option.ignoreColor = true;
    Loaded l = Load(psdtest::Build(s), &option);
    ASSERT_TRUE(l.ok);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Pixel(l, int(i), 0, 0), cases[i].expected) << i;
}

TEST(PsdReader, ReduceKindsMakesOneColourLayersInk)
{
    Spec s;
    s.records = {Flat(0, 0, 2, 4, {{0, 0}, {1, 0}, {2, 0}, {-1, 255}}),
                 Flat(0, 0, 2, 4, {{0, 10}, {1, 200}, {2, 30}, {-1, 255}})};
    s.records[1].channels[3].data = {255, 0, 128, 255, 255, 0, 0, 0};
    // The 99 lies under alpha 0 and so is not a visible colour. The 5 at the fifth pixel has alpha
    // 255 and differs from the 10 before it, so the layer shows two colours and must stay 32-bit.
    s.records[1].channels[0].data = {10, 99, 10, 10, 5, 5, 5, 5};
    Loaded plain = Load(psdtest::Build(s));
    ASSERT_TRUE(plain.ok);
    // Without the option even the plain black layer stays 32-bit, so the change below is due to
    // reduceKinds.
    EXPECT_TRUE(plain.engine->GetLayer(0)->Is32bpp());
    reru::TPSDLoadOption option;
    option.reduceKinds = true;
    Loaded reduced = Load(psdtest::Build(s), &option);
    ASSERT_TRUE(reduced.ok);
    EXPECT_FALSE(reduced.engine->GetLayer(0)->Is32bpp());
    EXPECT_TRUE(reduced.engine->GetLayer(1)->Is32bpp());
}

} // namespace

namespace {

// Many one-pixel layers on the largest canvas: each layer takes a canvas-sized plane, so a file
// whose channel data is not all there must be refused before any layer is made.
Spec ManyLayersOnAHugeCanvas(int count)
{
    // One such plane at 32 bits would be 30000 * 30000 * 4 bytes, about 3.6 GB, which is why the
    // order of checking and allocating matters.
    Spec s;
    s.width = 30000;
    s.height = 30000;
    for (int i = 0; i < count; ++i) {
        // Each pixel sits on the diagonal at (i, i), so every layer can be told from its
        // neighbours by position.
        Record r = Flat(i, i, i + 1, i + 1, {{0, 10}, {1, 20}, {2, 30}, {-1, 255}});
        r.name = "l";
        s.records.push_back(r);
    }
    s.merged = {Bytes(1, 0), Bytes(1, 0), Bytes(1, 0)};
    return s;
}

TEST(PsdReader, RecordsWhoseChannelDataIsMissingMakeNoLayer)
{
    // Each channel claims 1000 bytes, which the file has after any one record, but not for all
    // of them together.
    psdtest::Offsets offsets;
    Bytes file = psdtest::Build(ManyLayersOnAHugeCanvas(200), &offsets);
    for (int i = 0; i < 200; ++i) {
        // The length field of the second channel in each record is patched in the finished file,
        // as Build writes lengths that match the data.
        const size_t at = offsets.at("r" + std::to_string(i) + ".c1.length");
        file[at] = 0;
        file[at + 1] = 0;
        // The length is big-endian: 1000 is 0x03E8, so these two bytes are 0x03 and 0xE8. Over 200
        // records the claims add up to 200,000 bytes.
        file[at + 2] = 1000 >> 8;
        file[at + 3] = 1000 & 0xFF;
    }
    {
        const Loaded l = Load(file);
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.engine->GetLayers().Count(), 0);
    }
    // A raw channel shorter than its rectangle, announced as such, is refused up front too.
    Spec shortRaw = ManyLayersOnAHugeCanvas(3);
    // Leaves the last record's green channel without the one byte that its one-pixel rectangle
    // needs. The first two records are complete, and still no layer may remain.
    shortRaw.records[2].channels[1].data.clear();
    const Loaded l = Load(psdtest::Build(shortRaw));
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.engine->GetLayers().Count(), 0);
}

// The user cancels: the read stops at the report the progress function first answers with false
// and gives false, and the engine keeps no layer of the file, also when the cancel comes after
// the layers were made (at the first channel). Let run, the same file reads whole.
TEST(PsdReader, ACancelledReadStopsAtOnceAndLeavesNoLayer)
{
    Spec layered;
    layered.records = {Flat(0, 0, 2, 4, {{0, 10}, {1, 20}, {2, 30}, {-1, 255}}),
                       Flat(0, 1, 1, 3, {{0, 40}, {1, 50}, {2, 60}, {-1, 128}})};
    Spec cmyk;
    cmyk.mode = 4;
    cmyk.channels = 4;
    cmyk.width = 2;
    cmyk.height = 3;
    cmyk.merged = {Bytes(6, 10), Bytes(6, 20), Bytes(6, 30), Bytes(6, 40)};
    struct Case {
        const char* what;
        Spec spec;
        // Number of the report that is answered with false, counted from 0.
        int cancelAt;
        int layers;  // read whole
    };
    // The layered file reports once for each of its two records and then once for each of its
    // eight channels: report 2 is the first channel and 9 the last. The CMYK image reports by row.
    const Case cases[] = {
        {"at the first record", layered, 0, 2},
        {"at the first channel, the layers made", layered, 2, 2},
        {"at the last channel", layered, 9, 2},
        {"at the first row of a flattened CMYK image", cmyk, 0, 1},
        {"at a later row of a flattened CMYK image", cmyk, 1, 1},
    };
    for (const Case& c : cases) {
        const Bytes file = psdtest::Build(c.spec);
        {
            const tvtest::CAnsweredReports goOn;
            const Loaded whole = Load(file, nullptr, goOn.Func());
            EXPECT_TRUE(whole.ok) << c.what;
            EXPECT_EQ(whole.engine->GetLayers().Count(), c.layers) << c.what;
            // Makes sure that a full run does reach the report to be cancelled; otherwise the
            // second half would test nothing.
            EXPECT_GT(goOn.Count(), c.cancelAt) << c.what;
        }
        const tvtest::CAnsweredReports cancel(c.cancelAt);
        const Loaded stopped = Load(file, nullptr, cancel.Func());
        EXPECT_FALSE(stopped.ok) << c.what;
        // Counts the reports up to and including the refused one, so one more call after the
        // refusal fails the test.
        EXPECT_EQ(cancel.Count(), c.cancelAt + 1) << c.what;
        EXPECT_EQ(stopped.engine->GetLayers().Count(), 0) << c.what;
    }
}

TEST(PsdReader, ManyOneColourLayersOfAWholeFileAllRead)
{
    Spec s = ManyLayersOnAHugeCanvas(20);
    // A smaller canvas makes twenty full planes affordable. The file is otherwise the one used for
    // the refusals above.
    s.width = 300;
    s.height = 200;
    const Loaded l = Load(psdtest::Build(s));
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.engine->GetLayers().Count(), 20);
    EXPECT_EQ(l.engine->GetLayer(7)->GetName(), L"l");
    // Colour 10, 20, 30 is 0A, 14, 1E. Pixel (8, 8) belongs to the next layer, so it must be empty
    // in this one.
    EXPECT_EQ(Pixel(l, 7, 7, 7), 0xFF0A141Eu);
    EXPECT_EQ(Pixel(l, 7, 8, 8), 0u);
}

} // namespace
