// The light PSD readers: header probes, the flattened image, ink planes and thumbnails.

#include <gtest/gtest.h>

#include <cmath>

#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/PsdFlat.h"
#include "fileformats/pictures/PsdFormat.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using pictest::Bytes;
using pictest::PsdSpec;

// Builds a 3 x 2 picture whose samples name their own place: each plane is ten above the last and
// counts up along the rows, so pixel (2, 1), the sixth, must read 15, 25, 35. A swapped channel or
// a wrong row step shows at once in the expected values.
PsdSpec Rgb(int channels, int compression)
{
    PsdSpec s;
    s.width = 3;
    s.height = 2;
    s.channels = channels;
    s.compression = compression;
    s.planes = {{10, 11, 12, 13, 14, 15}, {20, 21, 22, 23, 24, 25}, {30, 31, 32, 33, 34, 35}};
    // One opaque, one half and one fully transparent pixel in the first row. The plane list has to
    // grow along with the channel count.
    if (channels >= 4)
        s.planes.push_back({255, 128, 0, 255, 255, 255});
    for (int c = 4; c < channels; ++c)
        s.planes.push_back(Bytes(6, 77));
    return s;
}

// With two channels the second plane is alpha, holding 0 at pixel (2, 0) and 10 at (0, 1), so the
// tests can see that grey survives both full and near transparency.
PsdSpec Grey(int channels)
{
    PsdSpec s;
    s.width = 3;
    s.height = 2;
    s.mode = 1;
    s.channels = channels;
    s.planes = {{0, 50, 100, 150, 200, 255}};
    if (channels >= 2)
        s.planes.push_back({255, 255, 0, 10, 20, 30});
    return s;
}

// A set bit is black. Row 0 is 10000001 01 followed by six one bits that must not matter, so
// pixels 0, 7 and 9 are black; row 1 has just its last two pixels, 8 and 9, black.
PsdSpec Bitmap10()
{
    PsdSpec s;
    s.width = 10;
    s.height = 2;
    s.mode = 0;
    s.depth = 1;
    s.channels = 1;
    // Two plane bytes a row; the second byte's last six bits lie beyond the width.
    s.planes = {{0x81, 0x7F, 0x00, 0xC0}};
    return s;
}

TEST(PsdFlat, RgbFilesWithAndWithoutTransparency)
{
    pictest::TempFolder dir;
    for (int compression : {0, 1}) {
        reru::CImage32 image;
        ASSERT_TRUE(reru::LoadPsdImage(dir.Write("a.psd", pictest::MakePsd(Rgb(3, compression))), image)) << compression;
        ASSERT_EQ(image.Width(), 3);
        ASSERT_EQ(image.Height(), 2);
        // 10, 20, 30 in hex under an alpha of 0xFF, which the reader supplies because a
        // three-channel file stores none.
        EXPECT_EQ(image.GetPixel(0, 0), 0xFF0A141Eu);
        EXPECT_EQ(image.GetPixel(2, 1), 0xFF0F1923u);
        ASSERT_TRUE(reru::LoadPsdImage(dir.Write("b.psd", pictest::MakePsd(Rgb(4, compression))), image));
        EXPECT_EQ(image.GetPixel(1, 0), 0x800B151Fu);
        // The transparent pixel keeps its stored 12, 22, 32. The spec sets no layer section here,
        // so the colours are taken as they stand and not moved off white.
        EXPECT_EQ(image.GetPixel(2, 0), 0x000C1620u);
        // Further channels change nothing.
        ASSERT_TRUE(reru::LoadPsdImage(dir.Write("c.psd", pictest::MakePsd(Rgb(6, compression))), image));
        EXPECT_EQ(image.GetPixel(1, 0), 0x800B151Fu);
    }
}

// Every colour at every alpha: the stored byte is the colour over white within a rounding step, and
// the colour comes back exactly wherever some stored byte would give it to a reader that truncates
// the un-matted colour (as PIL does), and within a level of the composite for one that rounds.
TEST(PsdFlat, MattingOnWhiteComesBackWhereverEightBitsCanTellIt)
{
    // Tallies over all pairs with a nonzero alpha: possible counts the colours that some stored
    // byte could give back, exact those that really come back. Their final equality is the proof
    // that no recoverable colour is lost.
    int exact = 0, possible = 0;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const uint8_t stored = reru::PsdMatteOnWhite(uint8_t(c), uint8_t(a));
            const uint8_t back = reru::PsdUnmatteFromWhite(stored, uint8_t(a));
            // The exact composite over white. Its least value, for colour 0, is 255 - a, and that
            // floor is what the layered-file test below relies on to tell matted colours from
            // plain ones.
            const double over = 255.0 - a + c * a / 255.0;
            ASSERT_LT(std::abs(stored - over), 1.0) << a << " " << c;
            ASSERT_GE(stored, 255 - a) << a << " " << c;
            // With alpha 0 the stored byte says nothing about the colour and the formulas below
            // would divide by zero, so black is demanded and the pair is left out of both tallies.
            if (a == 0) {
                ASSERT_EQ(back, 0) << c;
                continue;
            }
            // Inverse of the composite, cut to a whole number. For a = 128 and t = 191 it gives 64
            // * 255 / 128 = 127.5, so 127.
            const auto truncated = [a](int t) { return int(std::floor((t - 255.0 + a) * 255.0 / a)); };
            ASSERT_EQ(back, truncated(stored)) << a << " " << c;
            // The error of a rounding reader is scaled by a / 255 before it is judged, as a low
            // alpha spreads the few stored levels far apart: a raw colour error may be large while
            // the visible one stays under a level.
            const double rounded = std::floor((stored - 255.0 + a) * 255.0 / a + 0.5);
            ASSERT_LT(std::abs(rounded - c) * a / 255.0, 1.0) << a << " " << c;
            // Tries every byte a matted sample can hold at this alpha. At a = 128 the bytes 127,
            // 128 and 129 give 0, 1 and 3, so colour 2 is out of reach and is not counted against
            // the pair of functions.
            bool tellable = false;
            for (int t = 255 - a; t < 256 && !tellable; ++t)
                tellable = truncated(t) == c;
            possible += tellable;
            exact += tellable && back == c;
        }
    EXPECT_EQ(exact, possible);
    // Each alpha a tells a + 1 colours apart; the transparent pixel none.
    EXPECT_EQ(possible, 255 * 256 / 2 + 255);
}

// A negative layer count says the fourth channel is the merged picture's transparency; its
// colours lie on white unless a pixel darker than the white its transparency leaves shows that
// they cannot (some writers store plain colours there).
TEST(PsdFlat, TheMergedPictureOfALayeredFileIsTakenOffItsWhite)
{
    // The length of 2 covers the count alone. The cast keeps the sign bits, so -1 is stored as
    // 0xFFFF, and two zero bytes follow it.
    const auto layerSection = [](int16_t count) {
        Bytes section;
        pictest::PutBE32(section, 2);
        pictest::PutBE16(section, uint16_t(count));
        pictest::PutBE16(section, 0);
        return section;
    };
    // Worked for the middle pixel at alpha 128, where white leaves 127: matted 255, 127, 191
    // become 255, 0, 127. In the plain case its red of 20 lies below 127, which rules out matting
    // for the whole picture, so even the white transparent pixel stays 0x00FFFFFF instead of
    // turning to 0. A positive count leaves the same bytes alone without looking at them.
    struct Case {
        const char* what;
        int16_t count;
        Bytes red, green, blue;
        uint32_t pixel[3];
    };
    // Three pixels at alpha 255, 128 and 0. Matted, half red is 255, 127, 127 and the transparent
    // pixel white; plain colours keep a dark red there.
    const Case cases[] = {
        {"matted", -1, {0x10, 255, 255}, {0x20, 127, 255}, {0x30, 191, 255}, {0xFF102030, 0x80FF007F, 0}},
        {"plain colours", -1, {0x10, 20, 255}, {0x20, 127, 255}, {0x30, 191, 255},
         {0xFF102030, 0x80147FBF, 0x00FFFFFF}},
        {"no transparency said", 1, {0x10, 255, 255}, {0x20, 127, 255}, {0x30, 191, 255},
         {0xFF102030, 0x80FF7FBF, 0x00FFFFFF}},
    };
    pictest::TempFolder dir;
    for (const Case& c : cases) {
        PsdSpec spec;
        spec.width = 3;
        spec.height = 1;
        spec.channels = 4;
        spec.layerSection = layerSection(c.count);
        spec.planes = {c.red, c.green, c.blue, {255, 128, 0}};
        reru::CImage32 image;
        ASSERT_TRUE(reru::LoadPsdImage(dir.Write("m.psd", pictest::MakePsd(spec)), image)) << c.what;
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.GetPixel(x, 0), c.pixel[x]) << c.what << " " << x;
    }
}

TEST(PsdFlat, GreyBitmapAndIndexedFiles)
{
    pictest::TempFolder dir;
    reru::CImage32 image;
    ASSERT_TRUE(reru::LoadPsdImage(dir.Write("g.psd", pictest::MakePsd(Grey(1))), image));
    // The grey sample 50 is 0x32, repeated in all three colours.
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF323232u);
    EXPECT_EQ(image.GetPixel(2, 1), 0xFFFFFFFFu);
    ASSERT_TRUE(reru::LoadPsdImage(dir.Write("ga.psd", pictest::MakePsd(Grey(2))), image));
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF323232u);
    EXPECT_EQ(image.GetPixel(2, 0), 0x00646464u);
    EXPECT_EQ(image.GetPixel(0, 1), 0x0A969696u);

    ASSERT_TRUE(reru::LoadPsdImage(dir.Write("b.psd", pictest::MakePsd(Bitmap10())), image));
    ASSERT_EQ(image.Width(), 10);
    // Written out by hand from the bits in Bitmap10, so the check does not share any unpacking
    // code with the reader.
    const bool black0[10] = {true, false, false, false, false, false, false, true, false, true};
    const bool black1[10] = {false, false, false, false, false, false, false, false, true, true};
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(image.GetPixel(x, 0), black0[x] ? 0xFF000000u : 0xFFFFFFFFu) << x;
        EXPECT_EQ(image.GetPixel(x, 1), black1[x] ? 0xFF000000u : 0xFFFFFFFFu) << x;
    }

    PsdSpec indexed;
    indexed.width = 2;
    indexed.height = 1;
    indexed.mode = 2;
    indexed.channels = 1;
    // The palette is three runs of 256 bytes, all reds, then greens, then blues. Entry 255 has red
    // alone set, at the very end of the first run, so a reader that took interleaved triples would
    // miss both pixels.
    indexed.colorData.assign(768, 0);
    indexed.colorData[5] = 0x11;
    indexed.colorData[256 + 5] = 0x22;
    indexed.colorData[512 + 5] = 0x33;
    indexed.colorData[255] = 0xEE;
    indexed.planes = {{5, 255}};
    ASSERT_TRUE(reru::LoadPsdImage(dir.Write("i.psd", pictest::MakePsd(indexed)), image));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF112233u);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFFEE0000u);
    // Colour data longer than a palette: only 768 bytes of it are taken, the rest is skipped.
    indexed.colorData.resize(1000, 0x99);
    ASSERT_TRUE(reru::LoadPsdImage(dir.Write("i2.psd", pictest::MakePsd(indexed)), image));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF112233u);

    // The loader by extension takes the same reader.
    int dpi = 0;
    // Uses the g.psd written at the start of this test. As dpi goes in as 0, the 600 has to come
    // from the loader.
    EXPECT_TRUE(reru::LoadImageFile(image, dir.Path("g.psd"), L".psd", dpi));
    EXPECT_EQ(dpi, 600);
}

TEST(PsdFlat, InkPlanesOfOneChannelFiles)
{
    pictest::TempFolder dir;
    reru::CImage8 ink8;
    reru::CImage1 ink1;
    // Ink is the reverse of light: grey 0 becomes 255, 50 becomes 205 and 255 becomes 0. Both
    // images are asked for, and the one-bit image is sized from the same file.
    ASSERT_TRUE(reru::LoadPsdPlanes(dir.Write("g.psd", pictest::MakePsd(Grey(1))), &ink8, &ink1));
    EXPECT_EQ(ink8.GetPixel(0, 0), 255);
    EXPECT_EQ(ink8.GetPixel(1, 0), 205);
    EXPECT_EQ(ink8.GetPixel(2, 1), 0);
    EXPECT_EQ(ink1.Width(), 3);

    PsdSpec bitmap = Bitmap10();
    bitmap.compression = 1;
    // A bitmap file needs no 8-bit target, so null is accepted here, whereas the grey file at the
    // end of this test is refused without one. Set bits pass straight through as ink.
    ASSERT_TRUE(reru::LoadPsdPlanes(dir.Write("b.psd", pictest::MakePsd(bitmap)), nullptr, &ink1));
    EXPECT_EQ(ink1.Width(), 10);
    EXPECT_EQ(ink1.GetPixel(0, 0), 1);
    EXPECT_EQ(ink1.GetPixel(1, 0), 0);
    EXPECT_EQ(ink1.GetPixel(9, 0), 1);
    EXPECT_EQ(ink1.GetPixel(8, 1), 1);

    // Both files are sound but have more than one channel, which is enough for a refusal.
    EXPECT_FALSE(reru::LoadPsdPlanes(dir.Write("rgb.psd", pictest::MakePsd(Rgb(3, 0))), &ink8, &ink1));
    EXPECT_FALSE(reru::LoadPsdPlanes(dir.Write("ga.psd", pictest::MakePsd(Grey(2))), &ink8, &ink1));
    EXPECT_FALSE(reru::LoadPsdPlanes(dir.Path("g.psd"), nullptr, &ink1)) << "no 8-bit image for a grey file";
}

TEST(PsdFlat, ProbesAndCmykFiles)
{
    pictest::TempFolder dir;
    PsdSpec cmyk = Rgb(4, 0);
    cmyk.mode = 4;
    const std::wstring cmykPath = dir.Write("k.psd", pictest::MakePsd(cmyk));
    reru::CImage32 image;
    // CMYK is turned down by the flat reader and by the loader on top of it, yet the probes below
    // still report its depth. A successful probe therefore does not promise that the image will
    // load.
    EXPECT_FALSE(reru::LoadPsdImage(cmykPath, image));
    int dpi = 0;
    EXPECT_FALSE(reru::LoadImageFile(image, cmykPath, L".psd", dpi));

    // The depth is that of the image to be made, not of the file's samples: grey with alpha needs
    // 32 bits while still counting as greyscale, and a bitmap is 1 bit and not greyscale.
    struct Case {
        const char* what;
        PsdSpec spec;
        int depth;
        bool grey;
    };
    const Case cases[] = {
        {"CMYK", cmyk, 32, false}, {"RGB", Rgb(3, 0), 32, false}, {"grey", Grey(1), 8, true},
        {"grey with alpha", Grey(2), 32, true}, {"bitmap", Bitmap10(), 1, false},
    };
    for (const Case& c : cases) {
        const std::wstring path = dir.Write("p.psd", pictest::MakePsd(c.spec));
        int depth = 0;
        EXPECT_TRUE(reru::ProbePsdDepth(path, depth)) << c.what;
        EXPECT_EQ(depth, c.depth) << c.what;
        EXPECT_EQ(reru::IsGrayscalePsd(path), c.grey) << c.what;
    }
    Bytes notPsd = pictest::MakePsd(Rgb(3, 0));
    // Spoils the last byte of the 8BPS signature and leaves the rest whole, so the signature alone
    // decides.
    notPsd[3] = 'X';
    int depth = 0;
    EXPECT_FALSE(reru::ProbePsdDepth(dir.Write("x.psd", notPsd), depth));
    EXPECT_FALSE(reru::IsGrayscalePsd(dir.Path("x.psd")));
    // The signature is right but the file ends before the depth field.
    EXPECT_FALSE(reru::ProbePsdDepth(dir.Write("short.psd", Bytes{'8', 'B', 'P', 'S'}), depth));
}

TEST(PsdFlat, DamagedFilesFail)
{
    pictest::TempFolder dir;
    PsdSpec version2 = Rgb(3, 0);
    version2.version = 2;
    PsdSpec sixteen = Rgb(3, 0);
    sixteen.depth = 16;
    PsdSpec zip = Rgb(3, 0);
    zip.compression = 2;
    PsdSpec huge = Rgb(3, 0);
    // The planes still hold six samples each, so the header claims far more data than the file
    // has.
    huge.width = 40000;
    Bytes rawCut = pictest::MakePsd(Rgb(3, 0));
    rawCut.resize(rawCut.size() - 1);
    Bytes rleCut = pictest::MakePsd(Rgb(3, 1));
    rleCut.resize(rleCut.size() - 3);
    // A run that reaches past the plane's end: the last row's code repeats 4 bytes into 3.
    PsdSpec greyRle = Grey(1);
    greyRle.compression = 1;
    Bytes overrun = pictest::MakePsd(greyRle);
    overrun[overrun.size() - 4] = 0xFD;  // "repeat 4 times" in place of a literal of 3
    Bytes resourcesPastEnd = pictest::MakePsd(Rgb(3, 0));
    // The resource section's length field follows the header and the colour-data length.
    resourcesPastEnd[26 + 4] = 0x7F;
    Bytes layersPastEnd = pictest::MakePsd(Rgb(3, 0));
    // Skips the 26-byte header, the colour-data length and the resource length. The offset is
    // right only while the spec has neither colour data nor resources.
    layersPastEnd[26 + 4 + 4] = 0x7F;
    const std::pair<const char*, Bytes> cases[] = {
        {"version 2", pictest::MakePsd(version2)}, {"16-bit samples", pictest::MakePsd(sixteen)},
        {"zip data", pictest::MakePsd(zip)}, {"absurd width", pictest::MakePsd(huge)},
        {"raw plane cut", rawCut}, {"PackBits cut", rleCut}, {"run past the plane", overrun},
        {"resources past the end", resourcesPastEnd}, {"layer section past the end", layersPastEnd},
        {"header only", Bytes(rawCut.begin(), rawCut.begin() + 26)},
    };
    for (const auto& [what, bytes] : cases) {
        const std::wstring path = dir.Write("d.psd", bytes);
        reru::CImage32 image;
        EXPECT_FALSE(reru::LoadPsdImage(path, image)) << what;
        reru::CImage8 ink8;
        reru::CImage1 ink1;
        EXPECT_FALSE(reru::LoadPsdPlanes(path, &ink8, &ink1)) << what;
    }
}

void ExpectChecker(const reru::CImage32& image)
{
    ASSERT_EQ(image.Width(), 128);
    ASSERT_EQ(image.Height(), 128);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFF0F0F0u);
    EXPECT_EQ(image.GetPixel(15, 15), 0xFFF0F0F0u);
    EXPECT_EQ(image.GetPixel(16, 0), 0xFFD0D0D0u);
    EXPECT_EQ(image.GetPixel(0, 16), 0xFFD0D0D0u);
    EXPECT_EQ(image.GetPixel(16, 16), 0xFFF0F0F0u);
    EXPECT_EQ(image.GetPixel(127, 127), 0xFFF0F0F0u);
}

TEST(PsdFlat, ThumbnailsRawAndJpegOrTheCheckerboard)
{
    pictest::TempFolder dir;
    PsdSpec raw = Rgb(3, 0);
    raw.width = 300;
    raw.height = 200;
    raw.planes = {Bytes(60000, 1), Bytes(60000, 2), Bytes(60000, 3)};
    // 2 x 2 thumbnail, rows of 8 bytes (6 used).
    raw.resources = {{1005, Bytes(16, 0)},
                     {1036, pictest::PsdThumbnail(0, 2, 2, 8, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})}};
    reru::CImage32 image;
    int w = 0, h = 0;
    // The sizes returned are those of the full picture, 300 x 200, while the image is the 2 x 2
    // thumbnail. Raw rows need no decoder, so null will do. Pixel (0, 1) reads 7, 8, 9 only if the
    // two padding bytes of the first row are skipped, and the block ahead of the thumbnail must be
    // stepped over.
    ASSERT_TRUE(reru::LoadPsdThumbnail(dir.Write("t.psd", pictest::MakePsd(raw)), image, w, h, nullptr));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    ASSERT_EQ(image.Width(), 2);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF040506u);
    EXPECT_EQ(image.GetPixel(0, 1), 0xFF070809u);

    // A JPEG thumbnail needs the decoder.
    reru::CImage32 small(8, 8);
    small.Fill(0xFF3366CC);
    uint8_t* jpeg = nullptr;
    size_t jpegSize = 0;
    ASSERT_TRUE(reru::EncodeJpeg(&small, 95, jpeg, jpegSize));
    PsdSpec coded = Rgb(3, 0);
    // The bytes are copied into the spec, so the encoder's buffer can be freed straight after.
    coded.resources = {{1036, pictest::PsdThumbnail(1, 8, 8, 24, Bytes(jpeg, jpeg + jpegSize))}};
    std::free(jpeg);
    const std::wstring codedPath = dir.Write("j.psd", pictest::MakePsd(coded));
    ASSERT_TRUE(reru::LoadPsdThumbnail(codedPath, image, w, h, reru::DecodeJpeg));
    EXPECT_EQ(image.Width(), 8);
    // JPEG is lossy, so the green of the flat colour is allowed to drift by 4.
    EXPECT_NEAR(int((image.GetPixel(4, 4) >> 8) & 0xFF), 0x66, 4);
    // Without a decoder the call reports failure but still fills the image with the checkerboard,
    // so a caller has something to show either way.
    EXPECT_FALSE(reru::LoadPsdThumbnail(codedPath, image, w, h, nullptr));
    ExpectChecker(image);

    // No thumbnail, a CMYK file without one, and raw rows that claim more than the block holds.
    PsdSpec none = Rgb(3, 0);
    PsdSpec cmyk = Rgb(4, 0);
    cmyk.mode = 4;
    PsdSpec lying = Rgb(3, 0);
    // 1000 rows of 6 bytes claimed with 12 present.
    lying.resources = {{1036, pictest::PsdThumbnail(0, 2, 1000, 6, Bytes(12, 1))}};
    PsdSpec narrowRows = Rgb(3, 0);
    // Four pixels need 12 bytes, but the row is declared as 6. The block does hold 12, so the row
    // length itself has to be checked against the width.
    narrowRows.resources = {{1036, pictest::PsdThumbnail(0, 4, 1, 6, Bytes(12, 1))}};
    for (const PsdSpec& s : {none, cmyk, lying, narrowRows}) {
        // The image still holds a checkerboard from the call before; the odd size makes sure each
        // call draws its own.
        image.Resize(5, 5);
        EXPECT_FALSE(reru::LoadPsdThumbnail(dir.Write("n.psd", pictest::MakePsd(s)), image, w, h, reru::DecodeJpeg));
        ExpectChecker(image);
        // The picture's width is reported even when there is no usable thumbnail.
        EXPECT_EQ(w, 3);
    }
    EXPECT_FALSE(reru::LoadPsdThumbnail(dir.Path("missing.psd"), image, w, h, reru::DecodeJpeg));
    // w came in as 3 from the loop, so the call itself must clear it when the file cannot be
    // opened.
    EXPECT_EQ(w, 0);
    ExpectChecker(image);
}

} // namespace
