/*
 * Draws the size candidates as a grid of cells and works out which cell the pointer is on. Layout
 * turns the candidate count into rows and sizes both pictures, so it has to run before Draw, which
 * stops at those rows. Draw and HitTest share the cell size and scroll offset, which keeps the
 * highlight under the pointer.
 */
#include "panels/brush/BrushSizeView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "document/UiFlags.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "image/AACircle.h"
#include "image/CircleInfo.h"
#include "objects/text/TextRender.h"

namespace reru {

int CMangaBrushSizeView::CellWidth() const { return static_cast<int>(GetUIScale() * 40); }

// The scaled size is cut to whole pixels: at a scale of 1.25 a cell is 50 wide and 62 high, not
// 62.5.
int CMangaBrushSizeView::CellHeight() const { return static_cast<int>(GetUIScale() * 50); }

int CMangaBrushSizeView::ScrollOffset() const { return ScrollBarPosition(scrollBar_); }

void CMangaBrushSizeView::Layout(int count)
{
    if (columns_ <= 0)
        columns_ = 1;
    // Rounds up, so a part-filled last row counts: 12 candidates in 5 columns give (12 + 4) / 5 =
    // 3 rows. No candidates give 0 rows, and the picture is still kept 1 pixel high.
    rows_ = std::min((std::max(count, 0) + columns_ - 1) / columns_, kMaxRows);
    panel_.Resize(CellWidth() * columns_, std::max(1, CellHeight() * rows_));
    present_.Resize(panel_.Width(), panel_.Height());
}

std::wstring CMangaBrushSizeView::SizeLabel(double size)
{
    // Infinity and NaN have no whole part to convert to an integer below.
    if (!std::isfinite(size))
        return L"0";
    char buffer[64];
    std::to_chars_result r;
    if (size != std::trunc(size) && size < 100)
        r = std::to_chars(buffer, buffer + sizeof buffer, size, std::chars_format::fixed, 1);
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(std::trunc(size)));
    return std::wstring(buffer, r.ptr);
}

void CMangaBrushSizeView::Draw(const std::vector<double>& sizes)
{
    panel_.Fill(kPanelColour);
    const int w = CellWidth();
    const int h = CellHeight();
    const int scroll = ScrollOffset();
    // Caps the disc so that it leaves room for the label: in a cell 50 high the radius stops at
    // 14, so sizes above 28 look alike.
    const double maxRadius = std::trunc(h * 0.28);
    CTextRender text;
    text.SetHeight(kTextHeight);
    text.SetColor(kTextColour);
    int k = 0;
    const int count = static_cast<int>(sizes.size());
    for (int r = 0; r < rows_ && k < count; ++r) {
        for (int c = 0; c < columns_ && k < count; ++c, ++k) {
            const int x = w * c;
            const int y = h * r - scroll;
            panel_.BlendRect(x + 1, y + 1, w - 2, h - 2, 0xFFFFFFFFu, 255);
            if (k == chosen_)
                panel_.BlendRect(x + 1, y + 1, w - 2, h - 2, 0xFFC8E3F3u, strongHighlight_ ? 255 : 127);
            const double size = sizes[static_cast<size_t>(k)];
            TCircleInfo32 disc;
            disc.colour = kDiscColour;
            disc.opacity = 255;
            FillCircle32(panel_, x + w / 2, y + w / 2, std::min(size * 0.5, maxRadius), disc);
            const std::wstring label = SizeLabel(size);
            NRECT measured;
            text.DrawStringOnView(panel_, label.c_str(), 0, 0, measured, false);
            text.DrawStringOnView(panel_, label.c_str(), x + w / 2 - measured.width / 2,
                                  y + h - measured.height - 2, measured, true);
        }
    }
    present_.Blt(0, 0, panel_);
}

bool CMangaBrushSizeView::HitTest(int x, int y)
{
    const int before = chosen_;
    const int column = x / CellWidth();
    // The sign of x is tested as well because division rounds towards zero: -5 / 40 is column 0.
    if (x >= 0 && column < columns_ && y >= 0)
        chosen_ = column + ((y + ScrollOffset()) / CellHeight()) * columns_;
    else
        chosen_ = -1;
    return chosen_ != before;
}

} // namespace reru
