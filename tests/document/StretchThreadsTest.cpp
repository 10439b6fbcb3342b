#include <gtest/gtest.h>

#include <random>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"
#include "foundation/MultiThread.h"

using namespace reru;

namespace {

class ScopedMultiThread {
public:
    explicit ScopedMultiThread(bool on) : previous_(IsMultiThread()) { SetMultiThread(on); }
    ~ScopedMultiThread() { SetMultiThread(previous_); }

private:
    bool previous_;
};

// A layer of noise with holes, so that tile edges cut through varied pixels
// and some tiles stay empty.
void Paint(CMangaLayer& layer, int w, int h, uint32_t seed)
{
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((x / 128 + y / 128) % 3 == 2)
                continue;
            const uint32_t v = random();
            if (layer.Is32bpp())
                layer.GetTile32().SetPixel(x, y, v);
            else
                layer.GetTile8().SetPixel(x, y, uint8_t(v));
        }
}

// The layer scaled with the switch in the given state; its pixels as a list.
std::vector<uint32_t> Scaled(int kind, double sx, double sy, bool fit, bool threaded)
{
    ScopedMultiThread mode(threaded);
    CMangaEngine engine(nullptr, nullptr);
    engine.Reset(397, 301);
    CMangaLayer* layer = dt::AddLayer(engine, 1, -1, kind);
    Paint(*layer, 397, 301, 7);
    EXPECT_TRUE(layer->Stretch(sx, sy, fit, nullptr));
    std::vector<uint32_t> pixels;
    for (int y = 0; y < layer->Height(); ++y)
        for (int x = 0; x < layer->Width(); ++x)
            pixels.push_back(layer->Is32bpp() ? layer->GetTile32().GetPixel(x, y) : layer->GetTile8().GetPixel(x, y));
    pixels.push_back(uint32_t(layer->Width()));
    pixels.push_back(uint32_t(layer->Height()));
    return pixels;
}

TEST(StretchThreads, TileJobsEqualTheOneLoopScalingByteForByte)
{
    struct Case {
        double sx, sy;
        bool fit;
    };
    const Case cases[] = {{0.5, 0.5, true}, {0.7, 1.3, true}, {1.5, 1.5, true}, {0.61, 0.83, false}, {1.9, 1.1, false}};
    for (int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp})
        for (const Case& c : cases)
            EXPECT_EQ(Scaled(kind, c.sx, c.sy, c.fit, true), Scaled(kind, c.sx, c.sy, c.fit, false))
                << "kind " << kind << " " << c.sx << " x " << c.sy << " fit " << c.fit;
}

TEST(StretchThreads, WithoutFitThePlaneHoldsTheFittedScalingAtItsCorner)
{
    // The plane keeps at least its size and holds the scaled picture at its top-left corner, the
    // rest empty: the scaled plane taken over whole where it grew both ways, copied band by band
    // onto the cleared plane where it did not.
    struct Case {
        double sx, sy;
    };
    const Case cases[] = {{1.9, 1.1}, {0.61, 0.83}, {1.4, 0.7}, {0.8, 1.6}};
    for (bool threaded : {false, true})
        for (int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp})
            for (const Case& c : cases) {
                const std::vector<uint32_t> fitted = Scaled(kind, c.sx, c.sy, true, threaded);
                const std::vector<uint32_t> kept = Scaled(kind, c.sx, c.sy, false, threaded);
                const int fw = int(fitted[fitted.size() - 2]), fh = int(fitted.back());
                const int kw = int(kept[kept.size() - 2]), kh = int(kept.back());
                ASSERT_EQ(kw, std::max(fw, 397));
                ASSERT_EQ(kh, std::max(fh, 301));
                bool same = true;
                for (int y = 0; y < kh && same; ++y)
                    for (int x = 0; x < kw && same; ++x) {
                        const uint32_t want = x < fw && y < fh ? fitted[size_t(y) * size_t(fw) + size_t(x)] : 0u;
                        same = kept[size_t(y) * size_t(kw) + size_t(x)] == want;
                        EXPECT_TRUE(same) << "kind " << kind << " " << c.sx << " x " << c.sy << " at " << x << ","
                                          << y << (threaded ? " threaded" : " serial");
                    }
            }
}

} // namespace
