#pragma once
// One page of colour swatches as a grid of 14-pixel cells that wrap into rows, scrolled by the
// window's vertical scroll bar: the swatch under the mouse, the selected one, and a press that
// drags a swatch to another place in the page (unless the view is locked). Mouse operations
// return what the window should do with the colours.

#include <cstdint>
#include <vector>

#include "brush/PaletteFiles.h"
#include "image/ImageViewWin32.h"

class TScrollBar;

namespace reru {

class CMangaEngineCMS;

// What a mouse operation asks of the window: 0 nothing, 1 make entry `index` the foreground
// colour, 2 make entry `index2` the background colour.
struct TPaletteAction {
    int action = 0;
    int index = 0;
    int index2 = 0;
};

class CMangaPaletteView {
public:
    static int CellSize();

    CMangaPaletteView() = default;

    // Stores the scroll bar, the view's top in the window and the page shown; marks stay.
    void Init(TScrollBar* scrollBar, int top, std::vector<CMangaPalette>* entries);
    TPaletteAction Resize(int width, int height);
    // The scroll bar's range for the rows of the page as it is now.
    void UpdateScrollRange();
    // Draws the page into the view's picture, colour-managed when a colour management is given.
    void Draw(CMangaEngineCMS* cms);
    int HitTest(int x, int y) const;
    TPaletteAction MouseDown(int x, int y, int button);
    TPaletteAction MouseMove(int x, int y);
    TPaletteAction MouseUp();

    void ClearMarks();
    void Select(int index);
    void SetHover(int index);
    void SelectColor(uint32_t colour);
    void DeleteSelected();
    bool HasSelection() const;
    const CMangaPalette& SelectedEntry() const;
    int HoverIndex() const { return hoverIndex_; }
    int SelectedIndex() const { return selectedIndex_; }
    void SkipNextMouseDown() { skipNextDown_ = true; }
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int Top() const { return top_; }
    bool IsPressed() const { return pressed_; }
    std::vector<CMangaPalette>* Entries() const { return entries_; }
    CImageViewWin32& Image() { return image_; }

private:
    int Count() const { return entries_ ? static_cast<int>(entries_->size()) : 0; }
    int ScrollOffset() const;
    // The grid walk of Draw: each entry's cell position, and the rows and columns it found.
    std::vector<std::pair<int, int>> LayOut();
    void DrawCell(int x, int y, uint32_t colour);

    TScrollBar* scrollBar_ = nullptr;
    int top_ = 0;
    bool locked_ = false;
    std::vector<CMangaPalette>* entries_ = nullptr;
    CImageViewWin32 image_{1, 1};
    int lastButton_ = 1;
    int mouseX_ = 0;
    int mouseY_ = 0;
    bool pressed_ = false;
    int pressedIndex_ = -1;
    bool skipNextDown_ = false;
    int hoverIndex_ = -1;
    int selectedIndex_ = -1;
    int columns_ = 0;
    int rows_ = 0;
};

} // namespace reru
