// One object drawn onto one canvas row as its layer draws it: the row it stands for, the layer's
// anti-aliasing, and what the row held before.

#include <gtest/gtest.h>

#include <vector>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "document/VectorCanvasRow.h"
#include "image/Image32.h"

using namespace reru;

namespace {

// The alpha of each pixel of the row.
std::vector<int> Alphas(const CImage32& row)
{
    std::vector<int> alphas;
    for (int x = 0; x < row.Width(); ++x)
        alphas.push_back(int(row.GetPixel(x, 0) >> 24));
    return alphas;
}

TEST(DrawObjectOnCanvasRow, DrawsTheRowItStandsForWithTheLayersAntiAliasingOverWhatItHeld)
{
    CMangaEngine engine{nullptr, nullptr};
    engine.Reset(40, 30);
    CMangaLayer* layer = dt::AddLayer(engine, engine.GetNextId(), -1, CMangaLayer::kVector);
    int index = 0;
    CMangaVector* ellipse = layer->GetVectors().Add(index);
    ellipse->SetEllipse(4, 4, 24, 16);  // its own anti-aliasing off
    CImage32 row;
    ASSERT_TRUE(row.Resize(40, 1));

    struct Case {
        const char* what;
        int layerAA;  // 0 each object's own, 1 always, 2 never
        int y;
        bool ink, soft;
    } cases[] = {
        {"above it", 1, 2, false, false},
        {"through it, the object's own", 0, 6, true, false},
        {"through it, always smooth", 1, 6, true, true},
        {"through it, never smooth", 2, 6, true, false},
        {"below it", 1, 25, false, false},
    };
    for (const Case& c : cases) {
        layer->SetAA(c.layerAA);
        row.Fill(0);
        row.SetPixel(39, 0, 0xFF123456u);
        DrawObjectOnCanvasRow(engine, *layer, *ellipse, c.y, row);
        const std::vector<int> alphas = Alphas(row);
        bool ink = false, soft = false;
        for (int x = 0; x < 39; ++x) {
            ink = ink || alphas[std::size_t(x)] != 0;
            soft = soft || (alphas[std::size_t(x)] != 0 && alphas[std::size_t(x)] != 255);
            // Nothing lands beside the object's columns.
            if (x < 4 || x >= 28) {
                EXPECT_EQ(alphas[std::size_t(x)], 0) << c.what << " at " << x;
            }
        }
        EXPECT_EQ(ink, c.ink) << c.what;
        EXPECT_EQ(soft, c.soft) << c.what;
        EXPECT_EQ(row.GetPixel(39, 0), 0xFF123456u) << c.what;
    }
}

} // namespace
