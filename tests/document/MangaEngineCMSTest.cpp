/*
 * Loads ICC profiles into CMangaEngineCMS and checks the transforms it builds against results
 * computed directly through dt::RunTransform with the same profiles, intent and flags. Profiles go
 * into slots, the display transform or the two-step CMYK soft proof is made from them, and
 * TransformImage or TransformRect rewrites the colours of a 32-bit image while its alpha stays.
 * Loading and clearing differ in their effect on transforms already made, so the order of loads,
 * setters and RebuildTransforms calls in a test matters. The later tests probe raw bytes and sort
 * profile files on disk into RGB and CMYK lists, using temporary folders named after the process
 * id.
 */
#include "document/MangaEngineCMS.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IccTestProfiles.h"
#include "foundation/TextConvert.h"
#include "image/Image32.h"

using namespace reru;

namespace {

// The bytes are built on first use and kept for the whole run. Callers rely on getting the same
// vector back: they take iterators from separate calls and store its address in case tables.
const std::vector<uint8_t>& Srgb()
{
    static const std::vector<uint8_t> bytes = dt::SrgbProfile();
    return bytes;
}
const std::vector<uint8_t>& Display()
{
    static const std::vector<uint8_t> bytes = dt::DisplayProfile();
    return bytes;
}
const std::vector<uint8_t>& Grey()
{
    static const std::vector<uint8_t> bytes = dt::GreyProfile();
    return bytes;
}
const std::vector<uint8_t>& Cmyk()
{
    static const std::vector<uint8_t> bytes = dt::CmykProfile();
    return bytes;
}

// Goes through the numbered slot rather than the named setters, so tests can also pass slots out
// of range.
bool Load(CMangaEngineCMS& cms, int slot, const std::vector<uint8_t>& bytes)
{
    return cms.LoadProfile(slot, bytes.data(), bytes.size());
}

// Pixels of every alpha and many colours, so that any channel mix-up shows.
CImage32 Sample(int w, int h)
{
    CImage32 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The factors are odd, so each channel takes 256 different values before it repeats.
            // Pixel 1 is 0x250B5305 and pixel 7 has alpha 259 % 256 = 3. The samples used here
            // have at most 23 * 11 = 253 pixels, so no two pixels of one sample share an alpha.
            const uint32_t i = uint32_t(x + y * w);
            image.SetPixel(x, y, (i * 37u % 256u) << 24 | (i * 11u % 256u) << 16 | (i * 83u % 256u) << 8 | (i * 5u % 256u));
        }
    return image;
}

// Drops alpha and writes red, green, blue row by row without padding, the layout of TYPE_RGB_8.
// Pixel 0x250B5305 becomes 0B 53 05.
std::vector<uint8_t> PackRgb(const CImage32& image)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t p = image.GetPixel(x, y);
            rgb.push_back(uint8_t(p >> 16));
            rgb.push_back(uint8_t(p >> 8));
            rgb.push_back(uint8_t(p));
        }
    return rgb;
}

// The image the transform should give: colours from `rgb`, alpha from the source.
void ExpectColoursWithAlphaKept(const CImage32& result, const CImage32& source, const std::vector<uint8_t>& rgb)
{
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            // Three bytes a pixel in row order, matching PackRgb: in an image 23 wide, pixel (2,
            // 1) starts at byte 25 * 3 = 75.
            const size_t i = size_t(x + y * source.Width()) * 3;
            const uint32_t expected = (source.GetPixel(x, y) & 0xFF000000u) | uint32_t(rgb[i]) << 16 |
                                      uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
            // A fatal assertion in a helper leaves just the helper, so the first wrong pixel ends
            // this comparison while the calling test goes on.
            ASSERT_EQ(result.GetPixel(x, y), expected) << x << "," << y;
        }
}

// Walks the size of `a`, so `b` must be at least as large; the callers compare an image with the
// one it was copied from.
bool SameImage(const CImage32& a, const CImage32& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

TEST(ColourManagement, IntentSettingsMapToEngineIntentsAndDocumentTexts)
{
    struct Case {
        int32_t setting;
        int engine;
        const char* text;
    };
    // Settings 1 and 2 trade places in the colour engine, where 1 is relative colorimetric and 2
    // is saturation. Values outside 0 to 3 fall back to perceptual, both as a number and as a
    // text.
    const Case cases[] = {
        {0, 0, "perceptual"}, {1, 2, "saturation"}, {2, 1, "relative"},
        {3, 3, "absolute"},   {7, 0, "perceptual"}, {-1, 0, "perceptual"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMangaEngineCMS::EngineIntent(c.setting), c.engine) << c.setting;
        EXPECT_STREQ(CMangaEngineCMS::IntentName(c.setting), c.text) << c.setting;
    }
    // The text leads back to the setting, not to the engine's number: "saturation" must give 1,
    // although the engine calls it 2.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(CMangaEngineCMS::IntentFromName(CMangaEngineCMS::IntentName(i)), i);
    EXPECT_EQ(CMangaEngineCMS::IntentFromName("colorimetric"), 0);
}

TEST(ColourManagement, DefaultsAndSettersThatDoNotRebuild)
{
    CMangaEngineCMS cms;
    EXPECT_FALSE(cms.IsEnabled());
    EXPECT_FALSE(cms.IsCmykView());
    EXPECT_EQ(cms.GetIntent(), 0);
    EXPECT_TRUE(cms.GetBlackPoint());
    // Runs one step past both ends of the valid slots 0 to 2, so asking about a slot that does not
    // exist has to answer false too.
    for (int slot = -1; slot <= 3; ++slot)
        EXPECT_FALSE(cms.HasProfile(slot));
    EXPECT_FALSE(cms.HasMonitorProfile());
    EXPECT_FALSE(cms.HasCmykTransforms());
}

TEST(ColourManagement, ProfileSlotsKeepDescriptionAndBytes)
{
    CMangaEngineCMS cms;
    EXPECT_FALSE(Load(cms, 3, Srgb()));
    EXPECT_FALSE(Load(cms, -1, Srgb()));

    ASSERT_TRUE(cms.SetRgbProfile(Srgb().data(), Srgb().size()));
    ASSERT_TRUE(cms.SetCmykProfile(Cmyk().data(), Cmyk().size()));
    ASSERT_TRUE(cms.SetMonitorProfile(Display().data(), Display().size()));
    EXPECT_EQ(cms.GetRgbProfileName(), "Test sRGB");
    EXPECT_EQ(cms.GetCmykProfileName(), "Test CMYK");
    EXPECT_EQ(cms.GetMonitorProfileName(), "Test display");
    // The slot hands back exactly the bytes it was given, not a profile written anew by the colour
    // engine.
    EXPECT_EQ(cms.GetRgbProfileData(), Srgb());
    EXPECT_EQ(cms.GetCmykProfileData(), Cmyk());
    EXPECT_EQ(cms.GetMonitorProfileData(), Display());

    cms.ClearCmykProfile();
    EXPECT_FALSE(cms.HasProfile(CMangaEngineCMS::kCmyk));
    EXPECT_EQ(cms.GetCmykProfileName(), "");
    EXPECT_TRUE(cms.GetCmykProfileData().empty());
    cms.UnloadProfile(5); // outside: nothing
    EXPECT_TRUE(cms.HasProfile(CMangaEngineCMS::kRgb));
}

TEST(ColourManagement, BytesThatAreNoProfileLeaveTheSlotEmpty)
{
    const std::vector<uint8_t> garbage(600, 0x5A);
    // 200 bytes hold the 128-byte header, the 4-byte tag count and at most five 12-byte entries of
    // the tag table, but no complete profile.
    const std::vector<uint8_t> truncated(Srgb().begin(), Srgb().begin() + 200);
    for (const std::vector<uint8_t>* bad : {&garbage, &truncated}) {
        CMangaEngineCMS cms;
        ASSERT_TRUE(Load(cms, CMangaEngineCMS::kRgb, Srgb()));
        // A failed load does not keep the profile that was there: the slot ends up empty, with its
        // name and bytes gone. Code that wants to keep the old profile must check the new bytes
        // first.
        EXPECT_FALSE(Load(cms, CMangaEngineCMS::kRgb, *bad));
        EXPECT_FALSE(cms.HasProfile(CMangaEngineCMS::kRgb));
        EXPECT_EQ(cms.GetRgbProfileName(), "");
        EXPECT_TRUE(cms.GetRgbProfileData().empty());
    }
    CMangaEngineCMS cms;
    // A null pointer with a length and a valid pointer without one are both refused.
    EXPECT_FALSE(cms.SetRgbProfile(nullptr, 100));
    EXPECT_FALSE(cms.SetRgbProfile(Srgb().data(), 0));
}

TEST(ColourManagement, WithoutAMonitorTransformTheImageStaysAsItIs)
{
    CMangaEngineCMS cms;
    cms.SetEnabled(true);
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kRgb, Srgb()));
    // HasMonitorProfile answers for the RGB to monitor transform, not for the slot. It stays false
    // with just one of the two profiles loaded, as the monitor-only case below shows; HasProfile
    // is the question about the slot.
    EXPECT_FALSE(cms.HasMonitorProfile());
    const CImage32 before = Sample(17, 9);
    CImage32 image(before);
    cms.TransformImage(image);
    EXPECT_TRUE(SameImage(image, before));

    // The monitor profile alone is no more use.
    CMangaEngineCMS monitorOnly;
    monitorOnly.SetEnabled(true);
    ASSERT_TRUE(Load(monitorOnly, CMangaEngineCMS::kMonitor, Display()));
    EXPECT_FALSE(monitorOnly.HasMonitorProfile());
    monitorOnly.TransformImage(image);
    EXPECT_TRUE(SameImage(image, before));
}

TEST(ColourManagement, DisplayTransformRunsOnRgbAndKeepsAlpha)
{
    for (int32_t intent : {0, 2, 3}) {
        for (bool blackPoint : {false, true}) {
            // Packs both loop values into one number for the failure message: intent 2 with black
            // point compensation shows as 21.
            SCOPED_TRACE(intent * 10 + blackPoint);
            CMangaEngineCMS cms;
            ASSERT_TRUE(Load(cms, CMangaEngineCMS::kRgb, Srgb()));
            ASSERT_TRUE(Load(cms, CMangaEngineCMS::kMonitor, Display()));
            cms.SetIntent(intent);
            cms.SetBlackPoint(blackPoint);
            // Makes the transforms anew from the intent and black point just set, before the first
            // question about them.
            cms.RebuildTransforms();
            ASSERT_TRUE(cms.HasMonitorProfile());

            const CImage32 source = Sample(23, 11);
            CImage32 image(source);
            cms.TransformImage(image); // management off: nothing
            EXPECT_TRUE(SameImage(image, source));

            // Switching management on takes effect at once, with no rebuild in between; the
            // transform was already there while it was off.
            cms.SetEnabled(true);
            cms.TransformImage(image);
            const std::vector<uint8_t> rgb = PackRgb(source);
            const std::vector<uint8_t> expected =
                dt::RunTransform(Srgb(), TYPE_RGB_8, Display(), TYPE_RGB_8, CMangaEngineCMS::EngineIntent(intent),
                                 blackPoint ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0, rgb.data(), rgb.size() / 3);
            ExpectColoursWithAlphaKept(image, source, expected);
            // Shows that the two profiles really differ. If they gave the same colours, the
            // comparison above would also pass for a transform that did nothing.
            EXPECT_FALSE(SameImage(image, source));
        }
    }
}

TEST(ColourManagement, SoftProofGoesThroughSixteenBitCmykAndKeepsAlpha)
{
    CMangaEngineCMS cms;
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kRgb, Srgb()));
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kMonitor, Display()));
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kCmyk, Cmyk()));
    cms.SetEnabled(true);
    cms.SetCmykView(true);
    // Setting 2 is engine intent 1, the number given to RunTransform below. No rebuild is called
    // after it, yet the transforms asked for next must already use this intent.
    cms.SetIntent(2);
    ASSERT_TRUE(cms.HasCmykTransforms());

    const CImage32 source = Sample(31, 7);
    CImage32 image(source);
    cms.TransformImage(image);

    const std::vector<uint8_t> rgb = PackRgb(source);
    const size_t n = rgb.size() / 3;
    // Black point compensation is on by default and this test leaves it so; the reference has to
    // carry the same flag.
    const cmsUInt32Number flags = cmsFLAGS_BLACKPOINTCOMPENSATION;
    // Proofing takes two steps, RGB to CMYK and CMYK to display. The middle result has four 16-bit
    // channels, 8 bytes a pixel, so the 217 pixels give 1736 bytes. Going through 8 bits here
    // would round differently and the exact comparison would fail.
    const std::vector<uint8_t> cmyk = dt::RunTransform(Srgb(), TYPE_RGB_8, Cmyk(), TYPE_CMYK_16, 1, flags, rgb.data(), n);
    const std::vector<uint8_t> expected =
        dt::RunTransform(Cmyk(), TYPE_CMYK_16, Display(), TYPE_RGB_8, 1, flags, cmyk.data(), n);
    ExpectColoursWithAlphaKept(image, source, expected);

    // The same RGB through the CMYK side alone, in 16 bits a channel.
    std::vector<uint16_t> out(n * 4);
    EXPECT_TRUE(cms.TransformToCmyk(rgb.data(), out.data(), n));
    // Compares raw memory: `out` holds n * 4 values of 2 bytes, as many bytes as the reference.
    EXPECT_EQ(std::memcmp(out.data(), cmyk.data(), cmyk.size()), 0);
    // TransformToCmyk depends on the CMYK view as well as on the profiles: with the view off it
    // reports failure although all three are still loaded.
    cms.SetCmykView(false);
    EXPECT_FALSE(cms.TransformToCmyk(rgb.data(), out.data(), n));

    // A soft proof without its CMYK profile falls back to the display transform.
    CMangaEngineCMS noCmyk;
    ASSERT_TRUE(Load(noCmyk, CMangaEngineCMS::kRgb, Srgb()));
    ASSERT_TRUE(Load(noCmyk, CMangaEngineCMS::kMonitor, Display()));
    noCmyk.SetEnabled(true);
    noCmyk.SetCmykView(true);
    CImage32 display(source);
    noCmyk.TransformImage(display);
    // The expected intent is 0 here because this second object keeps its default, unlike the one
    // above.
    ExpectColoursWithAlphaKept(
        display, source, dt::RunTransform(Srgb(), TYPE_RGB_8, Display(), TYPE_RGB_8, 0, flags, rgb.data(), n));
}

TEST(ColourManagement, TransformRectChangesOnlyTheClippedRectangle)
{
    CMangaEngineCMS cms;
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kRgb, Srgb()));
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kMonitor, Display()));
    cms.SetEnabled(true);
    const CImage32 source = Sample(20, 12);
    CImage32 whole(source);
    // The reference for every case: a pixel's result does not depend on its neighbours, so a
    // transformed rectangle must match the same pixels of the fully transformed image.
    cms.TransformImage(whole);

    struct Case {
        NRECT rect;
        NRECT inside;
    };
    // The image is 20 by 12. The second rectangle covers x from -4 to 5 and y from 9 to 18, which
    // leaves x 0 to 5 and y 9 to 11, so 6 by 3. The third starts right of the image and the fourth
    // has no width, so neither may change a pixel.
    const Case cases[] = {
        {NRECT(3, 2, 5, 4), NRECT(3, 2, 5, 4)},
        {NRECT(-4, 9, 10, 10), NRECT(0, 9, 6, 3)},
        {NRECT(25, 0, 4, 4), NRECT()},
        {NRECT(2, 2, 0, 5), NRECT()},
    };
    for (const Case& c : cases) {
        CImage32 image(source);
        cms.TransformRect(image, c.rect);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool in = c.inside.Contains(x, y);
                ASSERT_EQ(image.GetPixel(x, y), in ? whole.GetPixel(x, y) : source.GetPixel(x, y))
                    << c.rect.x << "," << c.rect.y << " at " << x << "," << y;
            }
    }
}

TEST(ColourManagement, TransformThatCannotBeMadeIsNotTriedAgainUntilALoad)
{
    CMangaEngineCMS cms;
    std::vector<uint8_t> pixel = {10, 20, 30}, out(3);
    // Transforms are numbered 0 to 2; numbers outside that are refused.
    EXPECT_FALSE(cms.Transform(-1, pixel.data(), out.data(), 1));
    EXPECT_FALSE(cms.Transform(3, pixel.data(), out.data(), 1));
    EXPECT_FALSE(cms.HasTransform(3));

    // A grey profile opens but cannot serve as the RGB side.
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kRgb, Grey()));
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kMonitor, Display()));
    EXPECT_FALSE(cms.HasMonitorProfile());
    EXPECT_FALSE(cms.Transform(0, pixel.data(), out.data(), 1));

    // Replacing the RGB profile is enough to let the failed display transform be made again,
    // without a call to RebuildTransforms.
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kRgb, Srgb()));
    EXPECT_TRUE(cms.Transform(0, pixel.data(), out.data(), 1));
    EXPECT_EQ(out, dt::RunTransform(Srgb(), TYPE_RGB_8, Display(), TYPE_RGB_8, 0, cmsFLAGS_BLACKPOINTCOMPENSATION,
                                    pixel.data(), 1));

    // Missing profiles are a failure for Transform, forgotten at the next rebuild.
    std::vector<uint16_t> cmyk(4);
    // Transform 1 goes from 8-bit RGB to 16-bit CMYK, so its output needs four uint16_t a pixel,
    // where transform 0 needs three bytes.
    EXPECT_FALSE(cms.Transform(1, pixel.data(), cmyk.data(), 1));
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kCmyk, Cmyk()));
    EXPECT_TRUE(cms.Transform(1, pixel.data(), cmyk.data(), 1));
}

TEST(ColourManagement, CopyFromTakesTheOthersProfilesAndSettings)
{
    CMangaEngineCMS source;
    ASSERT_TRUE(Load(source, CMangaEngineCMS::kRgb, Srgb()));
    ASSERT_TRUE(Load(source, CMangaEngineCMS::kCmyk, Cmyk()));
    source.SetEnabled(true);
    source.SetCmykView(true);
    source.SetIntent(3);
    source.SetBlackPoint(false);

    CMangaEngineCMS target;
    // The target starts with just a monitor profile. After the copy its display transform joins
    // the source's RGB profile with that monitor profile, which neither object could do alone.
    ASSERT_TRUE(Load(target, CMangaEngineCMS::kMonitor, Display()));
    target.CopyFrom(source);
    EXPECT_EQ(target.GetRgbProfileData(), Srgb());
    EXPECT_EQ(target.GetCmykProfileData(), Cmyk());
    // The source has no monitor profile: the target keeps its own.
    EXPECT_EQ(target.GetMonitorProfileName(), "Test display");
    EXPECT_TRUE(target.IsEnabled());
    EXPECT_TRUE(target.IsCmykView());
    EXPECT_EQ(target.GetIntent(), 3);
    EXPECT_FALSE(target.GetBlackPoint());
    EXPECT_TRUE(target.HasMonitorProfile());
    EXPECT_TRUE(target.HasCmykTransforms());

    // Copying an object onto itself must lose nothing; clearing the slots before reading from the
    // source would empty them here.
    target.CopyFrom(target);
    EXPECT_EQ(target.GetRgbProfileData(), Srgb());
    EXPECT_TRUE(target.HasMonitorProfile());
}

TEST(ColourManagement, TransformsFollowTheProfilesOnlyAfterARebuild)
{
    CMangaEngineCMS cms;
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kRgb, Srgb()));
    ASSERT_TRUE(Load(cms, CMangaEngineCMS::kMonitor, Display()));
    // Makes sure a transform exists before its profile goes; otherwise the check after
    // ClearRgbProfile would not show that an existing one is kept.
    ASSERT_TRUE(cms.HasMonitorProfile());
    // Clearing empties the slot but leaves the finished transform in use, unlike a load, which
    // lets transforms be made anew. RebuildTransforms has to follow if the change should show.
    cms.ClearRgbProfile();
    EXPECT_TRUE(cms.HasMonitorProfile()); // the transform made before stays
    cms.RebuildTransforms();
    EXPECT_FALSE(cms.HasMonitorProfile());
}

TEST(ColourManagement, ProbeTellsRgbAndCmykAndDescribesOthers)
{
    struct Case {
        const std::vector<uint8_t>* bytes;
        bool accepted;
        int kind;
        const char* description;
    };
    const std::vector<uint8_t> garbage(300, 7);
    // Kind 0 is RGB and 1 is CMYK. A readable profile of another colour space is refused and
    // leaves kind at its preset -1, yet its description is filled in so that it can be named to
    // the user. Bytes that are no profile leave both outputs alone.
    const Case cases[] = {
        {&Srgb(), true, 0, "Test sRGB"},
        {&Display(), true, 0, "Test display"},
        {&Cmyk(), true, 1, "Test CMYK"},
        {&Grey(), false, -1, "Test grey"},
        {&garbage, false, -1, "unchanged"},
    };
    for (const Case& c : cases) {
        int kind = -1;
        std::string description = "unchanged";
        EXPECT_EQ(CMangaEngineCMS::ProbeProfile(c.bytes->data(), c.bytes->size(), kind, description), c.accepted)
            << c.description;
        EXPECT_EQ(kind, c.kind) << c.description;
        EXPECT_EQ(description, c.description);
    }
}

TEST(ColourManagement, ProbeRefusesProfilesCutShortOrPointingPastTheirEnd)
{
    // The colour engine opens such bytes (it reads tags only when asked); the probe does not.
    std::vector<uint8_t> halved = Srgb();
    halved.resize(halved.size() / 2);
    std::vector<uint8_t> header = Srgb();
    // One byte less than the 128-byte header and the 4-byte tag count need together.
    header.resize(131);
    // The header claims more bytes than there are.
    std::vector<uint8_t> claims = Srgb();
    const uint32_t more = uint32_t(claims.size()) + 1;
    // The profile's length stands in its first four bytes, highest byte first. A length of 601,
    // for example, is written as 00 00 02 59.
    for (int i = 0; i < 4; ++i)
        claims[size_t(i)] = uint8_t(more >> (24 - 8 * i));
    // The last tag of the table ends beyond the profile.
    std::vector<uint8_t> tag = Srgb();
    const size_t count = size_t(tag[128]) << 24 | size_t(tag[129]) << 16 | size_t(tag[130]) << 8 | tag[131];
    // With no tags, count - 1 below would wrap around and the write would land outside the vector.
    ASSERT_GT(count, 0u);
    // The table starts at byte 132 with 12 bytes a tag: signature, offset and size, 4 bytes each.
    // Offset 8 is the highest byte of the size, so 0x7F claims over 2 billion bytes. With three
    // tags, the byte changed is 132 + 24 + 8 = 164.
    tag[132 + (count - 1) * 12 + 8] = 0x7F;
    for (const std::vector<uint8_t>* bytes : {&halved, &header, &claims, &tag}) {
        int kind = -1;
        std::string description = "unchanged";
        EXPECT_FALSE(CMangaEngineCMS::ProbeProfile(bytes->data(), bytes->size(), kind, description)) << bytes->size();
        EXPECT_EQ(kind, -1);
    }
    // Padding after a whole profile is harmless.
    std::vector<uint8_t> padded = Srgb();
    // The buffer may be longer than the length in the header; the other way round, as in `claims`,
    // is refused.
    padded.resize(padded.size() + 64, 0);
    int kind = -1;
    std::string description;
    EXPECT_TRUE(CMangaEngineCMS::ProbeProfile(padded.data(), padded.size(), kind, description));
    EXPECT_EQ(kind, 0);
}

TEST(ColourManagement, ScanningAFolderListsItsProfilesByPath)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tv-cms-scan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "sub");
    auto write = [&](const std::filesystem::path& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               std::streamsize(bytes.size()));
    };
    // Written out of order, so that the listing order of the folder does not decide.
    write("z.icc", Srgb());
    // The extension counts in either case, and it counts before the content: c.txt below holds a
    // good profile and is still left out.
    write("m.ICM", Display());
    write("b.icm", Display());
    write("sub/a.icc", Srgb());
    write("c.txt", Srgb());
    // The folder is passed with its closing slash, and the listed paths are this text followed by
    // the relative name.
    const std::wstring root = Utf8ToWide(folder.string()) + L"/";
    CColorProfiles flat;
    CMangaEngineCMS::ScanProfileFolder(flat, root, false);
    EXPECT_EQ(flat.rgbPaths, (std::vector<std::wstring>{root + L"b.icm", root + L"m.ICM", root + L"z.icc"}));
    CColorProfiles deep;
    CMangaEngineCMS::ScanProfileFolder(deep, root, true);
    EXPECT_EQ(deep.rgbPaths.size(), 4u);
    EXPECT_EQ(deep.rgbPaths.front(), root + L"b.icm");
    std::filesystem::remove_all(folder);
}

// Sub-folders are walked breadth first within bounds: linked folders once each (a link back up
// is no loop), no deeper than the depth limit, no more folders and files than the limits.
TEST(ColourManagement, ScanningSubFoldersFollowsLinksOnceAndStaysWithinItsBounds)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tv-cms-walk-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path root = base / "icc";
    const fs::path outside = base / "elsewhere";
    auto write = [](const fs::path& path, const std::vector<uint8_t>& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     std::streamsize(bytes.size()));
    };
    write(root / "a.icc", Srgb());
    write(root / "sub" / "b.icc", Cmyk());
    write(outside / "c.icc", Srgb());
    // Leads back to the folder the walk starts from; following it again would list a.icc twice.
    fs::create_directory_symlink(root, root / "sub" / "loop");
    // Both links lead to the same folder outside the root. It is walked once, under the name that
    // sorts first, so c.icc appears as link/c.icc and not as link2/c.icc.
    fs::create_directory_symlink(outside, root / "link");
    fs::create_directory_symlink(outside, root / "link2");
    // One profile at the deepest level walked, one a level below it.
    fs::path deep = root;
    // Goes one level past the limit. The folders above the limit stay without a profile, so a
    // single p.icc is expected in the list.
    for (int level = 1; level <= CMangaEngineCMS::kMaxProfileFolderDepth + 1; ++level) {
        deep /= "d" + std::to_string(level);
        if (level >= CMangaEngineCMS::kMaxProfileFolderDepth)
            write(deep / "p.icc", Display());
    }
    const std::wstring top = Utf8ToWide(root.string()) + L"/";
    std::wstring deepest = top;
    for (int level = 1; level <= CMangaEngineCMS::kMaxProfileFolderDepth; ++level)
        deepest += L"d" + std::to_wstring(level) + L"/";

    CColorProfiles lists;
    CMangaEngineCMS::ScanProfileFolder(lists, top, true);
    // The finished list is sorted by path, not left in the order of the walk: the deep p.icc
    // stands before link/c.icc although its folder is reached much later.
    EXPECT_EQ(lists.rgbPaths, (std::vector<std::wstring>{top + L"a.icc", deepest + L"p.icc", top + L"link/c.icc"}));
    EXPECT_EQ(lists.cmykPaths, std::vector<std::wstring>{top + L"sub/b.icc"});

    struct Case {
        const char* name;
        int folders;
        int filesEach;
        size_t listed;
    };
    // The folder walked first counts among the folders.
    const Case cases[] = {
        {"many folders", CMangaEngineCMS::kMaxProfileFolders + 20, 1, size_t(CMangaEngineCMS::kMaxProfileFolders - 1)},
        {"many files", 1, CMangaEngineCMS::kMaxProfileFiles + 5, size_t(CMangaEngineCMS::kMaxProfileFiles)},
    };
    for (const Case& c : cases) {
        const fs::path wide = base / c.name;
        char name[32];
        for (int f = 0; f < c.folders; ++f) {
            for (int i = 0; i < c.filesEach; ++i) {
                // Four digits with leading zeros make the order by name equal the order by number,
                // as long as the numbers stay below 10000. The checks of the first and last entry
                // rest on this.
                std::snprintf(name, sizeof name, "f%04d/p%04d.icc", f, i);
                write(wide / name, Srgb());
            }
        }
        CColorProfiles many;
        const std::wstring folder = Utf8ToWide(wide.string()) + L"/";
        CMangaEngineCMS::ScanProfileFolder(many, folder, true);
        ASSERT_EQ(many.rgbPaths.size(), c.listed) << c.name;
        // The ones kept are the first by name, whatever order the folder lists them in.
        EXPECT_EQ(many.rgbPaths.front(), folder + L"f0000/p0000.icc") << c.name;
        // The last entry kept has the number listed - 1. It counts files when there is one folder,
        // and folders when each holds one file.
        std::snprintf(name, sizeof name, "f%04d/p%04d.icc", c.folders == 1 ? 0 : int(c.listed) - 1,
                      c.folders == 1 ? int(c.listed) - 1 : 0);
        EXPECT_EQ(many.rgbPaths.back(), folder + Utf8ToWide(name)) << c.name;
    }
    fs::remove_all(base);
}

TEST(ColourManagement, TheSrgbMonitorProfileShowsSrgbPicturesAsTheyAre)
{
    CMangaEngineCMS cms;
    ASSERT_TRUE(cms.SetSrgbMonitorProfile());
    EXPECT_TRUE(cms.HasProfile(CMangaEngineCMS::kMonitor));
    int kind = -1;
    std::string description;
    // Probes the bytes the slot really holds, so the built-in profile must pass the same checks as
    // one read from a file.
    const std::vector<uint8_t>& bytes = cms.GetMonitorProfileData();
    ASSERT_TRUE(CMangaEngineCMS::ProbeProfile(bytes.data(), bytes.size(), kind, description));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(cms.GetMonitorProfileName(), description);
    EXPECT_FALSE(description.empty());

    // An sRGB document is shown as it is, within rounding; a document of another space is not.
    ASSERT_TRUE(cms.SetRgbProfile(Srgb().data(), Srgb().size()));
    cms.SetEnabled(true);
    cms.RebuildTransforms();
    ASSERT_TRUE(cms.HasMonitorProfile());
    // Two RGB pixels, which is why Transform gets a count of 2 for six bytes.
    const uint8_t in[] = {0x20, 0x80, 0xE0, 0xFF, 0x00, 0x40};
    uint8_t out[6] = {};
    ASSERT_TRUE(cms.Transform(0, in, out, 2));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(int(out[i]), int(in[i]), 1) << i;
    ASSERT_TRUE(cms.SetRgbProfile(Display().data(), Display().size()));
    cms.RebuildTransforms();
    ASSERT_TRUE(cms.Transform(0, in, out, 2));
    // Adds up the shift of red and blue in the first pixel. More than 4 steps is beyond the
    // rounding allowed above, so the document's own profile must have been used.
    EXPECT_GT(std::abs(int(out[0]) - int(in[0])) + std::abs(int(out[2]) - int(in[2])), 4);
}

TEST(ColourManagement, ProfileFilesGoToTheListOfTheirKind)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tv-cms-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               std::streamsize(bytes.size()));
        return Utf8ToWide((folder / name).string());
    };
    const std::wstring rgb = write("a.icc", Srgb());
    const std::wstring cmyk = write("b.icm", Cmyk());
    const std::wstring display = write("c.icc", Display());
    const std::wstring grey = write("d.icc", Grey());
    const std::wstring garbage = write("e.icc", std::vector<uint8_t>(100, 1));
    const std::wstring empty = write("f.icc", {});
    // A profile followed by more than 64 MiB (a sparse file) is not read.
    const std::wstring huge = write("g.icc", Srgb());
    // One byte over 64 MiB, 67108865 in all. The start of the file is still a good profile, so its
    // size alone is the reason to leave it out.
    std::filesystem::resize_file(folder / "g.icc", (64u << 20) + 1);

    CColorProfiles lists;
    for (const std::wstring& path :
         {rgb, cmyk, display, grey, garbage, empty, huge, Utf8ToWide((folder / "none").string())})
        CMangaEngineCMS::EnumProfileFile(lists, path);
    // Entries keep the order of the calls, and a path and its name share the same index in their
    // two lists. The grey profile, the unreadable files and the missing one add nothing to either
    // kind.
    EXPECT_EQ(lists.rgbPaths, (std::vector<std::wstring>{rgb, display}));
    EXPECT_EQ(lists.rgbNames, (std::vector<std::string>{"Test sRGB", "Test display"}));
    EXPECT_EQ(lists.cmykPaths, std::vector<std::wstring>{cmyk});
    EXPECT_EQ(lists.cmykNames, std::vector<std::string>{"Test CMYK"});
    std::filesystem::remove_all(folder);
}

TEST(ColourManagement, ColourDirectoryIsTheSystemsProfileFolder)
{
    const std::wstring folder = GetColorDirectory();
    // The answer depends on the machine, so both outcomes are checked. The path comes without a
    // closing slash, while the folders given to ScanProfileFolder above end in one.
    if (std::filesystem::is_directory("/usr/share/color/icc"))
        EXPECT_EQ(folder, L"/usr/share/color/icc");
    else
        EXPECT_EQ(folder, L"");
}

} // namespace
