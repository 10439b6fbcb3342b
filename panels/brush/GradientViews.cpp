/*
 * Paints gradients into images and lets the user pick a stored one or drag its stops. One renderer
 * mixes two colours directly, the other looks colours up in a ramp table that Make has to fill
 * first; both share the clipping, mask and blending helpers. The tool preview, the list rows and
 * the editor's strip each start from a checkerboard, so transparent parts show through. The two
 * views keep their last picture: Draw renders and presents it, Present only copies it again. They
 * hold the selection and drag state, while the gradients stay with the caller.
 */
#include "panels/brush/GradientViews.h"

#include <algorithm>
#include <cmath>

#include "edit/GradientFill.h"
#include "filters/engine/GradMapMaker.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/ControlDrawing.h"
#include "image/AnglesAndDistances.h"
#include "image/BlendModes.h"
#include "image/PixelValues.h"
#include "input/state/MangaControl.h"

namespace reru {

namespace {

constexpr uint32_t kCheckerLight = 0xFFFFFFFFu;
constexpr uint32_t kCheckerDark = 0xFFD0D0D0u;
// Squares of 4 pixels: the checkerboard repeats every 8.
constexpr int kCheckerPeriod = 8;
constexpr uint32_t kMarkerFrame = 0xFF000000u;
constexpr uint32_t kMarkerFill = 0xFFFFFFFFu;

// The rectangle limited to the image; empty when they do not meet.
NRECT ClipToImage(const CImage32& image, const NRECT& rect)
{
    // Both edges are limited before the size is taken, so a part cut off at the left shortens the
    // width too: x -10 with width 30 becomes x 0 with width 20.
    const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, image.Width());
    const int bottom = std::min(rect.y + rect.height, image.Height());
    NRECT r;
    r.x = left;
    r.y = top;
    r.width = std::max(right - left, 0);
    r.height = std::max(bottom - top, 0);
    return r;
}

int MaskAt(const CImage8* mask, int x, int y)
{
    // Without a mask every pixel counts as fully selected.
    return mask == nullptr ? 255 : mask->GetPixel(x, y);
}

void Put(CImage32& target, int x, int y, uint32_t colour, int opacity, bool keepAlpha)
{
    if (keepAlpha)
        target.BlendPixelColor(x, y, colour, uint8_t(opacity));
    else
        target.BlendPixel(x, y, colour, uint8_t(opacity));
}

void FillSquare(CImage32& image, int x, int y, int size, uint32_t colour)
{
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            image.SetPixel(x + i, y + j, colour);
}

void Checker(CImage32& image)
{
    image.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
}

} // namespace

// --- Renderers ----------------------------------------------------------------------------------

bool DrawGradientColors(CImage32& target, const CImage8* mask, const NRECT& rect, int offsetX, int offsetY,
                        const TGradientLine& line, uint32_t foreground, uint32_t background, int kind,
                        TProgressFunc progress)
{
    TGradLine g;
    g.x0 = line.x0;
    g.y0 = line.y0;
    g.x1 = line.x1;
    g.y1 = line.y1;
    g.shape = line.type;
    g.wrap = line.wrap;
    CGradRamp ramp;
    // The ramp is set up before any pixel is touched, so a failure here or an unknown kind leaves
    // the target unchanged.
    if (!ramp.Setup(g))
        return false;
    if (kind < 0 || kind > 2)
        return false;
    // Clipping limits only which pixels are visited. Ramp positions still come from the target's
    // own coordinates, so painting part of an area gives the same colours as painting it whole.
    const NRECT r = ClipToImage(target, rect);
    // Lowest byte first, the order in which colour lies in memory on a little-endian machine when
    // it is read through the byte pointer below.
    const uint8_t back[4] = {uint8_t(background), uint8_t(background >> 8), uint8_t(background >> 16),
                             uint8_t(background >> 24)};
    for (int j = 0; j < r.height; ++j) {
        const int y = r.y + j;
        for (int x = r.x; x < r.x + r.width; ++x) {
            const int m = MaskAt(mask, x + offsetX, y + offsetY);
            if (m == 0)
                continue;
            const int n = ramp.At(x, y);
            uint32_t colour = foreground;
            int opacity = m;
            // Here n weighs the background, and the mask alone sets the opacity. In the other
            // kinds the colour stays the foreground and n moves into the opacity: with n 64 and m
            // 128, kind 1 gives 191 * 128 / 255 = 95 and kind 2 gives 64 * 128 / 255 = 32.
            if (kind == 0)
                BlendNormal(reinterpret_cast<uint8_t*>(&colour), back, uint8_t(n));
            else if (kind == 1)
                opacity = (255 - n) * m / 255;
            else
                opacity = n * m / 255;
            if (opacity == 0)
                continue;
            Put(target, x, y, colour, opacity, line.keepAlpha);
        }
        // A stop takes effect between rows, and the rows painted so far stay in the target. A
        // caller that needs the old picture back must have kept it.
        if (!ProgressStep(progress, j, r.height))
            return false;
    }
    return true;
}

bool DrawGradientMap(CImage32& target, const CImage8* mask, const NRECT& rect, int offsetX, int offsetY,
                     const TGradientLine& line, CGradMap<TBpp32>& ramp)
{
    TGradDrawInfo info;
    info.Set(line.x0, line.y0, line.x1, line.y1, line.type, line.wrap);
    info.keepAlpha = line.keepAlpha ? 1 : 0;
    TGradGeometry geometry;
    if (!geometry.Setup(info))
        return false;
    const uint32_t* table = ramp.GetTable();
    if (table == nullptr)
        return false;
    const NRECT r = ClipToImage(target, rect);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            // The mask is only a switch here: any value but 0 paints the pixel at opacity 255.
            if (MaskAt(mask, x + offsetX, y + offsetY) == 0)
                continue;
            Put(target, x, y, table[GradMapIndex(info, geometry, x, y)], 255, line.keepAlpha);
        }
    return true;
}

void DrawGradientPreview(CImage32& target, CMangaControl& control, const CGradMapMaker32* custom)
{
    // The checkerboard comes first, so each early return below still leaves a complete picture.
    Checker(target);
    const int w = target.Width(), h = target.Height();
    int kind = control.gradColor;
    int type = control.gradType;
    int wrap = control.gradWrap;
    if (kind == GradCustom) {
        if (custom == nullptr)
            return;
        // The stored gradient's own shape and repeat replace the tool's settings, both for the
        // line drawn here and in the tool state's ramp.
        type = custom->GetShape();
        wrap = custom->GetRepeat();
        control.gradMap.param1 = type;
        control.gradMap.param2 = wrap;
    }
    TGradientLine line;
    line.type = type;
    line.wrap = wrap;
    // Fractions are cut to whole pixels: 0.8 of a width of 101 gives 80.
    auto at = [](int size, double fraction) { return double(int(size * fraction)); };
    if (type == 0 && wrap == 0) {
        line.x0 = at(w, 0.0), line.y0 = at(h, 0.5), line.x1 = at(w, 1.0), line.y1 = at(h, 0.5);
    } else if (type == 0) {
        // A wrapped linear gradient spans only the middle of the preview, so the repeat or mirror
        // shows on both sides. The unwrapped one above runs from edge to edge, as nothing would
        // change beyond its ends.
        line.x0 = at(w, 0.2), line.y0 = at(h, 0.5), line.x1 = at(w, 0.8), line.y1 = at(h, 0.5);
    } else {
        line.x0 = at(w, 0.2), line.y0 = at(h, 0.2), line.x1 = at(w, 0.6), line.y1 = at(h, 0.8);
    }
    NRECT all;
    all.x = 0;
    all.y = 0;
    all.width = w;
    all.height = h;
    const uint32_t fore = control.GetForeColor(), back = control.GetBackColor();
    if (kind == GradCustom) {
        if (!custom->Make(control.gradMap, fore, back))
            return;
        DrawGradientMap(target, nullptr, all, 0, 0, line, control.gradMap);
    } else {
        // The result can be ignored: when nothing is drawn, the checkerboard remains.
        DrawGradientColors(target, nullptr, all, 0, 0, line, fore, back, kind);
    }
}

// --- The list -----------------------------------------------------------------------------------

void CMangaGradList::Setup(TScrollBar* scrollBar, std::vector<CGradMapMaker32>* gradients)
{
    // Both pointers are kept but not owned, so the scroll bar and the vector must outlive their
    // use here. Either may be null.
    scrollBar_ = scrollBar;
    gradients_ = gradients;
}

void CMangaGradList::Resize(int width, int height)
{
    image_.Resize(width, height);
    if (scrollBar_ == nullptr)
        return;
    // The scroll range follows the number of gradients only here, so call Resize again after
    // adding or removing some, even if the size is the same.
    const int count = gradients_ != nullptr ? int(gradients_->size()) : 0;
    ScrollBarSetRange(scrollBar_, count, kRowHeight, height);
    ScrollBarClampPosition(scrollBar_);
}

int CMangaGradList::ScrollPosition() const
{
    return scrollBar_ != nullptr ? ScrollBarPosition(scrollBar_) : 0;
}

void CMangaGradList::Draw(CImage32* window, const CMangaControl& control, int x, int y)
{
    image_.Fill(kBackground);
    const int width = image_.Width(), height = image_.Height();
    const int s = ScrollPosition();
    // A width of 0 would give the line below no length, so the rows are skipped.
    if (gradients_ != nullptr && width > 0) {
        CImage32 row(width, kRowHeight);
        TGradientLine line;
        // Only x1 is set; the rest stays 0, which makes a plain linear gradient from the left edge
        // to the right.
        line.x1 = width;
        NRECT all;
        all.x = 0;
        all.y = 0;
        all.width = width;
        all.height = kRowHeight;
        CGradMap<TBpp32> ramp;
        for (size_t i = 0; i < gradients_->size(); ++i) {
            const int top = kRowHeight * int(i) - s;
            // Rows wholly outside the picture are skipped, partly visible ones are drawn. With a
            // scroll position of 45 and a height of 100, row 0 ends at -15 and is skipped, row 1
            // starts at -15 and is drawn, and row 5 starts at 105 and is skipped.
            if (top + kRowHeight <= 0 || top >= height)
                continue;
            if (!(*gradients_)[i].Make(ramp, control.GetForeColor(), control.GetBackColor()))
                continue;
            // One row image serves all gradients, so it is reset each time; otherwise the previous
            // gradient would show through transparent colours.
            Checker(row);
            DrawGradientMap(row, nullptr, all, 0, 0, line, ramp);
            image_.Blt(0, top, row);
            // The extra pixel of height puts the bottom line on the next row's top line, so
            // neighbours share one line.
            DrawRect(image_, 0, top, width, kRowHeight + 1, kOutline, 255);
        }
    }
    const int top = kRowHeight * selected_ - s;
    // The selection is drawn after all rows, or the next row would cover its bottom line. Its
    // three frames are nested one pixel apart, with heights of 31, 29 and 27.
    DrawRect(image_, 0, top, width, kRowHeight + 1, UIColorAccent(), 255);
    DrawRect(image_, 1, top + 1, width - 2, kRowHeight - 1, UIColorAccent(), 255);
    DrawRect(image_, 2, top + 2, width - 4, kRowHeight - 3, 0xFFFFFFFFu, 255);
    Present(window, x, y);
}

void CMangaGradList::Present(CImage32* window, int x, int y) const
{
    if (window != nullptr)
        window->Blt(x, y, image_);
}

void CMangaGradList::MouseDown(int /*x*/, int y)
{
    // Adding the scroll position turns the window's y into a place in the whole list: y 20
    // scrolled by 45 is 65, which is row 2. Indexes past the last row are dropped by
    // SetSelectedIndex.
    const int index = (y + ScrollPosition()) / kRowHeight;
    // A point above the list gives a negative sum, which the division would round toward row 0.
    if (y + ScrollPosition() < 0)
        return;
    SetSelectedIndex(index);
}

void CMangaGradList::SetSelectedIndex(int index)
{
    if (gradients_ != nullptr && index >= 0 && index < int(gradients_->size()))
        selected_ = index;
}

CGradMapMaker32* CMangaGradList::Current() const
{
    // The index is checked again because the vector may have shrunk since the selection was made.
    // The pointer returned leads into the vector, so it must not be kept across insertions or
    // removals.
    if (gradients_ == nullptr || selected_ < 0 || selected_ >= int(gradients_->size()))
        return nullptr;
    return &(*gradients_)[size_t(selected_)];
}

// --- The stop editor ----------------------------------------------------------------------------

void CMangaGradEdit::Resize(int width, int height)
{
    // The strip keeps at least one pixel each way, so the gradient line in Draw has a length and
    // MouseMove has a width to divide by.
    strip_.Resize(std::max(width - kMargin, 1), std::max(height, 1));
    panel_.Resize(width, height);
}

void CMangaGradEdit::Draw(CImage32* window, const CMangaControl& control, const CGradMapMaker32& gradient,
                          uint32_t background, int x, int y)
{
    const int sw = strip_.Width();
    CGradMap<TBpp32> ramp;
    Checker(strip_);
    if (gradient.Make(ramp, control.GetForeColor(), control.GetBackColor())) {
        TGradientLine line;
        line.x1 = sw;
        NRECT all;
        all.x = 0;
        all.y = 0;
        all.width = sw;
        all.height = strip_.Height();
        DrawGradientMap(strip_, nullptr, all, 0, 0, line, ramp);
    }
    panel_.Fill(background);
    panel_.Blt(kStripX, 0, strip_);
    const int cy = panel_.Height() / 2;
    for (int i = 0; i < gradient.GetAnchorCount(); ++i) {
        const int px = int(sw * gradient.AnchorAt(i).pos);
        // The 9-pixel frame covers px + 6 to px + 14, so its centre is px + kStripX, the point
        // HitTest measures from. With a strip of 200 a stop at 0.5 has px 100 and its centre at
        // 110. The margin leaves room for the whole marker at positions 0 and 1.
        FillSquare(panel_, px + 6, cy - 4, 9, kMarkerFrame);
        FillSquare(panel_, px + 8, cy - 2, 5, i == selected_ ? UIColorAccent() : kMarkerFill);
    }
    Present(window, x, y);
}

void CMangaGradEdit::Present(CImage32* window, int x, int y) const
{
    if (window != nullptr)
        window->Blt(x, y, panel_);
}

bool CMangaGradEdit::HitTest(const CGradMapMaker32& gradient, int x, int y, int& index) const
{
    const int sw = strip_.Width();
    const int cy = panel_.Height() / 2;
    for (int i = 0; i < gradient.GetAnchorCount(); ++i) {
        const int px = int(sw * gradient.AnchorAt(i).pos);
        // The radius of 7 reaches a little past the marker, whose corners lie about 5.7 from the
        // centre. Where markers overlap, the lower index wins.
        if (Hypot(double(x - (px + kStripX)), double(y - cy)) <= kHitRadius) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

int CMangaGradEdit::MouseDown(const CGradMapMaker32& gradient, int x, int y)
{
    int index = -1;
    // A press that misses every marker keeps the current selection and starts no drag.
    if (!HitTest(gradient, x, y, index))
        return -1;
    selected_ = index;
    dragged_ = index;
    return index;
}

void CMangaGradEdit::MouseMove(CGradMapMaker32& gradient, int x)
{
    const int count = gradient.GetAnchorCount();
    // Covers moves without a drag as well as a gradient that lost stops during one; it also
    // ensures that count is at least 1 for the last line.
    if (dragged_ < 0 || dragged_ >= count)
        return;
    const int sw = std::max(strip_.Width(), 1);
    // This reverses the marker placement: with a strip of 200, x 60 gives (60 - 10) / 200 = 0.25.
    // Points outside the strip are held at 0 or 1.
    const double p = std::clamp(double(x - kStripX) / sw, 0.0, 1.0);
    const bool blockedBefore = dragged_ > 0 && p <= gradient.AnchorAt(dragged_ - 1).pos;
    const bool blockedAfter = dragged_ + 1 < count && p >= gradient.AnchorAt(dragged_ + 1).pos;
    // A blocked move is dropped whole, not shortened: between neighbours at 0.2 and 0.5, a p of
    // exactly 0.5 leaves the stop where it was. This keeps the positions in strictly rising order.
    if (!blockedBefore && !blockedAfter)
        gradient.AnchorAt(dragged_).pos = p;
    // The ends are put back after every move, so dragging the first or last stop selects it but
    // does not shift it.
    gradient.AnchorAt(0).pos = 0.0;
    gradient.AnchorAt(count - 1).pos = 1.0;
}

} // namespace reru
