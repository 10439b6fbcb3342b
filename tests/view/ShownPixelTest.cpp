// What a click picks is the page pixel the picture shows under the pointer. The render itself is
// the judge here: a page of blocks, each of its own colour, is drawn at zooms above and below
// 100 %, turned and mirrored, and at every window pixel that shows one block's colour unmixed
// the pixel the view names must lie in that block; where the window shows the outside colour it
// must lie off the page.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/document/CompositorSupport.h"
#include "tests/view/ViewTestSupport.h"

using namespace reru;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Block edges of uneven widths, so that they fall on every phase of the level pixels of the
// reduced zooms (2 and 4 page pixels wide) and of the window pixels; `m` times as wide for a page
// seen small.
std::vector<int> Edges(int size, int m)
{
    std::vector<int> edges{0};
    const int widths[] = {5, 9, 6, 11, 7, 13, 8, 10};
    for (int i = 0; edges.back() < size; ++i)
        edges.push_back(std::min(size, edges.back() + widths[i % 8] * m + i % 3));
    return edges;
}

int BlockOf(const std::vector<int>& edges, int v)
{
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        if (v >= edges[i] && v < edges[i + 1])
            return int(i);
    return -1;
}

uint32_t BlockColour(int bx, int by) { return 0xFF000040u | uint32_t(bx * 8 + 8) << 16 | uint32_t(by * 8 + 8) << 8; }

// A page of w x h in blocks, each of its own colour, in a window of 80 x 60.
struct BlockPage {
    BlockPage(int w, int h, int m) : f(w, h, 80, 60), width(w), height(h), xs(Edges(w, m)), ys(Edges(h, m))
    {
        CMangaLayer* layer = dt::AddSpec(f.engine, {.id = 1});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                layer->GetTile32().SetPixel(x, y, BlockColour(BlockOf(xs, x), BlockOf(ys, y)));
        layer->Update();
        for (size_t by = 0; by + 1 < ys.size(); ++by)
            for (size_t bx = 0; bx + 1 < xs.size(); ++bx)
                blocks[BlockColour(int(bx), int(by))] = {int(bx), int(by)};
    }

    vt::ViewFixture f;
    int width, height;
    std::vector<int> xs, ys;
    std::map<uint32_t, std::pair<int, int>> blocks;
};

TEST(ShownPixel, EveryWindowPixelNamesThePagePixelTheRenderDrewThere)
{
    struct View {
        double zoom;
        double degrees;
        bool mirrored;
        int place; // 0 centred, 1 a little off by parts of a pixel, 2 the page's corner near the middle
    };
    std::vector<View> views;
    for (const double zoom : {0.25, 0.3325, 0.5, 0.665, 1.0, 1.5, 3.0, 4.0})
        for (const double degrees : {0.0, 30.0, 90.0})
            for (const bool mirrored : {false, true})
                for (const int place : {0, 1, 2})
                    views.push_back({zoom, degrees, mirrored, place});
    for (const View& v : views) {
        // Blocks some window pixels wide at any zoom.
        const int m = v.zoom < 0.3 ? 4 : v.zoom < 0.6 ? 3 : v.zoom < 1 ? 2 : 1;
        BlockPage page(96 * m, 72 * m, m);
        CMangaView& view = page.f.view;
        const uint32_t outside = page.f.system.GetOutsideColor();
        const double scrollX = v.place == 0 ? 0 : v.place == 1 ? 7.5 : 3.25 + page.width * v.zoom * 0.5;
        const double scrollY = v.place == 0 ? 0 : v.place == 1 ? -5.75 : 2.6 + page.height * v.zoom * 0.5;
        const std::string what = "zoom " + std::to_string(v.zoom) + ", turned " + std::to_string(v.degrees) +
                                 (v.mirrored ? ", mirrored" : "") + ", scroll " + std::to_string(scrollX) + ", " +
                                 std::to_string(scrollY);
        CMangaViewInfo& info = *view.GetInfo();
        info.SetZoom(v.zoom);
        info.SetAngle(v.degrees * kPi / 180);
        info.SetMirror(v.mirrored);
        info.SetScroll(scrollX, scrollY);
        vt::FakeTarget target(80, 60);
        view.Redraw(&target);
        const CImage32& shown = target.picture;
        int pure = 0, wrong = 0, offPage = 0;
        std::string first;
        for (int y = 0; y < shown.Height(); ++y) {
            for (int x = 0; x < shown.Width(); ++x) {
                const uint32_t colour = shown.GetPixel(x, y);
                // The point the pointer's window pixel makes, as the input side takes it.
                const NPOINT at = view.ScreenToCanvas(x, y);
                const IPOINT pick = view.ShownCanvasPixel(at.x, at.y);
                const bool inPage = pick.x >= 0 && pick.x < page.width && pick.y >= 0 && pick.y < page.height;
                bool right = true;
                if (colour == outside) {
                    ++offPage;
                    right = !inPage;
                } else if (const auto block = page.blocks.find(colour); block != page.blocks.end()) {
                    ++pure;
                    right = inPage && BlockOf(page.xs, pick.x) == block->second.first &&
                            BlockOf(page.ys, pick.y) == block->second.second;
                }
                if (!right && wrong++ == 0)
                    first = "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") picks (" +
                            std::to_string(pick.x) + ", " + std::to_string(pick.y) + ")";
            }
        }
        EXPECT_EQ(wrong, 0) << what << ": first " << first;
        // Most of the page shows blocks unmixed.
        const int pagePixels = shown.Width() * shown.Height() - offPage;
        EXPECT_GT(pure, pagePixels / 2) << what;
    }
}

} // namespace
