// Every writer puts its file in place only when the whole file was written: a write that fails
// part-way (here: a file-size limit, as a full disk) leaves the old file byte for byte.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "fileformats/export/BmpWriter.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/export/TiffWriter.h"
#include "tests/fileformats/export/ExportFiles.h"

namespace {

using Writer = std::function<bool(const std::wstring&)>;

// The name labels failures and also forms the target's file name; the function takes the full path
// and returns whether the write succeeded.
struct Case {
    const char* name;
    Writer write;
};

// Pixels that do not compress, so that the PNG grows past the limit as well.
uint32_t Noise(int x, int y)
{
    // Unsigned products wrap, so the result depends only on x and y. The shifts bring high bits
    // down, which matters because the grey image keeps only the low byte and the one-bit image
    // only the lowest bit.
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// The lambdas hold references to the four images, not copies, so the images must outlive the
// returned list. The tests pass fixture members, which do.
std::vector<Case> Writers(const reru::CImageTile32& colour, const reru::CImageTile8& grey, const reru::CImageTile1& bits,
                          const reru::CImage32& plain)
{
    return {
        {"bmp32", [&](const std::wstring& p) { return reru::WriteBmpLayer(colour, p, 600, nullptr); }},
        {"bmp8", [&](const std::wstring& p) { return reru::WriteBmpLayer(grey, p, 600, nullptr); }},
        {"bmp1", [&](const std::wstring& p) { return reru::WriteBmpLayer(bits, p, 600, nullptr); }},
        {"tif32", [&](const std::wstring& p) { return reru::WriteTiffLayer(colour, p, 600, nullptr); }},
        {"tif8", [&](const std::wstring& p) { return reru::WriteTiffLayer(grey, p, 600, nullptr); }},
        {"tif1", [&](const std::wstring& p) { return reru::WriteTiffLayer(bits, p, 600, nullptr); }},
        {"png32", [&](const std::wstring& p) { return reru::WritePngLayer(p, colour, true, nullptr); }},
        {"png8", [&](const std::wstring& p) { return reru::WritePngLayer(p, grey, nullptr); }},
        {"png1", [&](const std::wstring& p) { return reru::WritePngLayer(p, bits, nullptr); }},
        {"pngImage", [&](const std::wstring& p) { return reru::WritePngImage(p, plain, nullptr); }},
    };
}

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Even one-bit data is well past the 16 KiB limit used below: 2000 x 300 / 8 = 75000
        // bytes. Smaller pictures could fit under it, and the write would then succeed.
        exptest::Paint32(colour, 300, 200, Noise);
        exptest::Paint8(grey, 600, 300, [](int x, int y) { return uint8_t(Noise(x, y)); });
        exptest::Paint1(bits, 2000, 300, [](int x, int y) { return (Noise(x, y) & 1) != 0; });
        plain.Resize(300, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                plain.SetPixel(x, y, Noise(x, y));
    }
    reru::CImageTile32 colour;
    reru::CImageTile8 grey;
    reru::CImageTile1 bits;
    reru::CImage32 plain;
};

TEST_F(AtomicWrite, AFailureMidwayKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    exptest::TempFolder dir;
    const exptest::Bytes old = {'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    for (const Case& c : Writers(colour, grey, bits, plain)) {
        const std::string target = dir.Utf8(std::string(c.name) + ".out");
        // Written before the limit is set, so the old content is complete whatever the limit is.
        exptest::WriteAll(target, old);
        bool written = true;
        {
            // The limit must end with this block, since it holds for the whole process. Its signal
            // is ignored, so an oversized write returns an error instead of ending the test
            // program.
            exptest::FileSizeLimit limit(16 * 1024);
            written = c.write(reru::Utf8ToWide(target));
        }
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(exptest::ReadAll(target), old) << c.name;
        // Only the target may be left; a forgotten temporary file would make this 2. Removing the
        // target afterwards keeps the count right for the next writer.
        EXPECT_EQ(dir.FileCount(), 1u) << c.name;
        std::filesystem::remove(target);
    }
}

TEST_F(AtomicWrite, ASuccessfulWriteReplacesTheOldFileWithItsPermissions)
{
    exptest::TempFolder dir;
    for (const Case& c : Writers(colour, grey, bits, plain)) {
        const std::string target = dir.Utf8(std::string(c.name) + ".out");
        exptest::WriteAll(target, {'o', 'l', 'd'});
        ::chmod(target.c_str(), 0640);
        EXPECT_TRUE(c.write(reru::Utf8ToWide(target))) << c.name;
        // The old file had exactly three bytes, so a larger size shows that it was replaced.
        EXPECT_GT(exptest::ReadAll(target).size(), 3u) << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask drops the file type bits. Under a common umask of 022 a newly made file would
        // get 0644, so 0640 shows that the old mode was carried over.
        EXPECT_EQ(st.st_mode & 0777, 0640u) << c.name;
        EXPECT_EQ(dir.FileCount(), 1u) << c.name;
        std::filesystem::remove(target);
    }
}

TEST_F(AtomicWrite, UnwritableFoldersAndEmptyImagesGiveFalseWithoutAFile)
{
    exptest::TempFolder dir;
    for (const Case& c : Writers(colour, grey, bits, plain))
        EXPECT_FALSE(c.write(dir.Path("no/such/folder/x.out"))) << c.name;
    // Never resized, so they have no pixels. Each format is tried with one pixel depth.
    reru::CImageTile32 empty32;
    reru::CImageTile8 empty8;
    reru::CImageTile1 empty1;
    EXPECT_FALSE(reru::WriteBmpLayer(empty32, dir.Path("e.bmp"), 600, nullptr));
    EXPECT_FALSE(reru::WriteTiffLayer(empty8, dir.Path("e.tif"), 600, nullptr));
    EXPECT_FALSE(reru::WritePngLayer(dir.Path("e.png"), empty1, nullptr));
    // Counts folders too, so this also fails if a writer made the missing "no" folder.
    EXPECT_EQ(dir.FileCount(), 0u);
}

} // namespace
