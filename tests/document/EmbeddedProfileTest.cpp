// Profiles embedded in PNG and JPEG files, taken as a document's RGB profile.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IccTestProfiles.h"
#include "document/MangaEngineCMS.h"
#include "foundation/TextConvert.h"

using namespace reru;

namespace {

using Bytes = std::vector<uint8_t>;

// The profile the test files embed. It is built on the first call and kept, so the files and the
// later comparison use the same bytes.
const Bytes& Srgb()
{
    static const Bytes bytes = dt::SrgbProfile();
    return bytes;
}
// The profile an engine holds before a load. It has to differ from Srgb(), or a kept RGB profile
// could not be told from a replaced one.
const Bytes& Display()
{
    static const Bytes bytes = dt::DisplayProfile();
    return bytes;
}

// The left side is taken by value and appended to, so a chain of parts reads in the order the
// bytes have in the file.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The length is passed because many of these strings hold zero bytes, which would end a C string
// early. Text("ICC profile", 12) takes in the closing zero too.
Bytes Text(const char* s, size_t n)
{
    return Bytes(s, s + n);
}

// Most significant byte first, as PNG stores its numbers: 5000 becomes 00 00 13 88.
Bytes Big32(uint32_t v)
{
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

Bytes Zip(const Bytes& data)
{
    // compressBound gives the worst case. compress2 then writes the real length into size, and the
    // resize drops the unused tail.
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    compress2(out.data(), &size, data.data(), uLong(data.size()), 9);
    out.resize(size);
    return out;
}

// --- PNG ------------------------------------------------------------------------

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The length counts the data alone, while the check value covers type and data. IEND thus has
// length 0 and a check value over its four letters.
Bytes Chunk(const char* type, const Bytes& data)
{
    Bytes typed = Text(type, 4) + data;
    return Big32(uint32_t(data.size())) + typed + Big32(uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A zero-terminated name, the compression method and the compressed profile. Method 0 is the only
// one PNG defines, so a test passes 1 for an unknown one.
Bytes Iccp(uint8_t method, const Bytes& payload)
{
    return Chunk("iCCP", Text("ICC profile", 12) + Bytes{method} + payload);
}

Bytes Png(const Bytes& chunks)
{
    // 16 by 8 pixels with four 8-bit channels. Each of the 8 rows takes a filter byte and 16 x 4
    // colour bytes, hence the 520 zeros in IDAT.
    const Bytes header = Big32(16) + Big32(8) + Bytes{8, 6, 0, 0, 0};
    return kPngSignature + Chunk("IHDR", header) + chunks + Chunk("IDAT", Zip(Bytes(16 * 8 * 4 + 8, 0))) +
           Chunk("IEND", {});
}

// --- JPEG -------------------------------------------------------------------------

Bytes Segment(uint8_t marker, const Bytes& payload)
{
    // A JPEG length counts its own two bytes but not the marker, so a payload of 10 bytes is
    // stored as 12.
    const size_t length = payload.size() + 2;
    return Bytes{0xFF, marker, uint8_t(length >> 8), uint8_t(length)} + payload;
}

// The 12-byte identifier includes its closing zero. Sequence numbers start at 1, and every chunk
// repeats the total count.
Bytes IccSegment(uint8_t sequence, uint8_t count, const Bytes& part)
{
    return Segment(0xE2, Text("ICC_PROFILE", 12) + Bytes{sequence, count} + part);
}

// The given segments land between the JFIF header and the start of scan, the stretch in which the
// loader looks for a profile.
Bytes Jpeg(const Bytes& segments)
{
    return Bytes{0xFF, 0xD8} + Segment(0xE0, Text("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) + segments +
           Segment(0xDA, Bytes(10, 0)) + Bytes{0x12, 0x34, 0xFF, 0xD9};
}

// The end is clamped to the size, so a large value such as 1u << 20 means "up to the end". The
// start is not clamped and must lie inside the data.
Bytes Part(const Bytes& whole, size_t from, size_t to)
{
    return Bytes(whole.begin() + long(from), whole.begin() + long(std::min(to, whole.size())));
}

class EmbeddedProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep the folders apart when tests run in parallel
        // processes.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tv-embedded-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::wstring Write(const Bytes& bytes)
    {
        const std::filesystem::path path = folder_ / ("f" + std::to_string(count_++));
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a loader gets the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return Utf8ToWide(path.string());
    }

    // A document that already has a monitor profile and an RGB profile the
    // file may replace.
    static void Prepare(CMangaEngineCMS& cms)
    {
        ASSERT_TRUE(cms.SetMonitorProfile(Display().data(), Display().size()));
        ASSERT_TRUE(cms.SetRgbProfile(Display().data(), Display().size()));
    }

    std::filesystem::path folder_;
    int count_ = 0;
};

// What the RGB slot holds after a load: the file's profile, the one Prepare set, or nothing at
// all.
enum class Kept { kNew, kOld, kNone };

void ExpectRgb(const CMangaEngineCMS& cms, Kept kept)
{
    switch (kept) {
    case Kept::kNew:
        EXPECT_EQ(cms.GetRgbProfileData(), Srgb());
        break;
    case Kept::kOld:
        EXPECT_EQ(cms.GetRgbProfileData(), Display());
        break;
    case Kept::kNone:
        EXPECT_FALSE(cms.HasProfile(CMangaEngineCMS::kRgb));
        break;
    }
}

TEST_F(EmbeddedProfile, PngChunksAreReadWithinTheFile)
{
    const Bytes zipped = Zip(Srgb());
    Bytes damaged = zipped;
    // The change starts at byte 20, past the two-byte zlib header, so the stream looks valid at
    // first and fails only while it is unpacked.
    for (size_t i = 20; i < 60; ++i)
        damaged[i] ^= 0xA5;
    // This unpacks without error to 700 bytes that are no profile. Such a load fails and also
    // leaves the RGB slot empty, unlike a stream that cannot be unpacked, which keeps the old
    // profile.
    const Bytes garbageProfile = Zip(Bytes(700, 0x33));
    // Claims 5000 bytes of data although the file ends sooner.
    const Bytes overlong = Big32(5000) + Text("iCCP", 4) + Text("name\0\0", 6) + zipped;

    struct Case {
        const char* what;
        Bytes file;
        bool result;
        Kept rgb;
    };
    // The result and the profile are separate facts: an unknown compression method returns true
    // yet keeps the old profile. An empty iCCP chunk is passed over and a later one still used.
    // The length 0xFFFFFFF0 is there for bounds checks, since adding it to a 32-bit offset wraps
    // round to 16 less.
    const Case cases[] = {
        {"profile", Png(Iccp(0, zipped)), true, Kept::kNew},
        {"after other chunks", Png(Chunk("tEXt", Text("a\0b", 3)) + Chunk("iCCP", {}) + Iccp(0, zipped)), true,
         Kept::kNew},
        {"unknown compression", Png(Iccp(1, zipped)), true, Kept::kOld},
        {"damaged stream", Png(Iccp(0, damaged)), false, Kept::kOld},
        {"cut stream", Png(Iccp(0, Part(zipped, 0, zipped.size() / 2))), false, Kept::kOld},
        {"empty stream", Png(Iccp(0, {})), false, Kept::kOld},
        {"no profile inside", Png(Iccp(0, garbageProfile)), false, Kept::kNone},
        {"name without end", Png(Chunk("iCCP", Text("profile name", 12))), false, Kept::kOld},
        {"no method byte", Png(Chunk("iCCP", Text("name\0", 5))), false, Kept::kOld},
        {"no iCCP", Png({}), false, Kept::kOld},
        {"chunk longer than the file", kPngSignature + overlong, false, Kept::kOld},
        {"huge length", kPngSignature + Big32(0xFFFFFFF0u) + Text("iCCP", 4) + zipped, false, Kept::kOld},
        {"no check value", kPngSignature + Big32(uint32_t(zipped.size())) + Text("iCCP", 4) + zipped, false,
         Kept::kOld},
        {"not a PNG", Bytes{0x89, 'P', 'N', 'X', '\r', '\n', 0x1A, '\n'} + Iccp(0, zipped), false, Kept::kOld},
        {"only the signature", kPngSignature, false, Kept::kOld},
        {"empty file", {}, false, Kept::kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMangaEngineCMS cms;
        Prepare(cms);
        EXPECT_EQ(cms.LoadFromPng(Write(c.file)), c.result);
        ExpectRgb(cms, c.rgb);
        // Prepare sets both profiles, yet management is on only where the file's own profile was
        // taken.
        EXPECT_EQ(cms.IsEnabled(), c.rgb == Kept::kNew);
    }
    CMangaEngineCMS cms;
    EXPECT_FALSE(cms.LoadFromPng(Utf8ToWide((folder_ / "missing.png").string())));
}

TEST_F(EmbeddedProfile, ManagementTurnsOnOnlyWithAMonitorTransform)
{
    const std::wstring png = Write(Png(Iccp(0, Zip(Srgb()))));
    const std::wstring jpeg = Write(Jpeg(IccSegment(1, 1, Srgb())));
    // Both loads succeed and store the profile with or without a monitor profile; only IsEnabled
    // depends on it.
    for (bool monitor : {false, true}) {
        CMangaEngineCMS fromPng, fromJpeg;
        if (monitor) {
            fromPng.SetMonitorProfile(Display().data(), Display().size());
            fromJpeg.SetMonitorProfile(Display().data(), Display().size());
        }
        EXPECT_TRUE(fromPng.LoadFromPng(png));
        EXPECT_TRUE(fromJpeg.LoadFromJpeg(jpeg));
        EXPECT_EQ(fromPng.GetRgbProfileName(), "Test sRGB");
        EXPECT_EQ(fromJpeg.GetRgbProfileName(), "Test sRGB");
        EXPECT_EQ(fromPng.IsEnabled(), monitor);
        EXPECT_EQ(fromJpeg.IsEnabled(), monitor);
        EXPECT_EQ(fromPng.HasMonitorProfile(), monitor);
    }
}

TEST_F(EmbeddedProfile, JpegChunksAreJoinedInSequenceOrder)
{
    const Bytes& p = Srgb();
    // The last third runs to the end of the data and takes the remainder: 500 bytes would split
    // into 166, 166 and 168.
    const size_t half = p.size() / 2, third = p.size() / 3;
    const Bytes a = Part(p, 0, half), b = Part(p, half, p.size());
    const Bytes x = Part(p, 0, third), y = Part(p, third, 2 * third), z = Part(p, 2 * third, p.size());
    // The same marker as a profile chunk but another identifier, so the marker alone must not
    // decide.
    const Bytes otherApp2 = Segment(0xE2, Text("FPXR\0\0\0\0\0\0\0\0\1\1", 14) + Bytes(40, 9));
    // Six bytes, fewer than the 12 of the identifier: the length has to be checked before the
    // comparison.
    const Bytes shortApp2 = Segment(0xE2, Text("ICC_PR", 6));
    // With a count of 0, even sequence number 1 lies beyond the count.
    const Bytes unknownCount = Segment(0xE2, Text("ICC_PROFILE", 12) + Bytes{1, 0} + a);

    struct Case {
        const char* what;
        Bytes file;
        bool result;
        Kept rgb;
    };
    // In the repeated case the second chunk 1 carries the bytes of b, so the load gives Srgb()
    // only if the first one is kept. A number beyond the count is ignored once the set is
    // complete, but cannot complete it. A length of 1 would not even cover the length field
    // itself.
    const Case cases[] = {
        {"one segment", Jpeg(IccSegment(1, 1, p)), true, Kept::kNew},
        {"two segments", Jpeg(IccSegment(1, 2, a) + IccSegment(2, 2, b)), true, Kept::kNew},
        {"two segments, second first", Jpeg(IccSegment(2, 2, b) + IccSegment(1, 2, a)), true, Kept::kNew},
        {"three with others between",
         Jpeg(IccSegment(3, 3, z) + otherApp2 + IccSegment(1, 3, x) + Segment(0xDB, Bytes(65, 1)) +
              IccSegment(2, 3, y)),
         true, Kept::kNew},
        {"a segment too short for its header", Jpeg(shortApp2 + IccSegment(1, 2, a) + IccSegment(2, 2, b)), true,
         Kept::kNew},
        {"a repeated chunk counts once", Jpeg(IccSegment(1, 2, a) + IccSegment(1, 2, b) + IccSegment(2, 2, b)), true,
         Kept::kNew},
        {"a chunk missing", Jpeg(IccSegment(1, 3, x) + IccSegment(3, 3, z)), false, Kept::kOld},
        {"count that differs", Jpeg(IccSegment(1, 2, a) + IccSegment(2, 3, b)), false, Kept::kOld},
        {"count 0", Jpeg(unknownCount), false, Kept::kOld},
        {"sequence beyond the count", Jpeg(IccSegment(1, 1, p) + IccSegment(2, 1, Bytes(50, 0x44))), true,
         Kept::kNew},
        {"only a sequence beyond the count", Jpeg(IccSegment(2, 1, p)), false, Kept::kOld},
        {"only other identifiers", Jpeg(otherApp2), false, Kept::kOld},
        {"after the start of scan", Bytes{0xFF, 0xD8} + Segment(0xDA, Bytes(4, 0)) + IccSegment(1, 1, p), false,
         Kept::kOld},
        {"after the end of image", Bytes{0xFF, 0xD8, 0xFF, 0xD9} + IccSegment(1, 1, p), false, Kept::kOld},
        {"no marker", Bytes{0xFF, 0xD8, 0x00, 0xE2} + IccSegment(1, 1, p), false, Kept::kOld},
        {"segment longer than the file", Bytes{0xFF, 0xD8} + Part(IccSegment(1, 1, p), 0, 400), false, Kept::kOld},
        {"length below two", Bytes{0xFF, 0xD8, 0xFF, 0xE2, 0x00, 0x01} + IccSegment(1, 1, p), false, Kept::kOld},
        {"garbage profile", Jpeg(IccSegment(1, 1, Bytes(500, 0x44))), false, Kept::kNone},
        {"no start of image", Part(Jpeg(IccSegment(1, 1, p)), 2, 1u << 20), false, Kept::kOld},
        {"empty file", {}, false, Kept::kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMangaEngineCMS cms;
        Prepare(cms);
        EXPECT_EQ(cms.LoadFromJpeg(Write(c.file)), c.result);
        ExpectRgb(cms, c.rgb);
    }
}

// Damaged samples kept for the fuzz target's corpus give no profile.
TEST_F(EmbeddedProfile, DamagedSamplesGiveNothing)
{
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TV_DOCUMENT_CORPUS)) {
        ++samples;
        const std::wstring path = Utf8ToWide(entry.path().string());
        // No profile is set beforehand, so the last check shows that neither loader stored one.
        // Both are run on every sample, whatever its format.
        CMangaEngineCMS cms;
        EXPECT_FALSE(cms.LoadFromPng(path)) << entry.path().filename();
        EXPECT_FALSE(cms.LoadFromJpeg(path)) << entry.path().filename();
        EXPECT_FALSE(cms.HasProfile(CMangaEngineCMS::kRgb)) << entry.path().filename();
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(samples, 6);
}

} // namespace
