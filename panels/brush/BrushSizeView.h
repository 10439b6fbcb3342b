#pragma once
// The size candidates as a grid of cells, each with a disc of its size and its number, the cell
// under the pointer highlighted. The size pop-up shows it while the button is held on the brush
// control's preview.

#include <cstdint>
#include <string>
#include <vector>

#include "image/ImageViewWin32.h"

class TScrollBar;

namespace reru {

class CMangaBrushSizeView {
public:
    static constexpr int kMaxRows = 20;
    static constexpr uint32_t kPanelColour = 0xFFF0F0F0;
    static constexpr uint32_t kDiscColour = 0xFF202020;
    static constexpr uint32_t kTextColour = 0xFF404040;
    static constexpr int kTextHeight = 10;

    CMangaBrushSizeView() = default;

    void SetScrollBar(TScrollBar* bar) { scrollBar_ = bar; }
    void SetColumns(int columns) { columns_ = columns; }
    void SetStrongHighlight(bool on) { strongHighlight_ = on; }
    // Rows for n candidates (at most kMaxRows) and the pictures sized to the grid.
    void Layout(int count);
    // Draws the candidates into the panel picture and copies it into the present picture.
    void Draw(const std::vector<double>& sizes);
    // The candidate under a client point becomes the chosen one (-1 off the grid); true when it
    // changed. An index at or past the number of candidates is an empty cell.
    bool HitTest(int x, int y);

    int Chosen() const { return chosen_; }
    void SetChosen(int index) { chosen_ = index; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int CellWidth() const;
    int CellHeight() const;
    bool StrongHighlight() const { return strongHighlight_; }
    CImageViewWin32& Panel() { return panel_; }
    CImageViewWin32& Present() { return present_; }

    // The number a cell shows: one decimal for a fraction below 100, else the whole part.
    static std::wstring SizeLabel(double size);

private:
    int ScrollOffset() const;

    TScrollBar* scrollBar_ = nullptr;
    int columns_ = 5;
    int rows_ = 0;
    CImageViewWin32 panel_{1, 1};
    CImageViewWin32 present_{1, 1};
    int chosen_ = -1;
    bool strongHighlight_ = false;
};

} // namespace reru
