// The object panel's page for raster layers: 70-pixel sections spanning the view (binarisation
// for 1-bit layers, histogram and halftone for 8-bit layers, grey and colour histograms for
// 32-bit layers), the hovered section outlined, then a small preview of the whole layer.

#include <algorithm>
#include <string>
#include <vector>

#include "document/MangaLayer.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "image/Dither.h"
#include "image/Image8.h"
#include "image/MipmapTile.h"
#include "objects/text/TextRender.h"
#include "panels/tools/HalftoneSample.h"
#include "panels/tools/ObjectListView.h"
#include "panels/tools/ObjectRowDrawing.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// MouseMove hit-tests the sections with kSectionHeight too, so the sections drawn here have to
// start at multiples of S or the hover outline lands on the wrong one.
constexpr int S = CMangaViewObject::kSectionHeight;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

void Text(CImageViewWin32& image, const std::wstring& text, int x, int y, int height, uint32_t colour)
{
    CTextRender render;
    render.SetAntiAlias(true);
    render.SetHeight(height);
    render.SetColor(colour);
    NRECT out;
    render.DrawStringOnView(image, text.c_str(), x, y, out, true);
}

// Two nested frames, the inner one inset by a pixel on each side, thicken the outline while alpha
// 96 lets the section show through.
void HoverOutline(CImage32& image, int top, int width)
{
    FrameRect(image, 0, top, width, S, 0xFFFF0000u, 96);
    FrameRect(image, 1, top + 1, width - 2, S - 2, 0xFFFF0000u, 96);
}

// Bars of one or three histograms stretched over the rectangle, each bin as high as its share of
// the largest bin. With three, each channel lights its own colour where its bar reaches.
void DrawHistogram(CImage32& image, const NRECT& r, const std::vector<const std::vector<uint32_t>*>& bins,
                   uint32_t single)
{
    // Callers pass the panel width less 2, which can reach zero or below in a narrow panel; the
    // division by r.width further down relies on this exit.
    if (r.width <= 0 || r.height <= 0)
        return;
    // Starting at 1 keeps an all-zero histogram from dividing by zero. One peak is shared by the
    // histograms, so the heights of the three channels can be compared.
    uint32_t peak = 1;
    for (const auto* h : bins)
        for (uint32_t v : *h)
            peak = std::max(peak, v);
    for (int cx = 0; cx < r.width; ++cx) {
        // Spreads 256 bins over the columns: at width 217, column 108 reads bin 127 and column 216
        // reads bin 254. Narrower rectangles skip bins, wider ones repeat them.
        const int bin = int(int64_t(cx) * 256 / r.width);
        for (int cy = 0; cy < r.height; ++cy) {
            const int fromBottom = r.height - cy;
            uint32_t colour = 0;
            bool lit = false;
            for (size_t k = 0; k < bins.size(); ++k) {
                const std::vector<uint32_t>& h = *bins[k];
                const uint32_t v = size_t(bin) < h.size() ? h[size_t(bin)] : 0;
                // The product is taken in 64 bits because pixel counts times height can exceed 32.
                // In a 68-pixel-high rectangle a bin at half the peak gives 34, which lights the
                // lowest 34 rows; a bin too small for one pixel gives 0 and lights none.
                const int bar = int(uint64_t(v) * uint64_t(r.height) / peak);
                if (bar >= fromBottom) {
                    lit = true;
                    // The shift puts histogram 0 in the red byte, 1 in green and 2 in blue, so
                    // overlapping bars mix: red with green shows yellow. A fourth histogram would
                    // make the shift negative, so three is the limit.
                    colour |= bins.size() == 1 ? single : (0xFFu << (16 - 8 * int(k)));
                }
            }
            // A single histogram leaves its unlit pixels alone, so the caller must have filled the
            // background first.
            if (lit)
                image.SetPixel(r.x + cx, r.y + cy, colour | 0xFF000000u);
            else if (bins.size() > 1)
                image.SetPixel(r.x + cx, r.y + cy, kBlack);
        }
    }
}

void GreyHistogramSection(CImageViewWin32& image, const CMangaLayer& layer, int width)
{
    image.FillRect(0, 0, width, S, kWhite);
    DrawHistogram(image, NRECT(1, 1, width - 2, S - 2), {&layer.GetHistogramAll()}, 0xFFA0A0A0u);
    // Marks the middle of the value range, down the upper half of the section only.
    image.DrawVLine(width / 2, 0, S / 2, 0xFF0000FFu, 32);
    Text(image, L"Histogram", 3, 3, 11, kBlack);
    FrameRect(image, 0, 0, width, S, kBlack, 128);
}

// The first reduced level small enough for the target width, or -1.
int PreviewLevel(int width, int height, int target)
{
    // Accepts the first level at most about twice the target width and three times the target
    // width in height. For a target of 200, a 400 by 600 layer passes at level 0, while a
    // 500-pixel-wide one has to go further.
    for (int i = 0; i <= 6; ++i) {
        const int w = i == 0 ? width : MipmapTileLevelSize(width, i);
        const int h = i == 0 ? height : MipmapTileLevelSize(height, i);
        if (w / 2 <= target && h / 2 <= target * 3 / 2)
            return i;
    }
    return -1;
}

void DrawLayerPreview(CImage32& surface, CMangaLayer& layer, int top)
{
    const int target = surface.Width();
    const int lw = layer.Width(), lh = layer.Height();
    if (target <= 0 || lw <= 0 || lh <= 0 || PreviewLevel(lw, lh, target) < 0)
        return;
    // Keeps the layer's proportions: 3000 by 4000 at target 200 gives 266 rows. A very wide layer
    // would round to 0, hence the minimum of 1.
    const int h = std::max(1, int(int64_t(lh) * target / lw));
    CImage32 colour(target, h);
    CImage8 coverage(target, h);
    colour.ClearTransparent();
    coverage.Fill(0);
    // Both images are handed over, but only one is read afterwards: colour for a 32-bit layer,
    // coverage as the alpha of black for the others.
    layer.CopyToImage(colour, coverage);
    surface.FillCheckerRect(0, top, target, h, 0xFFF8F8F8u, 0xFFE8E8E8u, 16, 0, top);
    if (layer.Is32bpp()) {
        BlendImage(surface, 0, top, colour, 255);
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < target; ++x)
                surface.BlendPixel(x, top + y, kBlack, coverage.GetPixel(x, y));
    }
}

} // namespace

std::wstring BinarizationTitle(const CDither& dither)
{
    std::wstring title = GetMessageText(45);
    if (dither.Mode() == CDither::kHalftone)
        title += L" (" + std::to_wstring(dither.Ruling()) + L"L)";
    return title;
}

// Types 1 to 3 index the table after subtracting 1, so type 2 with 60 lines reads "Halftone /
// XLine (60L)". Other values fall through to "None".
std::wstring HalftoneTitle(const CMangaLayer& layer)
{
    static constexpr const wchar_t* kKinds[] = {L" / Circle (", L" / XLine (", L" / YLine ("};
    const int type = layer.GetHalftoneType();
    if (type >= 1 && type <= 3)
        return L"Halftone" + std::wstring(kKinds[type - 1]) + std::to_wstring(layer.GetHalftoneLine()) + L"L)";
    return L"Halftone / None";
}

// Draw calls this after filling surface_ and presents the result afterwards. Each outline is drawn
// after its section's contents, since the fills would otherwise cover it.
void CMangaViewObject::DrawInfoPage(CMangaView& view, CMangaLayer& layer)
{
    CImageViewWin32& image = surface_;
    const int w = image.Width();
    if (layer.Is1bpp()) {
        image.FillRect(0, 0, w, S, kWhite);
        const CDither& dither = view.System().GetDither();
        Text(image, BinarizationTitle(dither), 5, 5, 12, kBlack);
        const int sw = w - 8, sh = 40;
        for (int x = 0; x < sw; ++x) {
            // The sample is a ramp of grey levels from left to right: with w at 200, column 100
            // tests level 127.
            const int level = int(double(x) / w * 255);
            for (int y = 0; y < sh; ++y)
                image.SetPixel(4 + x, 24 + y, dither.IsDot(x, y, level) ? kBlack : kWhite);
        }
        FrameRect(image, 4, 24, sw, sh, kBlack, 128);
        if (hoverPart1_ == 0)
            HoverOutline(image, 0, w);
        DrawLayerPreview(image, layer, S + 5);
    } else if (layer.Is8bpp()) {
        GreyHistogramSection(image, layer, w);
        if (hoverPart8_ == 0)
            HoverOutline(image, 0, w);
        DrawHalftoneSample(image, NRECT(0, S, w, S), layer);
        const int type = layer.GetHalftoneType();
        // The white band lies over the sample and under the title, for just those types that
        // HalftoneTitle names.
        if (type >= 1 && type <= 3)
            image.BlendRect(0, S, w, 16, kWhite, 220);
        Text(image, HalftoneTitle(layer), 3, S + 3, 11, kBlack);
        FrameRect(image, 0, S, w, S, kBlack, 128);
        if (hoverPart8_ == 1)
            HoverOutline(image, S, w);
        DrawLayerPreview(image, layer, 2 * S + 5);
    } else if (layer.Is32bpp()) {
        GreyHistogramSection(image, layer, w);
        if (hoverPart32_ == 0)
            HoverOutline(image, 0, w);
        image.FillRect(0, S, w, S, kBlack);
        // The last argument is the colour for a lone histogram and is not used with three.
        DrawHistogram(image, NRECT(1, S + 1, w - 2, S - 2),
                      {&layer.GetHistogram(0), &layer.GetHistogram(1), &layer.GetHistogram(2)}, 0);
        Text(image, L"Histogram (RGB)", 3, S + 3, 11, kWhite);
        image.DrawVLine(w / 2, S, S + S / 2, 0xFF0000FFu, 32);
        FrameRect(image, 0, S, w, S, kBlack, 128);
        if (hoverPart32_ == 1)
            HoverOutline(image, S, w);
        DrawLayerPreview(image, layer, 2 * S + 5);
    }
}

} // namespace reru
