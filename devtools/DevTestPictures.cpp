/*
 * Paints fixed scenes with the engine's raster routines, so that lines, circles, mipmaps, texture
 * mapping, rotation and curves can be judged by eye. The picture tests first cover the whole view
 * with a background, so they need nothing from an earlier scene and can run in whatever order.
 * Small helpers place textured quads in the three sampling modes, and the texture makers supply
 * sources whose colours reveal orientation. The stroke test differs: it builds its own engine set
 * and document, plays a pointer stroke into the caller's target and returns the time taken.
 */
#include "devtools/DevTestPictures.h"

#include <cmath>
#include <vector>

#include "devtools/BenchArc.h"
#include "devtools/MangaEngineSet.h"
#include "brush/BrushInfo.h"
#include "document/MangaEngine.h"
#include "foundation/MultiThread.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "imaging/ControlDrawing.h"
#include "image/CircleDabThread.h"
#include "image/DrawMode.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/Mipmap.h"
#include "image/MipmapTile.h"
#include "image/PolygonFill.h"
#include "image/RotatedBlt.h"
#include "image/TexMapWin32.h"
#include "image/WindowBlt.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"

namespace reru {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// The coverage kernel paints the record's colour (0, shown as opaque black) through 8-bit values.
constexpr int kCoverageMode = 39;
constexpr int kBlendMode = 6;

// Components are shifted in without masking, so they must lie in 0 .. 255; a green of 256 would
// set the lowest bit of red.
uint32_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

// Corners of an axis-aligned quad with the texture laid 1 : 1 over w x h texels: top left, top
// right, bottom right, bottom left.
struct TCorner {
    double x, y, u, v;
};

// Corner orders: the same quad listed clockwise or counter-clockwise from different corners.
constexpr int kOrders[4][4] = {{0, 1, 2, 3}, {0, 3, 2, 1}, {2, 3, 0, 1}, {1, 2, 3, 0}};

// Texture corners travel with their points, so order changes the winding and the starting corner
// but not the expected picture. Texture coordinates are in texels: tu = 8 spans texels 0 .. 7.
void Quad(CImage32& view, const CImage32& texture, double x, double y, double w, double h, double tu, double tv,
          int order, int sampling, bool exact)
{
    const TCorner corners[4] = {{x, y, 0, 0}, {x + w, y, tu, 0}, {x + w, y + h, tu, tv}, {x, y + h, 0, tv}};
    CTexMapPolygon polygon;
    for (int i : kOrders[order & 3])
        polygon.Add(corners[i].x, corners[i].y, corners[i].u, corners[i].v);
    CTexMapInfo info;
    info.sampling = sampling;
    if (exact)
        TexMap2Win32(view, texture, polygon, info);
    else
        TexMapWin32(view, texture, polygon, info);
}

// Three copies of a quad, nearest, bilinear and bicubic, `step` apart.
void Three(CImage32& view, const CImage32& texture, double x, double y, double size, double texels, int order,
           double step, bool exact)
{
    for (int mode = 0; mode < 3; ++mode)
        Quad(view, texture, x + mode * step, y, size, size, texels, texels, order, mode, exact);
}

void Checker(CImage32& view) { view.FillChecker(0xFFF8F8F8u, 0xFFF0F0F0u, 16); }

} // namespace

void MakeGradientTexture(CImage32& texture, int size)
{
    // The factor keeps the ramps within 8 bits: 35 * 6 = 210 for size 7 and 31 * 7 = 217 for size
    // 8.
    const int k = size == 7 ? 35 : 31;
    texture.Resize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texture.SetPixel(x, y, Rgb(k * x, k * y, 0));
    // The ramp leaves pixel (0, 0) opaque black, the colour of the far mark, so without this line
    // the two ends would look alike.
    texture.SetPixel(0, 0, 0xFF008080u);
    texture.SetPixel(size - 1, size - 1, kOpaqueBlack);
}

void MakeRgbTexture(CImage32& texture)
{
    const uint32_t r = 0xFFFF0000u, g = 0xFF00FF00u, b = 0xFF0000FFu;
    const uint32_t rows[3][3] = {{r, g, b}, {g, b, r}, {b, r, g}};
    texture.Resize(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            texture.SetPixel(x, y, rows[y][x]);
}

void DrawLineTest(CImage32& view)
{
    CImage8 mask(view.Width(), view.Height());
    mask.Fill(0);
    Checker(view);
    mask.DrawHLine(100, 200, 100, 255, 255);
    // In an 800 x 800 picture row 1100 lies below the mask and the next span runs past its right
    // edge, so both depend on DrawHLine clipping.
    mask.DrawHLine(100, 200, 1100, 255, 255);
    mask.DrawHLine(200, 1200, 300, 255, 255);
    for (int y = 0; y < 200; ++y)
        mask.DrawHLine(50, 250, y, 255, 128);
    for (int y = 50; y < 250; ++y)
        mask.DrawHLine(100, 300, y, 255, 32);
    // Value 0 over an area both blocks have covered pulls the coverage back down, so this block
    // has to come last.
    for (int y = 100; y < 150; ++y)
        mask.DrawHLine(150, 200, y, 0, 200);
    TDrawMode mode;
    mode.mode = kCoverageMode;
    BltMask8ToWin32(mode, view, 0, 0, mask);
}

void DrawCircleTest(CImage32& view)
{
    CImageTile8 coverage;
    coverage.Resize(view.Width(), view.Height());
    Checker(view);
    TCircleInfo8 first;
    first.value = 128;
    FillCircleTile8(coverage, nullptr, 0, 0, 100, 100, 50, &first);
    TCircleInfo8 second;
    second.value = 64;
    // The centres are 30 pixels apart on both axes, about 42 in distance, so the circles overlap
    // and keepLarger has a shared area where 128 meets 64.
    second.keepLarger = 1;
    FillCircleTile8(coverage, nullptr, 0, 0, 130, 130, 50, &second);
    TDrawMode mode;
    mode.mode = kCoverageMode;
    BltTileMask8ToWin32(mode, view, 0, 0, coverage);
}

void DrawLine2Test(CImage32& view)
{
    view.Fill(0xFFFFFFFFu);
    // These lines are shorter than two pixels, so their ends matter: 10.8 to 11.2 straddles
    // columns 10 and 11, while 10.2 to 10.6 stays inside column 10.
    DrawLine(view, 10.8, 101.0, 11.2, 101.1, kOpaqueBlack, 255);
    DrawLine(view, 10.8, 151.0, 12.2, 151.1, kOpaqueBlack, 255);
    DrawLine(view, 10.2, 201.0, 10.6, 201.1, kOpaqueBlack, 255);
    DrawLine(view, 10.8, 251.0, 12.2, 251.1, kOpaqueBlack, 128);
    DrawLine(view, 10.8, 251.0, 12.2, 251.1, kOpaqueBlack, 128);
}

void DrawMipmapTest(CImage32& view)
{
    view.Fill(kMipmapBackground);
    CImageTile32 tiled;
    tiled.Resize(31, 29);
    tiled.Fill(0xFF00FF00u);
    // The levels hold a pointer to the picture, so it is declared first and outlives them. It is
    // filled before UpdateAll, which makes the levels from its pixels.
    CMipmapTile<CImageTile32, 7> tiledLevels;
    tiledLevels.Attach(&tiled);
    tiledLevels.UpdateAll();
    int x = kMipmapLeft;
    // The bound is inclusive, so eight levels are drawn. The rows are 39 apart: the height 29 plus
    // a gap of 10.
    for (int i = 0; i <= 7; ++i) {
        const CImageTile32* level = tiledLevels.Level(i);
        TDrawMode mode;
        mode.mode = kBlendMode;
        BltTile32ToWin32(mode, view, x, kMipmapRows[0], *level);
        x += level->Width() + kMipmapGap;
    }

    CImage32 plain(31, 29);
    plain.Fill(0xFF64B726u);
    CMipmap<CImage32, 7, TBpp32> plainLevels;
    plainLevels.Attach(&plain);
    plainLevels.UpdateAll();
    for (int row = 1; row <= 2; ++row) {
        x = kMipmapLeft;
        for (int i = 0; i <= 7; ++i) {
            const CImage32* level = plainLevels.Level(i);
            TDrawMode mode;
            mode.mode = row == 1 ? kBlendMode : 0;
            BltExWin32(mode, view, x, kMipmapRows[row], *level);
            x += level->Width() + kMipmapGap;
        }
    }
}

void DrawTexmapTest(CImage32& view)
{
    view.Fill(0xFFFFFFFFu);
    CImage32 grad8, grad7;
    MakeGradientTexture(grad8, 8);
    MakeGradientTexture(grad7, 7);
    const int groups8[4] = {1, 40, 80, 120};
    // The group index is also the corner order, so the four groups should look the same.
    for (int g = 0; g < 4; ++g)
        Three(view, grad8, groups8[g], 1, 8, 8, g, 10, false);
    Three(view, grad7, 1, 20, 7, 7, 0, 10, false);
    Three(view, grad7, 40, 20, 7, 7, 2, 10, false);
    Three(view, grad8, kTexmapLeft, kTexmapTop, kTexmapSize, 8, 0, kTexmapStep, false);
    Three(view, grad8, 1, 80, 32, 8, 0, 50, false);
}

void DrawTexmap2Test(CImage32& view, uint32_t seed)
{
    view.Fill(0xFFFFFFFFu);
    CImage32 grad8, rgb;
    MakeGradientTexture(grad8, 8);
    MakeRgbTexture(rgb);

    // A mesh of two rows of six points, each moved by up to 10 pixels.
    srand(seed);
    // rand() % 20 gives 0 .. 19, so the offset runs from 10 down to -9 and the first point's x
    // falls in 91 .. 110.
    auto jitter = [] { return 10 - rand() % 20; };
    CVector2<double> top[6], bottom[6];
    for (int i = 0; i < 6; ++i) {
        top[i] = CVector2<double>(100 * i + 100 + jitter(), 100 + jitter());
        bottom[i] = CVector2<double>(100 * i + 100 + jitter(), 200 + jitter());
    }
    // The points are made once before this loop, so the three strips differ in sampling alone.
    // Neighbouring quads share top[q + 1] and bottom[q + 1], so a gap or doubled line at their
    // common edge comes from the rasteriser.
    for (int mode = 0; mode < 3; ++mode) {
        const double dy = 150.0 * mode;
        for (int q = 0; q < 5; ++q) {
            CTexMapPolygon polygon;
            polygon.Add(top[q].x, top[q].y + dy, 0, 0);
            polygon.Add(top[q + 1].x, top[q + 1].y + dy, 8, 0);
            polygon.Add(bottom[q + 1].x, bottom[q + 1].y + dy, 8, 8);
            polygon.Add(bottom[q].x, bottom[q].y + dy, 0, 8);
            CTexMapInfo info;
            info.sampling = mode;
            TexMap2Win32(view, grad8, polygon, info);
        }
    }

    // Slanted quads, and their outlines filled black 30 pixels to the right for comparison.
    for (int mode = 0; mode < 3; ++mode) {
        const double x = 10.0 * mode;
        const CVector2<double> outline[4] = {
            {x + 11, 200}, {x + 17, 200}, {x + 18, 208}, {x + 10, 208}};
        CTexMapPolygon polygon;
        const double uv[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
        for (int i = 0; i < 4; ++i)
            polygon.Add(outline[i].x, outline[i].y, uv[i][0], uv[i][1]);
        CTexMapInfo info;
        info.sampling = mode;
        TexMap2Win32(view, grad8, polygon, info);
        std::vector<CVector2<double>> shifted;
        for (const CVector2<double>& p : outline)
            shifted.emplace_back(p.x + 30, p.y);
        CFillPolygonInfo fill;
        FillPolygonWin32(view, shifted, kOpaqueBlack, 255, fill);
    }
    // Squares in three corner orders, the RGB texture small and large.
    const int rows[3] = {250, 300, 350};
    for (int r = 0; r < 3; ++r)
        Three(view, grad8, 10, rows[r], 8, 8, r, 10, true);
    Three(view, rgb, 10, 400, 3, 3, 0, 10, true);
    // Enlarged ten times, at x 50, 100 and 150. The last two land on the third mesh strip, around
    // y 400 .. 500, so they have to be drawn after it.
    Three(view, rgb, 50, 450, 30, 3, 0, 50, true);
    // Sub-pixel positions: each square a tenth of a pixel further right and down.
    for (int mode = 0; mode < 3; ++mode)
        for (int k = 0; k < 20; ++k)
            Quad(view, rgb, 10 * k + 10 + 0.1 * k, 550 + 10 * mode + 0.1 * k, 3, 3, 3, 3, 0, mode, true);
}

void DrawRotTest(CImage32& view)
{
    view.Fill(0x0FFFFFFFu);
    // Green lies under the rotated copy, so green left in the result marks pixels the rotation did
    // not fully cover. Copies sit 30 pixels apart and must not be larger than that.
    auto rows = [&view](const CImage32& source, int size, const std::vector<double>& angles, int firstRow) {
        for (int smooth = 0; smooth < 2; ++smooth)
            for (size_t i = 0; i < angles.size(); ++i) {
                CImage32 copy(size, size);
                copy.Fill(0xFF00FF00u);
                BltRot32Whole(copy, source, angles[i], 1.0, smooth != 0, nullptr, source.Width() / 2,
                              source.Height() / 2);
                TDrawMode mode;
                mode.mode = 0;
                BltExWin32(mode, view, 30 * static_cast<int>(i) + 1, firstRow + 30 * smooth, copy);
            }
    };
    CImage32 big(30, 30);
    big.Fill(kOpaqueBlack);
    big.FillRect(11, 11, 8, 8, 0xFFFF0000u);
    rows(big, 20, {0, kPi / 8, kPi / 4, kPi / 2, kPi}, 1);

    CImage32 small(4, 4);
    small.Fill(kOpaqueBlack);
    small.FillRect(1, 1, 2, 2, 0xFFFF0000u);
    rows(small, 4, {0, kPi / 2, kPi}, 101);

    CImage32 graded(4, 4);
    // Green grows with x and blue with y, up to 192, so the border tells a quarter turn from a
    // half turn, which the plain black border above cannot.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            graded.SetPixel(x, y, Rgb(32, 64 * x, 64 * y));
    graded.FillRect(1, 1, 2, 2, 0xFFFF0000u);
    rows(graded, 4, {0, kPi / 2, kPi}, 201);
}

void DrawCurveTest(CImage32& view)
{
    view.Fill(0x0FFFFFFFu);
    for (int j = 0; j <= 512; ++j) {
        const double t = j / 512.0;
        const double curves[3] = {t, (1.0 - std::cos(kPi * t)) / 2.0, t * t / (t * t + (1.0 - t) * (1.0 - t))};
        const uint32_t colours[3] = {kOpaqueBlack, 0xFFFF0000u, 0xFF00FFFFu};
        // y points down, so 612 is value 0 and 100 is value 1. At j = 128 the values 0.25, 0.146
        // and 0.1 land on y 484, 537 and 560.
        for (int c = 0; c < 3; ++c)
            view.BlendPixelColor(j + 100, static_cast<int>(612.0 - 512.0 * curves[c]), colours[c], 128);
    }
}

void DrawBltRot32Test(CImage32& view, double angle)
{
    view.Fill(0x0FFFFFFFu);
    // At twice the view's size, the red middle is exactly as large as the view: 800 x 800 inside
    // 1600 x 1600. Turning it about the centre bares the view's corners.
    const int w = view.Width() * 2;
    const int h = view.Height() * 2;
    CImage32 image(w, h);
    image.Fill(0x0FFFFFFFu);
    image.FillRect(w / 4, h / 4, w / 2, h / 2, 0xFFFF0000u);
    BltRot32ThreadedWhole(view, image, angle, 1.0, true, nullptr, w / 2, h / 2);
}

uint32_t RunStrokeTest(IRedrawTarget& target, int side)
{
    // Path, brush and zoom scale together: side 300 gives k = 0.1, brush 50 and zoom 2.5, which
    // again fills 750 pixels. side must be above 0 because the zoom divides by k.
    const double k = side / 3000.0;
    const double centre = side / 2.0;
    SetMultiThread(true);
    CMangaEngineSet set;
    set.GetEngine()->SetCheckerBG(false);
    set.SetViewSize(750, 750);
    set.NewDocument(side, side, 600);
    set.GetView()->GetViewEvent()->SetZoom(&target, 0.25 / k);
    set.GetView()->CenterOn(centre, centre);
    // Painting the page before the clock starts keeps document setup and the first full redraw out
    // of the measured time.
    set.GetView()->Redraw(&target);
    set.GetControl()->GetBrushInfo()->size = 500.0 * k;
    std::vector<CVector2<double>> arc;
    MakeBenchArc(arc, 200);
    for (CVector2<double>& p : arc)
        p = CVector2<double>(p.x * k, p.y * k);
    CWaitCursorScope wait;
    const uint32_t start = GetTickMs();
    PlayPointerStroke(&target, set, arc);
    return GetTickMs() - start;
}

} // namespace reru
