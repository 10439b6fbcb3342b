// Picture loading by extension and the extension lists and filters of the open dialogs.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fileformats/pictures/FileTypes.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "foundation/MessageTable.h"
#include "image/Image32.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using pictest::Bytes;

// Checks that LoadImageFile picks its reader by the extension it is given, then checks the
// extension predicates and the filter strings of the open and import dialogs. The first test
// writes one small picture per format into a temporary folder and compares size, alpha, colour and
// dpi after loading. The other tests need no files: they query literal extensions and split or
// compare the filter text. That text follows the interface language, a setting that outlives a
// single test, so the test that changes it saves the old value and puts it back.
TEST(LoadImageFile, DispatchesByTheLowerCaseExtension)
{
    pictest::TempFolder dir;
    // One 2 x 1 picture, half transparent where the format can say so, in every kind.
    pictest::BmpSpec bmp;
    bmp.bitCount = 32;
    bmp.height = 1;
    // BMP stores blue first, so 40, 50, 60 is red 0x3C, green 0x32, blue 0x28. The fourth bytes, 0
    // and 128, must not come back as alpha: the table below expects 0xFF for both pixels.
    bmp.rows = {{10, 20, 30, 0, 40, 50, 60, 128}};
    dir.Write("p.bmp", pictest::MakeBmp(bmp));
    pictest::PngSpec png;
    png.height = 1;
    png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    png.rows = {{30, 20, 10, 0, 60, 50, 40, 128}};
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("p.png"), png));
    pictest::PsdSpec psd;
    psd.width = 2;
    psd.height = 1;
    psd.channels = 4;
    // One plane per channel, so the second pixel is the second byte of each: 60, 50, 40 and alpha
    // 128.
    psd.planes = {{30, 60}, {20, 50}, {10, 40}, {0, 128}};
    dir.Write("p.psd", pictest::MakePsd(psd));
    reru::CImage32 flat(2, 1);
    flat.SetPixel(0, 0, 0x001E140A);
    // The alpha of 0x80 is lost on the way, as JPEG has no alpha channel, so both loaded pixels
    // are expected opaque.
    flat.SetPixel(1, 0, 0x803C3228);
    ASSERT_TRUE(reru::SaveJpeg(&flat, dir.Path("p.jpg"), 100));
    std::filesystem::copy_file(dir.Utf8("p.jpg"), dir.Utf8("p.jpeg"));
    pictest::LibTiffSpec tif;
    tif.width = 2;
    tif.height = 1;
    tif.compression = COMPRESSION_LZW;
    tif.rows = {{30, 20, 10, 60, 50, 40}};
    ASSERT_TRUE(pictest::WriteLibTiff(dir.Utf8("p.tif"), tif));
    std::filesystem::copy_file(dir.Utf8("p.tif"), dir.Utf8("p.tiff"));

    struct Case {
        const char* name;
        const wchar_t* extension;
        uint32_t alpha0, alpha1;
        int dpi;
    };
    // WriteLibTiff stores 150 dpi, hence the odd value for the TIFF rows. The BMP header's 23622
    // pixels per metre is 600 dpi as well (23622 x 0.0254 = 599.999), so that row cannot tell a
    // stored value from a default.
    const Case cases[] = {
        {"p.bmp", L".bmp", 0xFF, 0xFF, 600}, {"p.jpg", L".jpg", 0xFF, 0xFF, 600},
        {"p.jpeg", L".jpeg", 0xFF, 0xFF, 600}, {"p.png", L".png", 0x00, 0x80, 600},
        {"p.psd", L".psd", 0x00, 0x80, 600}, {"p.tif", L".tif", 0xFF, 0xFF, 150},
        {"p.tiff", L".tiff", 0xFF, 0xFF, 150},
    };
    for (const Case& c : cases) {
        reru::CImage32 image;
        // Starts at 0 so that the 600 or 150 checked below must have been written by the call.
        int dpi = 0;
        ASSERT_TRUE(reru::LoadImageFile(image, dir.Path(c.name), c.extension, dpi)) << c.name;
        EXPECT_EQ(dpi, c.dpi) << c.name;
        ASSERT_EQ(image.Width(), 2) << c.name;
        ASSERT_EQ(image.Height(), 1) << c.name;
        EXPECT_EQ(image.GetPixel(0, 0) >> 24, c.alpha0) << c.name;
        EXPECT_EQ(image.GetPixel(1, 0) >> 24, c.alpha1) << c.name;
        // JPEG is lossy, so a channel may be off by up to 8. Swapped red and blue would still
        // fail, since 0x3C and 0x28 are 20 apart.
        EXPECT_NEAR(int((image.GetPixel(1, 0) >> 16) & 0xFF), 0x3C, 8) << c.name;
        EXPECT_NEAR(int(image.GetPixel(1, 0) & 0xFF), 0x28, 8) << c.name;
    }

    // Anything else, and a known extension not given in lower case, leaves the image alone.
    for (const wchar_t* ext : {L".gif", L".PNG", L"png", L"", L".tvp"}) {
        reru::CImage32 image(3, 2);
        // The 3 x 2 size and the fill differ from the 2 x 1 picture in p.png, so a partial load
        // would show.
        image.Fill(0x12345678);
        int dpi = 0;
        EXPECT_FALSE(reru::LoadImageFile(image, dir.Path("p.png"), ext, dpi));
        // The dpi is set even when the load fails: it goes in as 0 and comes out as 600.
        EXPECT_EQ(dpi, 600);
        EXPECT_EQ(image.Width(), 3);
        EXPECT_EQ(image.GetPixel(2, 1), 0x12345678u);
    }

    // A file of another kind under a picture extension is refused by the reader it reaches.
    for (const wchar_t* ext : {L".bmp", L".jpg", L".psd", L".tif"}) {
        reru::CImage32 image;
        int dpi = 0;
        EXPECT_FALSE(reru::LoadImageFile(image, dir.Path("p.png"), ext, dpi)) << ext;
    }
}

TEST(FileTypes, OpenableAndSavableExtensions)
{
    // The first flag is openable, the second savable. The last rows show that the match is exact:
    // lower case, with the dot.
    const std::pair<const wchar_t*, std::pair<bool, bool>> cases[] = {
        {L".jpg", {true, true}},   {L".jpeg", {true, true}}, {L".png", {true, true}},  {L".tif", {true, true}},
        {L".tiff", {true, true}},  {L".bmp", {true, true}},  {L".tvp", {true, true}},  {L".tvr", {true, true}},
        {L".psd", {true, true}},   {L".rvl", {true, false}}, {L".tvps", {true, false}}, {L".tvrbin", {false, false}},
        {L".bs", {false, false}},  {L".gif", {false, false}}, {L".PNG", {false, false}}, {L"png", {false, false}},
        {L"", {false, false}},
    };
    for (const auto& [ext, expected] : cases) {
        // A failure prints the length of the extension, not its text: 7 means .tvrbin.
        EXPECT_EQ(reru::IsOpenableExtension(ext), expected.first) << std::wstring(ext).size();
        EXPECT_EQ(reru::IsSavableExtension(ext), expected.second) << std::wstring(ext).size();
    }
}

// The entry the open dialog starts on shows every kind the command opens: each openable
// extension, and every pattern that a later entry offers (the ".tvrbin" half of a pair too).
TEST(FileTypes, TheFirstOpenEntryCoversEveryKindTheCommandOpens)
{
    std::vector<std::wstring> parts;
    const std::wstring filter = reru::BuildOpenFilter();
    for (std::size_t at = 0;;) {
        const std::size_t bar = filter.find(L'|', at);
        // For the last piece bar is npos, so the count is huge and substr stops at the end of the
        // string.
        parts.push_back(filter.substr(at, bar - at));
        if (bar == std::wstring::npos)
            break;
        at = bar + 1;
    }
    // Labels and pattern lists alternate, so entry n has its label at 2n and its patterns at 2n +
    // 1. An odd count would let patternsOf index past the end.
    ASSERT_EQ(parts.size() % 2, 0u);
    auto patternsOf = [&](std::size_t entry) {
        std::vector<std::wstring> patterns;
        const std::wstring& list = parts[entry * 2 + 1];
        for (std::size_t at = 0;;) {
            const std::size_t semicolon = list.find(L';', at);
            patterns.push_back(list.substr(at, semicolon - at));
            if (semicolon == std::wstring::npos)
                break;
            at = semicolon + 1;
        }
        return patterns;
    };
    const std::vector<std::wstring> first = patternsOf(0);
    auto listed = [&](const std::wstring& pattern) {
        return std::find(first.begin(), first.end(), pattern) != first.end();
    };
    for (const wchar_t* ext : {L".jpg", L".jpeg", L".png", L".tif", L".tiff", L".bmp", L".rvl", L".tvp", L".tvr",
                               L".tvps", L".psd"}) {
        ASSERT_TRUE(reru::IsOpenableExtension(ext));
        EXPECT_TRUE(listed(std::wstring(L"*") + ext)) << std::wstring(ext).size();
    }
    // Starts at 1 because entry 0 would only be compared with itself. This loop is what brings in
    // *.tvrbin, which is not openable by itself and so is missing from the list above.
    for (std::size_t entry = 1; entry < parts.size() / 2; ++entry) {
        for (const std::wstring& pattern : patternsOf(entry))
            EXPECT_TRUE(listed(pattern)) << entry;
    }
}

TEST(FileTypes, FiltersInTheInterfaceLanguage)
{
    // The checks below are EXPECT, not ASSERT, so a failure does not leave the test before the
    // language is put back.
    const int language = reru::GetLanguage();
    reru::SetLanguage(1);
    EXPECT_EQ(reru::BuildOpenFilter(),
              L"Image File|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.tvp;*.tvr;*.tvrbin;*.rvl;*.psd;*.tvps"
              L"|tovrin+ (*.tvp)|*.tvp|tovrin+ (*.tvr+.tvrbin)|*.tvr;*.tvrbin|tovrin+Project (*.tvps)|*.tvps"
              L"|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg"
              L"|TIFF (*.tif)|*.tif;*.tiff");
    EXPECT_EQ(reru::BuildImportFilter(),
              L"Image File|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp"
              L"|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff");
    reru::SetLanguage(0);
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(reru::BuildOpenFilter().rfind(L"画像ファイル|*.bmp;", 0), 0u);
    EXPECT_NE(reru::BuildOpenFilter().find(L"|tovrin+プロジェクト (*.tvps)|*.tvps|"), std::wstring::npos);
    reru::SetLanguage(language);
}

} // namespace
