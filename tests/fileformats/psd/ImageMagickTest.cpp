// Exchange with another program: ImageMagick lists the layers of our files and composites them as
// our merged image says, and the layered files it writes open here with their layers. Skipped
// only where ImageMagick is not installed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/RasterFastThread.h"
#include "fileformats/psd/PsdFile.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;
using reru::CMangaLayer;

// Builds small layered documents, saves them with SavePsd and runs ImageMagick's command-line
// tools on the file, then does the reverse and loads a file that ImageMagick wrote. Layer names
// and rectangles are compared as text from identify, pixels as raw RGBA bytes from convert. Each
// test first asks for the tools and skips itself without them, and keeps its files in a temporary
// folder of its own. The size of each output is asserted before its lines or bytes are indexed, so
// a failed command ends the test instead of causing reads past the end.
bool HaveImageMagick()
{
    return std::system("identify -version >/dev/null 2>&1") == 0 && std::system("convert -version >/dev/null 2>&1") == 0;
}

// getline drops the line break and gives no extra empty line after a final one, so four lines of
// output make four strings and empty output makes none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(PsdImageMagick, ListsOurLayersAndMatchesOurMergedImage)
{
    if (!HaveImageMagick())
        GTEST_SKIP() << "ImageMagick is not installed";
    auto engine = psdtest::NewEngine(40, 24);
    int index = 0;
    CMangaLayer* back = engine->AddLayer32(index, false);
    back->SetName(L"back");
    back->GetTile32().Fill(0xFF204060);
    CMangaLayer* spot = engine->AddLayer32(index, false);
    spot->SetName(L"spot");
    spot->GetTile32().FillRect(5, 6, 7, 3, 0xFFE0C0A0);
    CMangaLayer* ink = engine->AddLayer8(index, false, 0);
    ink->SetName(L"ink");
    ink->SetColor(0xFF0000FF);
    ink->GetTile8().FillRect(30, 2, 4, 20, 255);
    psdtest::TempFolder dir;
    ASSERT_TRUE(reru::SavePsd(dir.W("ours.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    const std::string file = dir.P("ours.psd").string();

    // The doubled backslash leaves \n for ImageMagick to expand, one line per image. Errors are
    // dropped here so that a warning can't be counted as a frame; the assertion's message runs
    // identify again with them.
    const auto frames = Lines(psdtest::Output("identify -format '%l|%g\\n' '" + file + "' 2>/dev/null"));
    ASSERT_EQ(frames.size(), 4u) << psdtest::Output("identify '" + file + "' 2>&1");
    // Frame 0 is the merged image, which has no label, so nothing stands before the bar.
    EXPECT_EQ(frames[0], "|40x24+0+0");
    EXPECT_EQ(frames[1], "back|40x24+0+0");
    // The saved layer is cut down to its painted pixels: a 7 by 3 fill at column 5, row 6 reads
    // 7x3+5+6.
    EXPECT_EQ(frames[2], "spot|7x3+5+6");
    EXPECT_EQ(frames[3], "ink|4x20+30+2");

    const std::string rgba = psdtest::Output("convert '" + file + "[0]' -depth 8 rgba:- 2>/dev/null");
    ASSERT_EQ(rgba.size(), size_t(40 * 24 * 4));
    reru::CImageTile32 merged;
    ASSERT_TRUE(merged.Resize(40, 24));
    reru::TRasterInfo info;
    info.background = 0;
    reru::CRasterFastThread::Run(&merged, nullptr, engine.get(), info, nullptr);
    int differ = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t p = merged.GetPixel(x, y);
            const auto* q = reinterpret_cast<const uint8_t*>(rgba.data()) + (y * 40 + x) * 4;
            // Our pixels pack alpha, red, green and blue from the high byte down, while convert
            // writes red, green, blue, alpha: 0xFF204060 must match the bytes 20 40 60 FF.
            differ += q[0] != uint8_t(p >> 16) || q[1] != uint8_t(p >> 8) || q[2] != uint8_t(p) || q[3] != uint8_t(p >> 24);
        }
    EXPECT_EQ(differ, 0);
    // A fixed point inside the ink rectangle (columns 30 to 33, rows 2 to 21), so two pictures
    // that agree but lack the ink still fail.
    EXPECT_EQ(merged.GetPixel(31, 5), 0xFF0000FFu);
}

// ImageMagick shows the merged picture of a file with transparency with that transparency, taken
// off the white the picture lies on: within a level of ours once both are over white.
TEST(PsdImageMagick, ShowsOurMergedPictureWithItsTransparency)
{
    if (!HaveImageMagick())
        GTEST_SKIP() << "ImageMagick is not installed";
    auto engine = psdtest::NewEngine(32, 8);
    int index = 0;
    CMangaLayer* ramp = engine->AddLayer32(index, false);
    // Alpha climbs from 0 at column 0 through 131 at column 16 to 255 at column 31.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x)
            ramp->GetTile32().SetPixel(x, y, uint32_t(x * 255 / 31) << 24 | uint32_t(y * 30) << 16 |
                                                 uint32_t(x * 8) << 8 | 0x40u);
    psdtest::TempFolder dir;
    ASSERT_TRUE(reru::SavePsd(dir.W("ours.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    const std::string rgba = psdtest::Output("convert '" + dir.P("ours.psd").string() + "[0]' -depth 8 rgba:- 2>/dev/null");
    ASSERT_EQ(rgba.size(), size_t(32 * 8 * 4));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t p = ramp->GetTile32().GetPixel(x, y);
            const auto* q = reinterpret_cast<const uint8_t*>(rgba.data()) + (y * 32 + x) * 4;
            ASSERT_EQ(q[3], p >> 24) << x << "," << y;
            const double a = q[3] / 255.0;
            for (int c = 0; c < 3; ++c) {
                // Colour under low alpha is coarse, so it is weighed by what it shows: at alpha 8,
                // a difference of 20 levels moves the result by only about 0.63.
                const double theirs = q[c] * a + 255 * (1 - a);
                const double ours = ((p >> (16 - 8 * c)) & 0xFF) * a + 255 * (1 - a);
                ASSERT_LT(std::abs(theirs - ours), 1.0) << x << "," << y << " " << c;
            }
        }
}

TEST(PsdImageMagick, ItsLayeredFilesOpenWithTheirLayers)
{
    if (!HaveImageMagick())
        GTEST_SKIP() << "ImageMagick is not installed";
    psdtest::TempFolder dir;
    const std::string file = dir.P("theirs.psd").string();
    // The red image comes first and serves as the merged picture, so only the two bracketed images
    // become layers.
    const std::string make = "convert -size 20x10 xc:red \\( -size 8x6 xc:blue -set label 'blue one' -repage +3+2 \\) "
                             "\\( -size 5x5 'xc:rgba(0,255,0,0.5)' -set label green -repage +10+4 \\) -depth 8 '" +
                             file + "' 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(reru::LoadPsd(dir.W("theirs.psd"), engine.get(), nullptr, nullptr));
    EXPECT_EQ(engine->GetWidth(), 20);
    EXPECT_EQ(engine->GetHeight(), 10);
    ASSERT_EQ(engine->GetLayers().Count(), 2);
    const CMangaLayer& blue = *engine->GetLayer(0);
    const CMangaLayer& green = *engine->GetLayer(1);
    EXPECT_EQ(blue.GetName(), L"blue one");
    EXPECT_EQ(green.GetName(), L"green");
    // Takes canvas coordinates and shifts them by the layer's offset; points beyond the layer are
    // expected to read 0.
    const auto at = [](const CMangaLayer& l, int x, int y) {
        return l.GetTile32().GetPixel(x - l.OffsetX(), y - l.OffsetY());
    };
    // Blue covers columns 3 to 10 and rows 2 to 7: two opposite corners, then the points just
    // beside them.
    EXPECT_EQ(at(blue, 3, 2), 0xFF0000FFu);
    EXPECT_EQ(at(blue, 10, 7), 0xFF0000FFu);
    EXPECT_EQ(at(blue, 2, 2), 0u);
    EXPECT_EQ(at(blue, 11, 7), 0u);
    const uint32_t g = at(green, 12, 6);
    EXPECT_EQ(g & 0xFFFFFF, 0x00FF00u);
    // Half of 255 is 127.5, so either rounding passes.
    EXPECT_NEAR(int(g >> 24), 128, 1);
    EXPECT_EQ(at(green, 9, 6), 0u);
}

} // namespace
