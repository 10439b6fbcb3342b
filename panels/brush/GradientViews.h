#pragma once
// The pictures that show gradients: the scrolling list of stored gradients (one preview strip per
// 30-pixel row), the single strip with draggable stop markers, the gradient tool's options preview
// and the two renderers behind them. The gradient map dialog owns the gradients and both views and
// forwards its paint, resize and mouse events to them; the views only draw, hit-test and move stops.
//
// Positions of the two-colour renderer come from the gradient tool's own ramp-position code, so the
// preview of every type matches what the tool paints (type 2 paints as linear there, and so here).

#include <cstdint>
#include <vector>

#include "foundation/Progress.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageViewWin32.h"
#include "image/Rect.h"
#include "image/GradMap.h"

class TScrollBar;

namespace reru {

class CGradMapMaker32;
class CMangaControl;

// The line of a gradient in the target image's pixel coordinates.
struct TGradientLine {
    double x0 = 0, y0 = 0;
    double x1 = 0, y1 = 0;
    int type = 0;  // 0 linear, 1 circle, 2 the second circle kind
    int wrap = 0;  // 0 clamp, 1 repeat, 2 mirror
    bool keepAlpha = false; // colours blended into each pixel keeping its alpha
};

// Colour kinds 0 (foreground to background), 1 (foreground to transparent) and 2 (transparent to
// foreground) over every pixel of the rectangle, row by row. The mask, when given, is read at the
// pixel plus the offset and scales the opacity (0 skips the pixel). The progress function gets
// (row, rows) after each row; false stops. False for a line of no length, an unknown kind or a stop.
bool DrawGradientColors(CImage32& target, const CImage8* mask, const NRECT& rect, int offsetX, int offsetY,
                        const TGradientLine& line, uint32_t foreground, uint32_t background, int kind,
                        TProgressFunc progress = nullptr);
// The ramp's colour at the engine's gradient position of every pixel, at full opacity. False for a
// line of no length or a ramp without a table.
bool DrawGradientMap(CImage32& target, const CImage8* mask, const NRECT& rect, int offsetX, int offsetY,
                     const TGradientLine& line, CGradMap<TBpp32>& ramp);

// The gradient tool's preview: a checkerboard of 4-pixel squares and the gradient of the tool state
// over it. With the custom kind the custom gradient (null: none, the checkerboard only) gives the
// type and wrap and rebuilds the tool state's ramp, which keeps the type in param1 and the wrap in
// param2.
void DrawGradientPreview(CImage32& target, CMangaControl& control, const CGradMapMaker32* custom);

class CMangaGradList {
public:
    static constexpr int kRowHeight = 30;
    static constexpr uint32_t kBackground = 0xFF808080u;
    static constexpr uint32_t kOutline = 0xFF404040u;

    void Setup(TScrollBar* scrollBar, std::vector<CGradMapMaker32>* gradients);
    void Resize(int width, int height);
    // Renders the visible rows with the tool state's colours and presents at (x, y).
    void Draw(CImage32* window, const CMangaControl& control, int x, int y);
    void Present(CImage32* window, int x, int y) const;
    // Selects the row under the point; below the last row (or above the first) nothing changes.
    void MouseDown(int x, int y);

    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index);
    // The selected gradient; null when there is none.
    CGradMapMaker32* Current() const;
    const CImageViewWin32& Image() const { return image_; }

private:
    int ScrollPosition() const;

    TScrollBar* scrollBar_ = nullptr;
    std::vector<CGradMapMaker32>* gradients_ = nullptr;
    CImageViewWin32 image_;
    int selected_ = 0;
};

class CMangaGradEdit {
public:
    // The strip is this much narrower than the panel; stops sit 10 pixels in from its left.
    static constexpr int kMargin = 20;
    static constexpr int kStripX = 10;
    static constexpr double kHitRadius = 7.0;

    void Resize(int width, int height);
    void Draw(CImage32* window, const CMangaControl& control, const CGradMapMaker32& gradient, uint32_t background,
              int x, int y);
    void Present(CImage32* window, int x, int y) const;
    // True and the index of the first stop whose marker centre lies within 7 pixels of the point.
    bool HitTest(const CGradMapMaker32& gradient, int x, int y, int& index) const;
    // The stop under the point becomes selected and dragged; its index or -1.
    int MouseDown(const CGradMapMaker32& gradient, int x, int y);
    // Moves the dragged stop, never onto or past a neighbour; the end stops stay at 0 and 1.
    void MouseMove(CGradMapMaker32& gradient, int x);
    void MouseUp() { dragged_ = -1; }

    int SelectedStop() const { return selected_; }
    void SetSelectedStop(int index) { selected_ = index; }
    int DraggedStop() const { return dragged_; }
    int StripWidth() const { return strip_.Width(); }
    const CImageViewWin32& Image() const { return panel_; }

private:
    CImageViewWin32 panel_;
    CImage32 strip_;
    int selected_ = 0;
    int dragged_ = -1;
};

} // namespace reru
