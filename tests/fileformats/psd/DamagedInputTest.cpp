// Damaged files: each case spoils one field of a sound layered file (or of a flattened one) and
// the reader must answer false without reading past what the file declares. Odd fields that other
// readers take are read. Every case is also a sample of the corpus in corpus/ that the fuzz target
// starts from; with TV_WRITE_PSD_CORPUS set to a folder the cases are written there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/pictures/LayeredPsdInput.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;
using psdtest::Channel;
using psdtest::Offsets;
using psdtest::Record;
using psdtest::Spec;

Spec SoundLayered()
{
    Spec s;
    s.width = 6;
    s.height = 3;
    s.resources.push_back({1005, psdtest::Fixed1005(300 << 16, 300 << 16)});
    Record a;
    a.right = 6;
    a.bottom = 2;
    a.name = "a";
    a.luni = true;
    a.unicode = u"layer a";
    psdtest::Writer rle;
    rle.Be16(2);
    rle.Be16(2);
    rle.Raw({0xFB, 0x11, 0xFB, 0x12});
    a.channels = {Channel{0, 1, rle.b}, Channel{1, 0, Bytes(12, 0x22)}, Channel{2, 0, Bytes(12, 0x33)},
                  Channel{-1, 0, Bytes(12, 0xFF)}};
    Record b = a;
    b.name = "b";
    b.section = 0;
    b.sectionKey = "mul ";
    s.records = {a, b};
    s.merged = {Bytes(18, 1), Bytes(18, 2), Bytes(18, 3)};
    return s;
}

// Two layers with masks: the first a pixel mask (channel -2) over its top row, the second a pixel
// mask beside a vector mask (channel -3, described by the longer mask data's second set), PackBits.
Spec SoundMasked()
{
    Spec s = SoundLayered();
    s.records[0].mask = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 6, 255, 0, 0, 0};
    s.records[0].channels.push_back(Channel{-2, 0, {0, 0, 0, 255, 255, 255}});
    Bytes real(18, 0);
    real.insert(real.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3});
    s.records[1].mask = real;
    psdtest::Writer rle;
    rle.Be16(2);
    rle.Be16(2);
    rle.Raw({0xFE, 0x00, 0xFE, 0xFF});
    s.records[1].channels.push_back(Channel{-2, 0, {}});
    s.records[1].channels.push_back(Channel{-3, 1, rle.b});
    return s;
}

// A mask channel without mask data says nothing of where it lies: the channel is passed over.
// The first layer's colour channels and mask zip-coded, with and without prediction (its green
// rows 0x22 0x23 ..., as differences), the other as before; and a flattened file's image as one
// zip stream over its three planes.
Spec SoundZipped()
{
    Spec s = SoundMasked();
    Record& a = s.records[0];
    a.channels[0] = Channel{0, 2, psdtest::Deflate(Bytes(12, 0x11))};
    a.channels[1] = Channel{1, 3, psdtest::Deflate({0x22, 1, 1, 1, 1, 1, 0x22, 1, 1, 1, 1, 1})};
    a.channels[4] = Channel{-2, 2, psdtest::Deflate({0, 0, 0, 255, 255, 255})};
    return s;
}

Spec SoundFlatZipped()
{
    Spec s;
    s.width = 6;
    s.height = 3;
    s.mergedCompression = 3;
    Bytes planes;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 3; ++y)
            planes.insert(planes.end(), {uint8_t(c * 40), 1, 2, 3, 4, 5});
    s.merged = {psdtest::Deflate(planes)};
    return s;
}

Spec SoundMaskChannelAlone()
{
    Spec s = SoundLayered();
    s.records[0].channels.push_back(Channel{-2, 0, Bytes(5, 0)});
    return s;
}

// The first layer without pixels as editors write one: a rectangle of no area (top 0, bottom -1)
// and each channel its compression code alone.
Spec SoundEmptyLayer()
{
    Spec s = SoundLayered();
    s.records[0].bottom = -1;
    for (Channel& channel : s.records[0].channels)
        channel.data.clear();
    return s;
}

// A group nested as editors write deep ones, closed by the nested form of the section block,
// around the first layer; its folder record in the ordinary form.
Spec SoundNestedDivider()
{
    Spec s = SoundLayered();
    Record divider;
    divider.name = "</Layer group>";
    divider.section = 3;
    divider.sectionTag = "lsdk";
    divider.sectionKey = "norm";
    divider.channels = {Channel{0, 0, {}}, Channel{1, 0, {}}, Channel{2, 0, {}}, Channel{-1, 0, {}}};
    Record folder = divider;
    folder.name = "group";
    folder.section = 1;
    folder.sectionTag = "lsct";
    s.records = {divider, s.records[0], folder, s.records[1]};
    return s;
}

// The first layer's Unicode name block too short for its count (2 bytes): it is passed over.
Spec SoundShortUnicodeName()
{
    Spec s = SoundLayered();
    s.records[0].luni = false;
    psdtest::Writer block;
    block.Str("8BIMluni");
    block.Be32(2);
    block.Be16(7);
    s.records[0].blocks = block.b;
    return s;
}

Spec SoundFlat()
{
    Spec s;
    s.width = 6;
    s.height = 2;
    s.mergedCompression = 1;
    psdtest::Writer w;
    for (int i = 0; i < 6; ++i)
        w.Be16(2);
    for (int i = 0; i < 6; ++i)
        w.Raw({0xFB, uint8_t(i)});
    s.merged = {w.b};
    return s;
}

void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

void Put32(Bytes& b, size_t at, uint32_t v)
{
    Put16(b, at, uint16_t(v >> 16));
    Put16(b, at + 2, uint16_t(v));
}

struct Case {
    const char* name;
    bool flat;
    std::function<void(Bytes&, const Offsets&)> spoil;
    Spec (*sound)() = nullptr;  // the file spoiled, when neither the layered nor the flat one
};

std::vector<Case> Cases()
{
    return {
        {"signature", false, [](Bytes& b, const Offsets&) { b[3] = 'X'; }},
        {"version-2", false, [](Bytes& b, const Offsets&) { Put16(b, 4, 2); }},
        {"depth-16", false, [](Bytes& b, const Offsets&) { Put16(b, 22, 16); }},
        {"width-0", false, [](Bytes& b, const Offsets&) { Put32(b, 18, 0); }},
        {"height-huge", false, [](Bytes& b, const Offsets&) { Put32(b, 14, 0x7FFFFFFF); }},
        {"mode-9", false, [](Bytes& b, const Offsets&) { Put16(b, 24, 9); }},
        {"colour-data-past-end", false, [](Bytes& b, const Offsets&) { Put32(b, 26, 0x00FFFFFF); }},
        {"resource-past-section", false, [](Bytes& b, const Offsets&) { Put32(b, 30 + 4 + 8, 0x1000); }},
        {"rectangle-huge", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.start") + 12, 0x00100000); }},
        {"channel-length-past-end", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.c1.length"), 0x7FFFFFF0); }},
        {"channel-length-1", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.c1.length"), 1); }},
        {"channel-count-huge", false, [](Bytes& b, const Offsets& o) { Put16(b, o.at("r0.start") + 16, 900); }},
        {"foreign-blend-signature", false, [](Bytes& b, const Offsets& o) { b[o.at("r1.signature")] = 'X'; }},
        {"extra-past-end", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r1.extra"), 0x00FFFFFF); }},
        {"tagged-block-past-extra", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.luni") - 4, 0x400); }},
        {"compression-3", false, [](Bytes& b, const Offsets& o) { Put16(b, o.at("r0.data1"), 3); }},
        {"row-count-short", false, [](Bytes& b, const Offsets& o) { Put16(b, o.at("r0.data0") + 2, 1); }},
        {"row-longer-than-width", false, [](Bytes& b, const Offsets& o) { b[o.at("r0.data0") + 6] = 0xFA; }},
        {"raw-channel-short", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.c1.length"), 8); }},
        // Each channel fits the bytes left after its record, but all of them not the section.
        {"channels-past-section", false, [](Bytes& b, const Offsets& o) {
             Put32(b, o.at("r0.c1.length"), 100);
             Put32(b, o.at("r1.c1.length"), 100);
         }},
        {"layer-count-2000", false, [](Bytes& b, const Offsets& o) { Put16(b, o.at("count"), 2000); }},
        {"truncated-in-records", false, [](Bytes& b, const Offsets& o) { b.resize(o.at("r1.signature")); }},
        {"truncated-in-channels", false, [](Bytes& b, const Offsets& o) { b.resize(o.at("r0.data2") + 5); }},
        {"layer-section-past-end", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("section"), 0x7FFFFFFF); }},
        {"flat-truncated", true, [](Bytes& b, const Offsets&) { b.resize(b.size() - 3); }},
        {"flat-row-runs-over", true, [](Bytes& b, const Offsets& o) { b[o.at("merged") + 2 + 12] = 0xF0; }},
        {"flat-zip", true, [](Bytes& b, const Offsets& o) { Put16(b, o.at("merged"), 2); }},
        {"empty", true, [](Bytes& b, const Offsets&) { b.clear(); }},
        {"header-only", true, [](Bytes& b, const Offsets&) { b.resize(26); }},
        // Masks: a rectangle larger than the samples there, one out of reach, mask data too short
        // for its fields or cut off by the file's end, PackBits rows of the wrong count.
        {"mask-rectangle-past-data", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.mask") + 8, 100); },
         SoundMasked},
        {"mask-rectangle-huge", false,
         [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.mask") + 12, 0x00100000); }, SoundMasked},
        {"real-mask-rectangle-huge", false,
         [](Bytes& b, const Offsets& o) { Put32(b, o.at("r1.mask") + 20 + 8, 0x7FFFFFFF); }, SoundMasked},
        {"mask-data-10-bytes", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.mask") - 4, 10); },
         SoundMasked},
        {"mask-data-past-extra", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.mask") - 4, 0x100); },
         SoundMasked},
        {"truncated-in-mask-data", false, [](Bytes& b, const Offsets& o) { b.resize(o.at("r1.mask") + 9); },
         SoundMasked},
        {"mask-row-count-short", false, [](Bytes& b, const Offsets& o) { Put16(b, o.at("r1.data5") + 2, 1); },
         SoundMasked},
        // Zip: a damaged stream, one cut short by its channel's length, a code still unknown, the
        // flattened image's stream cut short.
        {"zip-stream-damaged", false, [](Bytes& b, const Offsets& o) { b[o.at("r0.data0") + 2 + 4] ^= 0x5A; },
         SoundZipped},
        {"zip-mask-damaged", false, [](Bytes& b, const Offsets& o) { b[o.at("r0.data4") + 2 + 3] ^= 0x5A; },
         SoundZipped},
        {"zip-predicted-damaged", false, [](Bytes& b, const Offsets& o) { b[o.at("r0.data1") + 2 + 2] ^= 0x33; },
         SoundZipped},
        {"zip-compression-7", false, [](Bytes& b, const Offsets& o) { Put16(b, o.at("r0.data0"), 7); }, SoundZipped},
        {"flat-zip-cut", true, [](Bytes& b, const Offsets&) { b.resize(b.size() - 6); }, SoundFlatZipped},
        {"flat-compression-7", true, [](Bytes& b, const Offsets& o) { Put16(b, o.at("merged"), 7); },
         SoundFlatZipped},
    };
}

// Fields other readers take as they are: an upside-down rectangle is an empty layer (its channel
// data passed over), a Unicode name's count past its block names the units the block holds, a
// Unicode name block too short for its count is passed over, an unused channel's compression is
// not looked at, a record may list more channels than a layer uses, a group closes with the nested
// form of the section block.
std::vector<Case> ReadCases()
{
    return {
        {"ok-empty-layer-rectangle", false, [](Bytes&, const Offsets&) {}, SoundEmptyLayer},
        {"ok-rectangle-upside-down", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.start") + 8, 0xFFFFFFF0); }},
        {"ok-luni-count-past-block", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.luni"), 0x7FFFFFFF); }},
        {"ok-unused-channel-zip", false, [](Bytes& b, const Offsets& o) { Put16(b, o.at("r0.data0"), 3); },
         SoundEmptyLayer},
        {"ok-mask-rectangle-upside-down", false, [](Bytes& b, const Offsets& o) { Put32(b, o.at("r0.mask") + 8, 0xFFFFFFFF); },
         SoundMasked},
        {"ok-nested-divider", false, [](Bytes&, const Offsets&) {}, SoundNestedDivider},
        {"ok-luni-shorter-than-its-count", false, [](Bytes&, const Offsets&) {}, SoundShortUnicodeName},
    };
}

TEST(PsdDamage, SoundFilesRead)
{
    for (const Spec& s : {SoundLayered(), SoundFlat(), SoundMasked(), SoundMaskChannelAlone(), SoundZipped(),
                          SoundFlatZipped()}) {
        const Bytes file = psdtest::Build(s);
        EXPECT_TRUE(tvpicfuzz::FeedLayeredPsd(file.data(), file.size()));
    }
}

TEST(PsdDamage, EachSpoiledFieldIsRefused)
{
    const char* dump = std::getenv("TV_WRITE_PSD_CORPUS");
    for (const Case& c : Cases()) {
        Offsets offsets;
        Bytes file = psdtest::Build(c.sound ? c.sound() : c.flat ? SoundFlat() : SoundLayered(), &offsets);
        c.spoil(file, offsets);
        EXPECT_FALSE(tvpicfuzz::FeedLayeredPsd(file.data(), file.size())) << c.name;
        if (dump)
            psdtest::WriteAll(std::filesystem::path(dump) / (std::string(c.name) + ".psd"), file);
    }
    if (dump) {
        for (const Case& c : ReadCases()) {
            Offsets offsets;
            Bytes file = psdtest::Build(c.sound ? c.sound() : SoundLayered(), &offsets);
            c.spoil(file, offsets);
            psdtest::WriteAll(std::filesystem::path(dump) / (std::string(c.name) + ".psd"), file);
        }
        psdtest::WriteAll(std::filesystem::path(dump) / "ok-layered.psd", psdtest::Build(SoundLayered()));
        psdtest::WriteAll(std::filesystem::path(dump) / "ok-flat.psd", psdtest::Build(SoundFlat()));
        psdtest::WriteAll(std::filesystem::path(dump) / "ok-masked.psd", psdtest::Build(SoundMasked()));
        psdtest::WriteAll(std::filesystem::path(dump) / "ok-mask-channel-alone.psd",
                          psdtest::Build(SoundMaskChannelAlone()));
        psdtest::WriteAll(std::filesystem::path(dump) / "ok-zipped.psd", psdtest::Build(SoundZipped()));
        psdtest::WriteAll(std::filesystem::path(dump) / "ok-flat-zipped.psd", psdtest::Build(SoundFlatZipped()));
    }
}

TEST(PsdDamage, OddFieldsOtherReadersTakeAreRead)
{
    for (const Case& c : ReadCases()) {
        Offsets offsets;
        Bytes file = psdtest::Build(c.sound ? c.sound() : SoundLayered(), &offsets);
        c.spoil(file, offsets);
        EXPECT_TRUE(tvpicfuzz::FeedLayeredPsd(file.data(), file.size())) << c.name;
    }
}

// The stored samples, as the fuzz target sees them: the sound ones ("ok-") read, the rest refused.
TEST(PsdDamage, CorpusSamples)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TV_PSD_CORPUS))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 20u);
    int sound = 0;
    for (const auto& file : files) {
        const Bytes bytes = psdtest::ReadAll(file);
        const bool expected = file.filename().string().rfind("ok-", 0) == 0;
        sound += expected;
        EXPECT_EQ(tvpicfuzz::FeedLayeredPsd(bytes.data(), bytes.size()), expected) << file.filename();
    }
    EXPECT_GE(sound, 3);
}

} // namespace
