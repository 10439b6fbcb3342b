#pragma once
// The list area of the layer panel: one row per shown layer of the active document (the layers
// whose folders are all open, the top of the stack first), with the pointer mapped to rows and
// row parts, and clicks and drags turned into changes of the document's layer list: current
// layer, multi-selection, visibility, link pins, folders opened and closed, and the order of the
// layers by drag and drop (also into and out of folders).
//
// The view keeps only interaction state. Every operation is handed the active document's view,
// or null when no document is open, and rebuilds the rows from it, so switching documents needs
// nothing but a redraw. Mouse operations return a refresh mask in the bits of the main window's
// UpdateForms, and fill a hit record with what the panel itself carries out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/Image32.h"
#include "image/ImageViewWin32.h"

class TScrollBar;

namespace reru {

class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaView;
class CTextRender;

// What a press or release asks the panel to do.
struct TLayerViewHit {
    // 2 link toggle between the current layer and `layer`, 3 gear of `layer` (on release),
    // 4 range selection to `layer`, 5 flip the selection flag of `layer`, 6 the pixels of
    // `pixelLayer` become the selection, 7 they are added to it.
    int part = -1;
    int layer = -1;
    int pixelLayer = -1;
    void Reset()
    {
        part = -1;
        layer = -1;
        pixelLayer = -1;
    }
};

// Where the list's picture is shown: the panel copies it into its window at (x, y) of its client
// area.
class ILayerListWindow {
public:
    virtual ~ILayerListWindow() = default;
    virtual void ShowList(const CImageViewWin32& list, int x, int y) = 0;
};

class CMangaViewLayer {
public:
    // Geometry of a row, in pixels.
    static constexpr int RowHeight = 40;
    static constexpr int kFolderIndent = 20;
    static constexpr int kClipIndent = 10;
    static constexpr int kEyeWidth = 20;
    static constexpr int kLinkRight = 36;       // the link column is x 20 .. 35
    static constexpr int kThumbCentreX = 58;
    static constexpr int kFolderIconWidth = 41;  // folder rows: x 36 .. 76 toggles the folder
    static constexpr int kTextGap = 14;          // text x = 36 + thumbnail size + 14

    // Row parts of PartUnderPointer.
    enum : int { kPartNone = -1, kPartEye = 0, kPartLink = 1, kPartFolder = 2, kPartBody = 3, kPartIndent = 4 };
    // Kind icons, in the order the panel hands them over.
    enum : int { kIconColour, kIconGrey, kIconMono, kIconVector, kIconMask, kIconMaskInverse, kIconText };

    CMangaViewLayer();
    ~CMangaViewLayer();
    CMangaViewLayer(const CMangaViewLayer&) = delete;
    CMangaViewLayer& operator=(const CMangaViewLayer&) = delete;

    // The panel's vertical scroll bar (its position is the scroll offset) and the y of the list
    // area in the panel window.
    void SetScrollBar(TScrollBar* bar, int top);
    TScrollBar* ScrollBar() const { return scrollBar_; }
    int Top() const { return top_; }
    // The scroll offset in pixels: the bar's position, 0 without a bar.
    int Scroll() const;

    // Pictures. Kind and link icons and the gear are not copied (the panel keeps them); the
    // draft, lock, clip and folder icons are copied.
    void SetKindIcon(int i, const CImage32* image);
    void SetLinkIcon(int i, const CImage32* image);
    void SetGearIcon(const CImage32* image);
    void SetDraftIcon(const CImage32& image);
    void SetLockIcon(const CImage32& image);
    void SetClipIcon(const CImage32& image);
    void SetFolderIcon(int i, const CImage32& image);

    void SetDetailView(bool on) { detailView_ = on; }
    bool IsDetailView() const { return detailView_; }

    // The list image sized to the list area and the scroll bar set for the rows.
    void Resize(ILayerListWindow* window, CMangaView* view, int width, int height);
    // Renders the list and shows it in the window at (0, top).
    void Draw(ILayerListWindow* window, CMangaView* view);

    // Pointer input in list coordinates; button 1 left, 2 right, 4 middle.
    uint32_t MouseDown(ILayerListWindow* window, CMangaView* view, int x, int y, int button, TLayerViewHit& hit);
    uint32_t MouseMove(CMangaView* view, int x, int y);
    uint32_t MouseUp(ILayerListWindow* window, CMangaView* view, CMangaUndo* undo, int x, int y, int button,
                     TLayerViewHit& hit);
    // The layer whose properties a double click opens, or -1.
    int DoubleClick(ILayerListWindow* window, CMangaView* view);
    void KeyDown(CMangaView* view);
    void KeyUp();

    // Display position (0 = the bottom-most shown layer) under the last pointer position; -1
    // outside the rows.
    int PositionUnderPointer(CMangaView* view) const;
    // The layer index shown at a display position: the layer count past the last one, 0 for a
    // negative position or without a view.
    int LayerIndexAt(CMangaView* view, int position) const;
    int PartUnderPointer(CMangaView* view) const;
    // The display position holding a layer: -1 for an empty sequence or a negative index, the
    // length of the sequence when it is not shown.
    static int FindDisplayPosition(const std::vector<int>& indices, int layerIndex);
    // The drop position of the pointer during a drag (the gap named by the display position of
    // the row above it), -1 for none; intoFolder tells a drop into the folder at that position.
    int DropPosition(CMangaView* view, bool* intoFolder = nullptr) const;
    // Whether dropping the press layer at a target index moves layers; refused tells the drops
    // that must show nothing and do nothing.
    bool CanDrop(CMangaView* view, int target, int source, bool* refused = nullptr) const;

    bool IsPressed() const { return pressed_; }
    int GetPressedLayer() const { return pressLayer_; }
    bool IsDropTarget() const { return dropValid_; }
    int HoverPosition() const { return hoverPosition_; }
    int CtrlHoverPosition() const { return ctrlHoverPosition_; }
    int Width() const { return list_.Width(); }
    int Height() const { return list_.Height(); }
    const CImageViewWin32& ListImage() const { return list_; }

    // The two lines of a row's text, as Draw writes them (kind and blend words from the engine
    // message table, memory from the layer).
    std::wstring FirstLineText(const CMangaEngine& engine, int index) const;
    static std::wstring SecondLineText(const CMangaLayer& layer);
    // The memory figure ending the second line of a raster layer: " 300 kB", " 12.3 MB".
    static std::wstring MemoryText(uint64_t kilobytes);

private:
    struct TRows {
        std::vector<CMangaLayer*> layers;
        std::vector<int> indices;
        int Count() const { return int(indices.size()); }
    };
    static CMangaEngine* EngineOf(CMangaView* view);
    void CollectRows(CMangaView* view, TRows& rows) const;
    // 20 per enclosing folder, 10 more for a clipping or mask layer.
    static int IndentOf(const CMangaEngine& engine, int index);
    int PositionAt(int y, int count) const;
    void UpdateCtrlHover(CMangaView* view);
    void DrawRow(CMangaEngine& engine, const TRows& rows, int r, int y, int hoverState, int dropState,
                 CTextRender& text);
    void DrawThumbnail(CMangaLayer& layer);
    void DrawTexts(CMangaEngine& engine, CMangaLayer& layer, int index, bool selected, CTextRender& text);
    void DrawDropIndicator(int count, int position, int dropState);

    TScrollBar* scrollBar_ = nullptr;
    int top_ = 0;
    bool detailView_ = true;
    CImageViewWin32 list_;
    CImageViewWin32 row_;
    int pointerX_ = 0;
    int pointerY_ = 0;
    int pressX_ = 0;
    int pressY_ = 0;
    bool pressed_ = false;
    bool dragCandidate_ = false;
    int pressLayer_ = -1;
    bool suppressNextPress_ = false;
    int deferredCurrent_ = -1;
    int hoverPosition_ = -1;
    bool dropValid_ = false;
    int ctrlHoverPosition_ = -1;
    bool visibilityDrag_ = false;
    std::vector<bool> visibleAtPress_;
    std::vector<bool> touched_;
    const CImage32* kindIcons_[7] = {};
    const CImage32* linkIcons_[2] = {};
    const CImage32* gearIcon_ = nullptr;
    std::unique_ptr<CImage32> draftIcon_;
    std::unique_ptr<CImage32> lockIcon_;
    std::unique_ptr<CImage32> clipIcon_;
    std::unique_ptr<CImage32> folderIcons_[2];
};

} // namespace reru
