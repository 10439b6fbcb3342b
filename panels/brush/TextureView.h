#pragma once
// The pattern list of the brush palette's pattern browser: the pattern entries of one folder drawn
// as 50-pixel tiles (normal), 25-pixel rows with names (list) or 25-pixel tiles (catalogue) into an
// off-screen picture, with hit testing, hover and selection, the range of the window's scroll bar
// and the preview strip (the selected pattern repeated). The entries belong to the window, which
// hands the view a pointer to its vector.
//
// Mouse results are (kind, index): 0 nothing, 1 the selection changed to the index, 2 the entry
// already selected was pressed again.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageViewWin32.h"

class TScrollBar;

namespace reru {

// One pattern: the source file and its two cache pictures as loaded, with their small forms.
struct CTextureInfo {
    static constexpr int kThumbnailSize = 50;
    static constexpr int kLoopWidth = 256;
    static constexpr int kLoopHeight = 128;
    static constexpr int kSmallSize = 25;
    // The part of the loop picture the small loop shows, at a quarter of its size.
    static constexpr int kSmallLoopSource = 100;

    CTextureInfo() = default;
    CTextureInfo(const CTextureInfo& other);
    CTextureInfo& operator=(const CTextureInfo& other);

    // The small thumbnail and small loop from the thumbnail and the loop picture.
    void MakeSmallImages();

    std::wstring Name;  // file name with extension
    std::wstring Path;  // full path of the source file
    CImage32 Thumbnail;
    CImage32 LoopImage;
    CImage32 SmallThumbnail;
    CImage32 SmallLoop;
    // The pictures were read (or made); an entry listed by its name only is read when the list
    // first draws it, and may be let go again once it has not been drawn for long.
    bool Loaded = false;
    // The list's drawing pass that last drew the entry.
    uint64_t Shown = 0;
};

// Repeat the source over the whole target from its top-left corner: pixel (x, y) takes source
// pixel (x mod width, y mod height), blended onto the target. 32-bit sources give their colour,
// 8-bit sources black at the byte's opacity, 1-bit sources opaque black where the bit is set.
void TileFill32(CImage32& target, const CImage32& source);
void TileFill8(CImage32& target, const CImage8& source);
void TileFill1(CImage32& target, const CImage1& source);

class CMangaTextureView {
public:
    using TResult = std::pair<int, int>;

    static constexpr int kTile = 50;
    static constexpr int kSmallTile = 25;
    static constexpr int kRow = 25;
    static constexpr int kTextHeight = 13;
    static constexpr int kTextX = 60;
    static constexpr int kTextY = 6;

    // At most this many entries hold their pictures, or as many as one drawing pass shows when
    // that is more: a folder of thousands of pictures holds no more than this many sets of them.
    static constexpr int kKeptEntries = 256;

    void Init(TScrollBar* scrollBar, int top, std::vector<CTextureInfo>* entries);
    // Reads an entry listed by its name only (the window's folder entry reader). With a reader
    // the list reads the entries it draws and the preview's, and past kKeptEntries lets the
    // pictures of the entries it drew longest ago go; without one it draws the entries as they are.
    void SetReader(std::function<void(CTextureInfo&)> reader) { reader_ = std::move(reader); }
    // Stores 0 (normal), 1 (list) or 2 (catalogue); other values keep the mode. Returns the argument.
    int SetMode(int mode);
    int GetMode() const { return mode_; }
    void SetTop(int top) { top_ = top; }
    int GetTop() const { return top_; }
    int GetSelected() const { return selected_; }
    int GetHover() const { return hover_; }
    // Clears the hover; selects the index when it names an entry, else nothing.
    void Select(int index);
    // -1 or a valid index; anything else leaves the hover alone.
    void SetHover(int index);

    TResult Resize(int listWidth, int listHeight, int previewWidth, int previewHeight);
    // Draws the list picture by the view mode (what the window shows at (0, top)).
    void Draw();
    // The same, then the list picture copied into the window's picture at (0, top) when given.
    void Draw(CImage32* window);
    void UpdateScrollBar();
    // The entry under a point of the window's client area, or -1.
    int HitTest(int x, int y) const;
    void UpdatePreview();

    TResult MouseDown(int x, int y, int button);
    TResult MouseMove(int x, int y);
    TResult MouseUp(int x, int y, int button);

    CImageViewWin32& ListImage() { return list_; }
    CImageViewWin32& PreviewImage() { return preview_; }
    CImageViewWin32& GetPreviewImage() { return preview_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int Count() const { return entries_ != nullptr ? static_cast<int>(entries_->size()) : 0; }

private:
    int ScrollPosition() const;
    // The entry, read first when it is listed by name only, marked as drawn in this pass.
    CTextureInfo& Entry(int index);
    // Lets go of the pictures of the entries not drawn for longest, past kKeptEntries.
    void ForgetOldEntries();
    // Normal and catalogue modes: tiles of `step` pixels wrapping when x + 2 * step reaches the width.
    void DrawTiles(int step);
    void DrawRows();

    TScrollBar* scrollBar_ = nullptr;
    int mode_ = 0;
    int top_ = 0;
    std::vector<CTextureInfo>* entries_ = nullptr;
    std::function<void(CTextureInfo&)> reader_;
    uint64_t pass_ = 0;
    CImageViewWin32 list_;
    CImageViewWin32 preview_;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int hover_ = -1;
    int selected_ = -1;
    int columns_ = 0;
    int rows_ = 1;
};

} // namespace reru
