#pragma once
// The content of the object panel: for a vector layer the list of its objects (one 40-pixel row
// each, the last object at the top, with a visibility mark, thumbnail, type icon and label, name
// and colour), clicked to select, dragged to reorder and swept over to show or hide; for a raster
// layer its information page (binarisation, histograms, halftone and a preview of the layer).
//
// The view keeps only interaction state: every call gets the active document's view, or null,
// and reads the document anew. Mouse operations return a refresh mask in the bits of the main
// window's UpdateForms (0x10 and 0x20 the navigator, 0x80 the object panel's layout, 0x100 the
// document window, 0x800 the layer panel, 0x8000 a changed object selection).

#include <cstdint>
#include <string>
#include <vector>

#include "image/Image32.h"
#include "image/ImageViewWin32.h"

class TScrollBar;

namespace reru {

class CDither;
class CMangaLayer;
class CMangaUndo;
class CMangaVector;
class CMangaView;

// Where the view's picture is shown: the panel copies it into its list area at (x, y).
class IObjectListWindow {
public:
    virtual ~IObjectListWindow() = default;
    virtual void ShowObjectList(const CImageViewWin32& picture, int x, int y) = 0;
};

// The label of an object's row ("Rect (Round)", "Stroke [Width 3 px 12 Vertex]" ...) and its
// type icon slot (-1 for types without one).
std::wstring ObjectTypeLabel(const CMangaVector& object);
int ObjectTypeIcon(int32_t type);
// The name as the row shows it: " (AA)" after an anti-aliased object's name, except for images,
// comic guides and 3D guides.
std::wstring ObjectRowName(const CMangaVector& object);

// The titles of the information page's sections: "Binarization Setting", followed by the line
// count ("Binarization Setting (60L)") for the halftone screen; "Halftone / Circle (60L)",
// " / XLine (", " / YLine (" by halftone type, or "Halftone / None".
std::wstring BinarizationTitle(const CDither& dither);
std::wstring HalftoneTitle(const CMangaLayer& layer);

class CMangaViewObject {
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kMarkWidth = 20;
    static constexpr int kDragDistance = 20;
    static constexpr int kSectionHeight = 70;
    static constexpr int kIconCount = 11;
    static constexpr uint32_t kBackground = 0xFF808080u;
    // Pages: none drawn yet, raster layer information, object list.
    enum : int { kPageNone = -1, kPageInfo = 0, kPageObjects = 1 };

    CMangaViewObject();
    ~CMangaViewObject();
    CMangaViewObject(const CMangaViewObject&) = delete;
    CMangaViewObject& operator=(const CMangaViewObject&) = delete;

    // The panel's vertical scroll bar; its position is the scroll offset in pixels.
    void SetScrollBar(TScrollBar* bar) { scrollBar_ = bar; }
    TScrollBar* ScrollBar() const { return scrollBar_; }
    // Type icons 0 .. 10 (not owned); other slots are ignored.
    void SetIcon(int slot, const CImage32* image);
    int ScrollPos() const;

    // The picture sized to width x height, the scroll bar set for the current vector layer's
    // objects, then Draw.
    void Resize(IObjectListWindow* window, CMangaView* view, int width, int height);
    void Draw(IObjectListWindow* window, CMangaView* view);

    // Pointer input in the panel's list pixels. Each press takes its own position, so a press
    // that no move came before (a pen, a touch, the first click) hits the row under it.
    uint32_t MouseDown(IObjectListWindow* window, CMangaView* view, int x, int y);
    uint32_t MouseMove(IObjectListWindow* window, CMangaView* view, int x, int y);
    // A drag that ends on another row moves the object there as one undo step in `undo`.
    uint32_t MouseUp(IObjectListWindow* window, CMangaView* view, CMangaUndo* undo, int x, int y);
    // The object whose properties a double click opens, or -1 (in the mark column the click
    // toggles the mark once more).
    int DoubleClick(IObjectListWindow* window, CMangaView* view);

    // The object under the last pointer position, -1 outside the rows.
    int ItemAt(CMangaView* view) const;
    // Where a drag would put its object, -1 for nowhere.
    int DropIndex(CMangaView* view) const;

    int GetMode() const { return page_; }
    bool IsDragging() const { return dragging_ != 0; }
    int GetDragSource() const { return dragSource_; }
    int GetMouseX() const { return mouseX_; }
    int GetMouseY() const { return mouseY_; }
    int GetWidth() const { return surface_.Width(); }
    int GetHeight() const { return surface_.Height(); }
    const CImageViewWin32& Surface() const { return surface_; }
    // The hovered section of the information page by layer kind (-1 none).
    int HoverPart1() const { return hoverPart1_; }
    int HoverPart8() const { return hoverPart8_; }
    int HoverPart32() const { return hoverPart32_; }

private:
    void DrawObjectPage(CMangaView& view, CMangaLayer& layer);
    void DrawRow(CMangaView& view, CMangaLayer& layer, int e, int count);
    void DrawInfoPage(CMangaView& view, CMangaLayer& layer);
    void Present(IObjectListWindow* window);
    // The press handling of MouseDown once the press is recorded.
    uint32_t Press(IObjectListWindow* window, CMangaView* view, int x);

    int pressed_ = 0;
    int mouseX_ = -1, mouseY_ = -1;
    int pressX_ = 0, pressY_ = 0;
    int page_ = kPageNone;
    int dragging_ = 0;
    int dragSource_ = -1;
    bool skipPress_ = false;
    int hoverObject_ = -1;
    int hoverPart32_ = -1, hoverPart8_ = -1, hoverPart1_ = -1;
    bool sweeping_ = false;
    std::vector<bool> sweepStart_;
    std::vector<bool> sweepDone_;
    TScrollBar* scrollBar_ = nullptr;
    CImageViewWin32 surface_;
    CImageViewWin32 row_;
    CImage32 dragImage_;
    const CImage32* icons_[kIconCount] = {};
};

} // namespace reru
