#pragma once
// The list of a 3D scene's objects inside the 3D object editor: one 40-pixel row per object, the
// last object at the top, with a visibility mark, a label with the object's kind and size, its
// name and its colour. A click selects the current object (a camera's also becomes the scene's
// viewpoint), a click in the mark column shows or hides the object (never a camera), and rows
// are dragged to reorder the list. No undo step is recorded: the editor's own OK and Cancel
// decide what stays.
//
// The view holds no scene data of its own; the editor binds the list and the scene it edits.

#include <cstdint>
#include <string>

#include "image/Image32.h"
#include "image/ImageViewWin32.h"

class TScrollBar;

namespace reru {

class CObject3D;
class CObjects3DList;
class CScene3D;

// Where the list's picture is shown: the editor copies it into its client area at (x, y).
class IList3DWindow {
public:
    virtual ~IList3DWindow() = default;
    virtual void ShowList3D(const CImageViewWin32& picture, int x, int y) = 0;
};

// The row label of an object ("Box [10.00 x 20.00 x 30.00 cm]", "*Camera [45.00 deg]" for the
// default camera ...); empty for kinds without one.
std::wstring Object3DLabel(const CObject3D& object);

class CMangaViewList3D {
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kMarkWidth = 20;
    static constexpr int kDragDistance = 20;
    static constexpr uint32_t kBackground = 0xFF808080u;

    CMangaViewList3D();
    ~CMangaViewList3D();
    CMangaViewList3D(const CMangaViewList3D&) = delete;
    CMangaViewList3D& operator=(const CMangaViewList3D&) = delete;

    // The editor's vertical scroll bar (its position is the scroll offset) and the view's top.
    void SetScrollBar(TScrollBar* bar, int top);
    void SetList(CObjects3DList* objects, CScene3D* scene);
    void SetLeft(int left) { left_ = left; }
    int Left() const { return left_; }
    int Top() const { return top_; }

    // The picture sized; with a list, the scroll bar set for its rows and kept in range.
    void Resize(int width, int height);
    void Draw(IList3DWindow* window);

    // Coordinates in the editor's client area; buttons 1 left, 2 right, 4 middle. A press takes
    // its own position, so a press that no move came before hits the row under it.
    void MouseDown(IList3DWindow* window, int x, int y, int buttons);
    void MouseMove(IList3DWindow* window, int x, int y);
    void MouseUp(IList3DWindow* window);
    // The object to open, or -1 (in the mark column the press is repeated).
    int DoubleClick(IList3DWindow* window);
    // The same for an editor that draws the list itself afterwards.
    void MouseDown(int x, int y, int buttons) { MouseDown(nullptr, x, y, buttons); }
    void MouseMove(int x, int y) { MouseMove(nullptr, x, y); }
    void MouseUp() { MouseUp(nullptr); }
    int DoubleClick() { return DoubleClick(nullptr); }

    int ItemAt() const;
    int DropIndex() const;

    int ScrollPos() const;
    bool IsDragging() const { return dragging_ != 0; }
    int GetDragSource() const { return dragSource_; }
    const CImageViewWin32& Surface() const { return surface_; }

private:
    void Press(int buttons);
    void DrawRow(int e, int count, int markState);

    TScrollBar* scrollBar_ = nullptr;
    CObjects3DList* objects_ = nullptr;
    CScene3D* scene_ = nullptr;
    int top_ = 0;
    int left_ = 0;
    CImageViewWin32 surface_;
    CImageViewWin32 row_;
    CImage32 dragImage_;
    int pressed_ = 0;
    int mouseX_ = -1, mouseY_ = -1;
    int pressX_ = 0, pressY_ = 0;
    int dragging_ = 0;
    int dragSource_ = -1;
    bool skipPress_ = false;
    int hoverObject_ = -1;
};

} // namespace reru
