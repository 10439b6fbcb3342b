#pragma once

// The put-down of floating content, one layer at a time: what a move or a transform of lifted
// pixels leaves in each layer they were lifted off (the current layer, or every member of a
// lifted folder that takes part). The commands run it on the layers themselves; the preview
// runs it on stand-ins of the same layers (CMangaViewFloating::PreparePreview), so the picture
// shown while the content floats is the one the put-down leaves, whatever masks, clipping and
// screens the layers go through on their way to the page.

#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;
class CMangaLayer;
class CMangaViewFloating;

// Layer index j of a lifted folder goes along with the lift: a raster layer shown and unlocked
// with every folder around it. Locked ones stay where they are, hidden ones are not seen.
bool TakesPartInLift(const CMangaEngine& engine, int j);

// Erases the lifted area of a raster layer: its selected part (the canvas mask placed at
// (mx, my) in layer coordinates; colour loses alpha, 8 bits lose value by the mask's degree,
// bits are cleared from 128 on), or the rectangle r (layer coordinates) without a selection.
// Other kinds: nothing.
void EraseLiftedArea(CMangaLayer& layer, const CImageTile8* mask, int mx, int my, const NRECT& r);

// A rectangle of a plane into a fresh image of its size.
void CopyPlaneRect(CImageTile32& out, const CImageTile32& plane, const NRECT& r);
void CopyPlaneRect(CImageTile8& out, const CImageTile8& plane, const NRECT& r);
void CopyPlaneRect(CImageTile1& out, const CImageTile1& plane, const NRECT& r);
// Lifted pixels keep only what the canvas mask, placed at (x, y) in their coordinates,
// selects: colour loses alpha, 8 bits lose value, bits clear below 128.
void KeepSelected(CImageTile32& pixels, int x, int y, const CImageTile8& mask);
void KeepSelected(CImageTile8& pixels, int x, int y, const CImageTile8& mask);
void KeepSelected(CImageTile1& pixels, int x, int y, const CImageTile8& mask);

// The selection as the layers of a lift divide by it: a layer's pixels go along by the
// selection's degree and the rest stays. Within a lifted folder, a mask layer that hides its
// group where it covers is not divided where the selection is partial: its pixels there both
// stay and go along, so the part of the colour below that stays and the part that goes each
// keep the mask over them, and no colour it hid shows. Elsewhere the two ways are the same.
class CSelectionSplit {
public:
    // mask: the selection, null without one; folder: a folder is lifted.
    CSelectionSplit(const CImageTile8* mask, bool folder);
    CSelectionSplit(const CSelectionSplit&) = delete;
    CSelectionSplit& operator=(const CSelectionSplit&) = delete;

    // The selection the layer's pixels go along by, and the one they leave their place by;
    // null without a selection.
    const CImageTile8* Lifts(const CMangaLayer& layer) const;
    const CImageTile8* Leaves(const CMangaLayer& layer) const;

private:
    bool Whole(const CMangaLayer& layer) const;

    const CImageTile8* mask_ = nullptr;
    // Some pixel of the selection lies between 0 and 255, in a folder's lift.
    bool partial_ = false;
    // 255 wherever the selection is not 0, and wherever it is 255.
    CImageTile8 touched_;
    CImageTile8 full_;
};

// How floating content ends.
struct TFloatingDrop {
    bool transform = false;
    // A move by whole pixels; cut: the pixels leave their place (else a copy of them goes).
    int dx = 0;
    int dy = 0;
    bool cut = true;
    // A transform's resampling: 0 nearest, 1 bilinear, 2 bicubic (bits always nearest).
    int filter = 0;
};

// The floating state's pending move as it is put down, floor(d + 0.5) on each axis, the
// smaller axis dropped under lock.
TFloatingDrop MoveDropOf(const CMangaViewFloating& floating, bool lock);
TFloatingDrop TransformDropOf(int filter);

// The drop changes the layers: a changed transform, or a move of a pixel or more.
bool DropChanges(const CMangaViewFloating& floating, const TFloatingDrop& drop);

// The part of the layer's plane (layer pixels) the drop writes: the lifted rectangle and where
// its pixels land. Empty for kinds without pixels of their own.
NRECT DropReach(const CMangaLayer& layer, const CMangaViewFloating& floating, const TFloatingDrop& drop);

// The part of a layer a drop takes along, with the reduced levels a transform may read it from.
struct TLiftedPart {
    TLiftedPart() = default;
    TLiftedPart(const TLiftedPart&) = delete;
    TLiftedPart& operator=(const TLiftedPart&) = delete;

    CImageTile32 pixels32;
    CImageTile8 pixels8;
    CImageTile1 pixels1;
    CMangaMipmap32 levels32;
    CMangaMipmap8 levels8;
    bool levelsBuilt = false;
};

// The drop on one 1-, 8- or 32-bit layer whose plane holds its pixels as they were before the
// lift, at least over DropReach: LiftFromLayer, then PutLiftedDown. The levels and screens of
// the layer are the caller's to refresh. Other kinds: nothing.
void DropOnLayer(CMangaLayer& layer, const CMangaViewFloating& floating, const CSelectionSplit& split,
                 const TFloatingDrop& drop);
// Its two halves. The part the split lifts is taken out of the lifted rectangle and the part
// it leaves is erased (not for a copy), which touches the lifted rectangle only; then the taken
// part is drawn back over the layer moved, or resampled through the free transform, the
// perspective quad or the mesh. The preview takes a part out once and puts it down again for
// every change of the move or the transform.
void LiftFromLayer(CMangaLayer& layer, const CMangaViewFloating& floating, const CSelectionSplit& split,
                   const TFloatingDrop& drop, TLiftedPart& part);
void PutLiftedDown(CMangaLayer& layer, const CMangaViewFloating& floating, TLiftedPart& part,
                   const TFloatingDrop& drop);

} // namespace reru
