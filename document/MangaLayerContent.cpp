/*
 * Answers what a layer holds and which commands may act on it, renders text into tiles, copies
 * pixels out to a flat image, and edits the list of vector objects. Most methods branch on kind_,
 * which decides whether a tile plane or vectors_ is consulted. Objects are found by index but
 * removed by pointer, and each change of selection or list ends in ValidateSelection(). Tile
 * centres and copied areas are in plane coordinates, without the layer's offset.
 */
#include "document/MangaLayer.h"

#include <vector>

#include "document/MangaEngine.h"
#include "image/DrawMode.h"
#include "image/SpanKernels32.h"
#include "image/WindowBlt.h"

namespace reru {

namespace {

// Object types the shape commands (outline, smoothing) act on.
bool IsShapeType(int32_t type)
{
    return type == TMangaVectorProp::kPolygon || type == TMangaVectorProp::kFrame ||
           type == TMangaVectorProp::kStroke || type == TMangaVectorProp::kLine;
}

} // namespace

namespace {

// Scans row by row, so the topmost row wins and then its leftmost tile. Tiles are 128 pixels
// square: column 2, row 1 gives (320, 192). If no tile has an image, x and y keep the caller's
// values, which is why FirstTileCentre() zeroes them first.
template <class TTiles>
bool FirstTileOf(const TTiles& tiles, int& x, int& y)
{
    for (int row = 0; row < tiles.TileCountY(); ++row)
        for (int col = 0; col < tiles.TileCountX(); ++col)
            if (tiles.HasTileImage(col, row)) {
                x = col * 128 + 64;
                y = row * 128 + 64;
                return true;
            }
    return false;
}

} // namespace

void CMangaLayer::FirstTileCentre(int& x, int& y) const
{
    x = 0;
    y = 0;
    switch (kind_) {
    case k32bpp:
        FirstTileOf(tiles32_, x, y);
        break;
    case k8bpp:
        FirstTileOf(tiles8_, x, y);
        break;
    case k1bpp:
        FirstTileOf(tiles1_, x, y);
        break;
    default:
        break;
    }
}

bool CMangaLayer::HasContent() const
{
    switch (kind_) {
    case k1bpp:
        return tiles1_.HasContent();
    case k8bpp:
        return tiles8_.HasContent();
    case k32bpp:
        return tiles32_.HasContent();
    case k64bpp:
        return tiles64_.HasContent();
    default:
        return false;
    }
}

// Pixel layers need content, while text and folder layers qualify even when empty. A vector layer
// needs at least one object that is selected, visible and not a comic template. 64-bit layers are
// refused even when HasContent() is true for them.
bool CMangaLayer::CanTransform() const
{
    if (prop_.locked)
        return false;
    switch (kind_) {
    case k1bpp:
    case k8bpp:
    case k32bpp:
        return HasContent();
    case kText:
    case kFolder:
        return true;
    case kVector:
        for (int i = 0; i < vectors_.Count(); ++i) {
            const CMangaVector* object = vectors_.Get(i);
            if (vectors_.IsSelected(i) && object->IsVisible() &&
                object->GetType() != TMangaVectorProp::kComicTemplate)
                return true;
        }
        return false;
    default:
        return false;
    }
}

// Visibility is not tested here, unlike in CanTransform(): a hidden stroke that is selected still
// counts.
bool CMangaLayer::HasSelectedShapes() const
{
    if (prop_.locked || kind_ != kVector)
        return false;
    for (int i = 0; i < vectors_.Count(); ++i)
        if (vectors_.IsSelected(i) && IsShapeType(vectors_.Get(i)->GetType()))
            return true;
    return false;
}

int CMangaLayer::GetDrawMode(int blendMode) { return GetDrawModeAlpha(blendMode); }

int CMangaLayer::GetClipDrawMode(int blendMode) { return GetDrawModeOpaque(blendMode); }

void CMangaLayer::RenderText()
{
    if (kind_ != kText)
        return;
    CImage32 picture;
    textBalloon_.Render(picture, engine_ ? engine_->GetDpi() : CMangaCore::kDefaultDpi);
    tiles32_.CopyFromImage(picture);
    // The mip levels are rebuilt from the new tiles before the thumbnails are refreshed.
    mip32_.Attach(&tiles32_);
    mip32_.UpdateAll();
    ResizeThumbnails();
    UpdateThumbnails();
}

// With tight set the image covers just the content bounds, otherwise the whole plane. Kinds other
// than 1, 8 and 32 bit return false, as does an empty area, and in both cases the image is left
// untouched.
bool CMangaLayer::CopyContentToImage(CImage32& image, bool tight) const
{
    NRECT area;
    switch (kind_) {
    case k32bpp:
        area = tight ? tiles32_.ContentBounds() : NRECT(0, 0, tiles32_.Width(), tiles32_.Height());
        break;
    case k8bpp:
        area = tight ? tiles8_.ContentBounds() : NRECT(0, 0, tiles8_.Width(), tiles8_.Height());
        break;
    case k1bpp:
        area = tight ? tiles1_.ContentBounds() : NRECT(0, 0, tiles1_.Width(), tiles1_.Height());
        break;
    default:
        return false;
    }
    if (area.width <= 0 || area.height <= 0)
        return false;
    if (!image.Resize(area.width, area.height))
        return false;
    image.Fill(0);
    TDrawMode mode;
    mode.mode = 39;
    mode.color = 0xFF000000u;
    switch (kind_) {
    case k32bpp:
        BltTile32ToWin32Rect(mode, image, 0, 0, tiles32_, area.x, area.y, area.width, area.height);
        break;
    case k8bpp:
        BltTileMask8ToWin32Rect(mode, image, 0, 0, tiles8_, area.x, area.y, area.width, area.height);
        break;
    default: {
        // The buffer holds a full plane line because the pixels are then read from position
        // area.x, not from 0. A row that ReadLine() declines stays at the zero fill.
        std::vector<uint8_t> row(size_t(tiles1_.LineBytes()));
        for (int j = 0; j < area.height; ++j)
            if (tiles1_.ReadLine(row.data(), area.x, area.y + j, area.width))
                BltLine1To32(mode, row.data(), area.x, image.PixelAtUnchecked(0, j), 0, area.width);
        break;
    }
    }
    return true;
}

// --- Vector objects --------------------------------------------------------------

bool CMangaLayer::HasVisibleObjects() const
{
    for (int i = 0; i < vectors_.Count(); ++i)
        if (vectors_.Get(i)->IsVisible())
            return true;
    return false;
}

// With several objects selected the new one goes just above the highest: indices 1 and 4 give 5.
// With none or one selected, the active index decides.
int CMangaLayer::VectorInsertIndex() const
{
    if (kind_ != kVector)
        return 0;
    if (vectors_.SelectedCount() < 2)
        return vectors_.ActiveIndex() + 1;
    for (int i = vectors_.Count() - 1; i >= 0; --i)
        if (vectors_.IsSelected(i))
            return i + 1;
    return 0;
}

// Returns false when the selected types differ. With nothing selected it returns true and leaves
// type as it was, so the caller has to set type beforehand.
bool CMangaLayer::SelectedObjectsType(int32_t& type) const
{
    if (kind_ != kVector)
        return false;
    bool found = false;
    int32_t common = 0;
    for (int i = 0; i < vectors_.Count(); ++i) {
        if (!vectors_.IsSelected(i))
            continue;
        const int32_t t = vectors_.Get(i)->GetType();
        if (found && t != common)
            return false;
        found = true;
        common = t;
    }
    if (found)
        type = common;
    return true;
}

void CMangaLayer::SelectObjects(const std::vector<int>& indices)
{
    if (kind_ != kVector)
        return;
    vectors_.ClearSelection();
    for (int i : indices)
        vectors_.Flags().Set(i, true);
    vectors_.ValidateSelection();
}

// Looks up each pointer afresh because a deletion shifts the indices behind it. Pointers that are
// not in the list are passed over.
void CMangaLayer::RemoveObjects(const std::vector<CMangaVector*>& objects)
{
    if (kind_ != kVector)
        return;
    for (const CMangaVector* object : objects) {
        for (int i = 0; i < vectors_.Count(); ++i) {
            if (vectors_.Get(i) == object) {
                vectors_.Delete(i);
                break;
            }
        }
    }
    vectors_.ValidateSelection();
}

void CMangaLayer::DeleteSelectedObjects()
{
    // The pointers are collected first, so that no deletion happens while the selection is being
    // read by index.
    std::vector<CMangaVector*> selected;
    for (int i = 0; i < vectors_.Count(); ++i)
        if (vectors_.IsSelected(i))
            selected.push_back(vectors_.Get(i));
    RemoveObjects(selected);
}

} // namespace reru
