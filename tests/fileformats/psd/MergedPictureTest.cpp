// The merged picture of a layered file with transparency, as readers that show it take it: matted
// on white, taken off again by our own flattened reader and by psd-tools (skipped only where
// psd-tools is not installed), while the layers stay as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "document/MangaEngine.h"
#include "fileformats/pictures/PsdFlat.h"
#include "fileformats/psd/PsdFile.h"
#include "image/Image32.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using reru::CMangaLayer;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Alpha rising from 0 at the left to 255 at the right, over colours that change in both directions.
uint32_t Ramp(int x, int y)
{
    const uint32_t a = uint32_t(x * 255 / (kWidth - 1));
    const uint32_t r = uint32_t(y * 5), g = uint32_t(x * 4), b = uint32_t((x + y) * 2);
    return a << 24 | r << 16 | g << 8 | b;
}

// The ramp as the only layer of a document on a transparent background, saved.
std::unique_ptr<reru::CMangaEngine> SaveRamp(const std::wstring& path)
{
    auto engine = psdtest::NewEngine(kWidth, kHeight);
    int index = 0;
    CMangaLayer* layer = engine->AddLayer32(index, false);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            layer->GetTile32().SetPixel(x, y, Ramp(x, y));
    EXPECT_TRUE(reru::SavePsd(path, engine.get(), nullptr, nullptr, nullptr, nullptr));
    return engine;
}

// How far channel `shift` of a pixel lies from the ramp's once both are over white, in levels.
double OverWhiteError(uint32_t pixel, int x, int y, int shift)
{
    const auto over = [shift](uint32_t p) {
        const double a = (p >> 24) / 255.0;
        return ((p >> shift) & 0xFF) * a + 255.0 * (1 - a);
    };
    return std::abs(over(pixel) - over(Ramp(x, y)));
}

TEST(PsdMergedPicture, OurFlattenedReaderTakesItOffItsWhiteAndTheLayersStayPlain)
{
    psdtest::TempFolder dir;
    SaveRamp(dir.W("ramp.psd"));
    reru::CImage32 merged;
    ASSERT_TRUE(reru::LoadPsdImage(dir.W("ramp.psd"), merged));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = merged.GetPixel(x, y), want = Ramp(x, y);
            ASSERT_EQ(p >> 24, want >> 24) << x << "," << y;
            if ((want >> 24) == 255 || (want >> 24) == 0) {
                ASSERT_EQ(p, (want >> 24) == 0 ? 0u : want) << x << "," << y;
            }
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_LT(OverWhiteError(p, x, y, shift), 1.0) << x << "," << y << " " << shift;
        }

    auto read = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(reru::LoadPsd(dir.W("ramp.psd"), read.get(), nullptr, nullptr));
    ASSERT_EQ(read->GetLayers().Count(), 1);
    const CMangaLayer& layer = *read->GetLayer(0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 1; x < kWidth; ++x)
            ASSERT_EQ(layer.GetTile32().GetPixel(x - layer.OffsetX(), y - layer.OffsetY()), Ramp(x, y))
                << x << "," << y;
}

// psd-tools shows the file from its merged picture (topil, and composite, which takes the merged
// picture when there is one), taking it off white and truncating as our reader does: it shows
// what our reader reads, pixel for pixel.
TEST(PsdMergedPicture, PsdToolsShowsWhatOurReaderReads)
{
    const std::string python = psdtest::PsdToolsPython();
    if (python.empty())
        GTEST_SKIP() << "psd-tools is not installed";
    psdtest::TempFolder dir;
    SaveRamp(dir.W("ramp.psd"));
    reru::CImage32 ours;
    ASSERT_TRUE(reru::LoadPsdImage(dir.W("ramp.psd"), ours));
    const std::string script = "import sys\n"
                               "from psd_tools import PSDImage\n"
                               "psd = PSDImage.open(sys.argv[1])\n"
                               "for im in (psd.topil(), psd.composite()):\n"
                               "    im = im.convert('RGBA')\n"
                               "    print(im.width, im.height)\n"
                               "    for p in im.getdata():\n"
                               "        print(*p)\n";
    const std::string command =
        python + " -c \"" + script + "\" '" + dir.P("ramp.psd").string() + "' 2>/dev/null";
    std::istringstream out(psdtest::Output(command));
    for (const char* way : {"topil", "composite"}) {
        SCOPED_TRACE(way);
        int width = 0, height = 0;
        out >> width >> height;
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        int differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int r = 0, g = 0, b = 0, a = 0;
                ASSERT_TRUE(out >> r >> g >> b >> a);
                const uint32_t theirs = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
                // A transparent pixel has no colour to compare.
                differ += a == 0 ? ours.GetPixel(x, y) != 0 : theirs != ours.GetPixel(x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    EXPECT_LT(OverWhiteError(theirs, x, y, shift), 1.0) << x << "," << y;
            }
        EXPECT_EQ(differ, 0);
    }
}

} // namespace
