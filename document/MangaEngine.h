#pragma once

// One open document: the document core plus the layer stack (index 0 at the
// bottom, at most 1024 layers, the active entry being the current layer and
// always selected), up to 16 selection masks (the active one is the
// document's selection), the merged-picture caches, the five engine parts and
// the saved snap records.
//
// Every operation that changes the stack or the canvas ends with
// SetCurrentLayer (active index), which retakes the working copies of the
// current layer and selection and sizes the brush work images.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaCore.h"
#include "document/MangaEngineAnimation.h"
#include "document/MangaEngineCMS.h"
#include "document/MangaEngineMerged.h"
#include "document/MangaEngineOverlay.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/SnapData.h"
#include "foundation/Progress.h"
#include "image/ClassArray.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine : public CMangaCore {
public:
    static constexpr int kMaxLayers = 1024;
    static constexpr int kMaxSelects = 16;
    using LayerList = class_array_sel<CMangaLayer, kMaxLayers>;
    using SelectList = class_array<CMangaSelect, kMaxSelects>;

    CMangaEngine(CMangaAlign* align, CMangaSystem* system);
    ~CMangaEngine();

    // --- Canvas and new documents ---------------------------------------------

    // The one place the canvas size changes: clamped to 1 .. 32760, caches and
    // work images sized (and emptied), the reduced picture a quarter of the
    // size. Layers and selection masks are left as they are.
    void SetCanvasSize(int width, int height);
    // Canvas of that size, no layers, one empty selection mask.
    bool Reset(int width, int height);
    // Reset, then one layer of the kind, named "Layer1" in English, current.
    bool NewDocument(int width, int height, int kind);
    // A new document of the picture's size whose first layer holds the
    // picture: kind 2 from 32-bit, 1 from 8-bit, 0 from 1-bit pixels.
    bool NewFromTile32(const CImageTile32& image);
    bool NewFromTile8(const CImageTile8& image);
    bool NewFromTile1(const CImageTile1& image);
    // The same, moving the picture's tiles into the layer one at a time, so that a picture read
    // for opening is never held twice; `image` is left empty.
    bool NewTakingTiles(CImageTile32& image);
    bool NewTakingTiles(CImageTile8& image);
    bool NewTakingTiles(CImageTile1& image);
    bool NewFromImage32(const CImage32& image);
    bool NewFromImage8(const CImage8& image);
    bool NewFromImage1(const CImage1& image);

    // --- Layers and selections ---------------------------------------------------

    LayerList& GetLayers() { return layers_; }
    const LayerList& GetLayers() const { return layers_; }
    SelectList& GetSelects() { return selects_; }
    const SelectList& GetSelects() const { return selects_; }
    // Layer i; null outside the stack.
    CMangaLayer* GetLayer(int i) const { return layers_.Get(i); }
    CMangaLayer* GetCurrentLayer() const { return layers_.ActiveItem(); }
    // The first layer with the id; null for -1 or none.
    CMangaLayer* GetLayerById(int id) const;
    // The largest layer id (0 for none), and one more.
    int GetMaxId() const;
    int GetNextId() const { return int(uint32_t(GetMaxId()) + 1u); }
    // Some ancestor of layer i (not i itself) has the folder id.
    bool IsInside(int i, int folderId) const;
    // For a folder with members: its lowest member index and its own index.
    bool GetFolderRange(int i, int& first, int& last) const;

    // --- Layer tree (the folders exist only as parent ids) ------------------------

    // Object j of layer i; null for a missing layer or object.
    CMangaVector* GetObject(int i, int j) const;
    // Object j of a vector layer, bound to this document first; null for
    // other layers and outside the list.
    CMangaVector* GetVector(CMangaLayer* layer, int j);
    // The current layer's objects when it is a vector layer, else null.
    CMangaVectors* GetCurrentVectors() const;
    // A new empty object in a vector layer's list at the index (the end when
    // the index lies past it), bound to this document, the only selected and
    // the active object. Null for other kinds and for a full list.
    CMangaVector* InsertVector(CMangaLayer* layer, int index);
    // The index of the first layer with the id; -1 for none.
    int GetIndexById(int id) const;
    // The index of the folder holding layer i; -1 at top level or when the
    // parent is missing.
    int GetParentIndex(int i) const;
    // Layer i itself at top level, else its outermost ancestor; -1 when a
    // link on the way is broken.
    int GetTopLevelIndex(int i) const;
    // Number of ancestors that can be found.
    int GetDepth(int i) const;
    // GetDepth, and whether layer i is clipped or a mask; 0 and false for a
    // missing layer.
    int GetDepthAndClip(int i, bool& clipOrMask) const;
    // Ascending indices of the layers inside the folder at any depth.
    std::vector<int> GetMembers(int folderIndex) const;
    // For a clipped or mask layer: the first layer below it in the same
    // folder that is neither; -1 otherwise.
    int FindClipBase(int i) const;
    // Layer i is neither clipped nor a mask, and the next layer above it in
    // the same folder is clipped to it.
    bool IsClipBase(int i) const;
    // Ascending indices of the selected layers (by id) and of every layer
    // inside a selected folder.
    std::vector<int> GetSelectedWithMembers() const;
    // The union, in canvas coordinates, of the bounds of the current
    // folder's visible and unlocked 1-, 8- and 32-bit members: their content
    // (exact) or their tiles. Empty when the current layer is no folder.
    NRECT GetFolderBounds(bool exact) const;
    // The layer panel's rows: every layer whose folders are all open (a
    // broken link counting as top level), bottom first.
    void CollectPanelRows(std::vector<CMangaLayer*>& layers, std::vector<int>& indices) const;

    // Each walks from layer i up through its folders until a top-level
    // layer or a missing parent.
    bool IsVisibleWithParents(int i) const;
    bool IsLockedWithParents(int i) const;
    bool IsDraftWithParents(int i) const;
    bool IsInGroupWithParents(int i, int group) const;
    bool AreParentsOpen(int i) const;
    // Whether tools may change layer i: a vector layer or folder when it and
    // its folders are visible and unlocked; other layers when their folders
    // are (their own flags are the tools' business).
    bool IsEditable(int i) const;
    void OpenParents(int i);

    // Gives every layer whose id an earlier layer already has the next free
    // id; the layers inside the shared id move to top level.
    void FixDuplicateIds();
    // The current layer and layer i exist and neither is a folder outside
    // every link group.
    bool CanLink(int i) const;
    // Puts layer i into or out of the current layer's link group (a new
    // group when the current layer has none); groups left with one layer
    // are dissolved.
    void ToggleLink(int i);

    // --- Command availability (for the current layer) ------------------------------

    bool CanAddLayer() const;
    bool IsPlainOrEmptyFolder() const;
    bool CanDuplicate() const;
    bool CanDelete() const;
    // A 1-, 8- or 32-bit layer with content; for a folder, tiles in the
    // current folder's bounds.
    bool HasContent(const CMangaLayer* layer) const;
    bool CanTransformSelection() const;
    bool CanMakeSelection() const;
    bool CanFill() const;
    bool CanClear() const;
    bool CanRasterize() const;
    bool CanSetClipping(int i) const;
    bool CanSetMask(bool allowed) const;
    bool CanMoveOverlayUp() const;
    bool CanMoveOverlayDown() const;

    // --- Document-wide facts ---------------------------------------------------------

    // Appends the font of every text object not yet in the list. A text object without a face
    // (the text dialog had not written one yet when the document was saved) names no font.
    void CollectFontNames(std::vector<std::wstring>& names) const;
    void ClearCutMarks();
    int CountVisibleObjects() const;
    bool UsesHalftone() const;
    bool HasColouredMonoLayers() const;
    // Some 1-, 8- or 32-bit layer is offset or not of the canvas size.
    bool NeedsTrim() const;
    // 32 when some visible layer needs colour to be written, else 8.
    int RequiredDepth() const;
    int CountComicTemplates() const;
    // After a resolution change: the halftone screens are rebuilt.
    void UpdateAfterDpi();
    // Bytes held by the document's images.
    uint64_t MemorySize() const;

    // A new empty selection mask at the end, active and bound to this
    // document; null when 16 exist.
    CMangaSelect* AddSelect(int& index);

    // Makes layer i (clamped into the stack) current and the only one
    // selected, then retakes the working copies. A modified layer left behind
    // gets its histograms, and a vector layer its picture, brought up to date.
    void SetCurrentLayer(int index);
    void SetCurrentLayerById(int id);

    // --- Layer kind conversion and pixel operations (MangaEngineConvert.cpp) ------

    // Each marks the engine as resizing while it runs, reports progress per
    // row, and ends with a fresh working copy of the current layer and the
    // layer refreshed. The conversions leave only the new kind's plane filled.
    // A 1-bit pixel is set where the 8-bit value is 128 or more (or its
    // halftone screen says dot), or where the 32-bit colour over white is
    // darker than 128.
    void ConvertTo1bpp(CMangaLayer* layer, TProgressFunc progress);
    // keepDensity writes 255 minus the luminance of a 1-bit layer's colour
    // and makes the colour black.
    void ConvertTo8bpp(CMangaLayer* layer, bool keepDensity, TProgressFunc progress);
    // A text layer becomes its pixels on a canvas-sized plane; other kinds
    // without a plane only change the kind.
    void ConvertTo32bpp(CMangaLayer* layer, TProgressFunc progress);
    // The current 32-bit layer composited over white; tiles never painted
    // stay transparent.
    void MakeOpaque(TProgressFunc progress);
    // The current 32-bit layer's darkness becomes the alpha of the colour.
    void ExtractLineArt(uint32_t colour, TProgressFunc progress);
    // The current 8-bit layer's halftone screen written into its values (0
    // or 255), at the phase the screen is shown with; the screen is dropped.
    void FixHalftone(TProgressFunc progress);

    // --- Canvas geometry (MangaEngineCanvas.cpp) ------------------------------------

    // The whole document stretched to w x h: layers, selection masks and
    // guides.
    bool ResizeCanvas(int width, int height, TProgressFunc progress);
    // Top-left corner of a w x h canvas placed at anchor 0 .. 8 (reading
    // order) in the current one, in current canvas pixels.
    void AnchorOffset(int width, int height, int anchor, int& x, int& y) const;
    bool ChangeCanvasSize(int width, int height, int anchor, bool discard, TProgressFunc progress);
    // The rectangle (old canvas pixels) becomes the canvas; guides follow.
    bool CropCanvas(const NRECT& rect, bool discard, TProgressFunc progress);
    // 0 right, 1 left (quarter turns), 2 mirror, 3 upside down, 4 half turn.
    bool RotateCanvas(int kind, TProgressFunc progress);
    // Mirror a tiled image left to right, or top to bottom, in place; every
    // tile with content is rebuilt pixel by pixel, empty tiles stay empty.
    static void MirrorTiles(CImageTile32& image, TProgressFunc progress);
    static void MirrorTiles(CImageTile8& image, TProgressFunc progress);
    static void MirrorTiles(CImageTile1& image, TProgressFunc progress);
    static void FlipTiles(CImageTile32& image, TProgressFunc progress);
    static void FlipTiles(CImageTile8& image, TProgressFunc progress);
    static void FlipTiles(CImageTile1& image, TProgressFunc progress);
    // A rectangle of a plain image (clipped to it), or the whole image,
    // mirrored left to right or top to bottom.
    static void MirrorImage(CImage32& image, const NRECT& rect, TProgressFunc progress);
    static void MirrorImage(CImage32& image, TProgressFunc progress);
    static void FlipImage(CImage32& image, const NRECT& rect, TProgressFunc progress);
    static void FlipImage(CImage32& image, TProgressFunc progress);

    // --- Queries and merged caches (MangaEnginePicks.cpp, MangaEngineMergedRows.cpp)

    // The composite at a canvas point by a walk over the layers' own pixels,
    // flattened over white; outside the canvas the background as it is.
    // Allocates nothing.
    uint32_t PickColor(int x, int y) const;
    // The alpha-destination blend of the layer blend mode (1 .. 19); other
    // modes leave the colour unchanged.
    static void BlendByMode(int mode, uint32_t& colour, uint32_t source, uint8_t opacity);
    // The colour of the rendered canvas row at x: over white, as rendered, and
    // as rendered with 1- and 8-bit layers in black or white.
    uint32_t PickRendered(int x, int y, bool black, bool skipDraft);
    uint32_t PickRenderedRaw(int x, int y);
    uint32_t PickRenderedMono(int x, int y);
    // Indices of the layers with ink at the canvas point, topmost first; a
    // clipped layer counts only where its base has ink.
    bool HitTestLayers(int x, int y, bool skipDraft, std::vector<int>& list);
    // The merged picture by 128 x 128 tiles, each rendered on first use; 0
    // outside the canvas.
    uint32_t GetMergedPixel(int x, int y);
    // Tile (column, row) of that picture rendered into a 128 x 128 image of
    // the caller's, without the cache; false outside the canvas.
    bool RenderMergedTile(int column, int row, CImage32& tile);
    // Row y of the merged picture, rendered 64 rows at a time on first use,
    // optionally pushed toward grey outside the selection; null outside the
    // canvas or, with maskBySelection, without a selection mask. The spare row
    // when memory runs short.
    uint32_t* GetMergedRow(int y, bool maskBySelection);
    // A w x h thumbnail of the source rectangle by point picks.
    void RenderSampledThumbnail(const NRECT& source, int width, int height, CImage32& image) const;
    // Sizes the navigator picture and picks the reduction scale (1/32 ..
    // 1) whose reduced width first reaches the navigator's width.
    void SetNavigatorSize(int width, int height);

    // --- Flags ---------------------------------------------------------------------

    // Marks the document modified and stamps the current layer's change.
    void SetModified();
    void ClearLayerModifiedFlags();
    bool IsResizing() const { return resizing_; }
    void SetResizing(bool on) { resizing_ = on; }
    // The layer panel's list position for this document, given back when the document becomes
    // active again; kept only while the document is open.
    void SetLayerListScroll(int position) { layerListScroll_ = position; }
    int GetLayerListScroll() const { return layerListScroll_; }
    // One flag for all documents: a long edit is running.
    static bool IsBusy();
    static void SetBusy(bool on);
    // An edit asked for while the flag is set is refused: true then. When the user asked for it
    // through a long command's event pump, they are told why (plat::RefusedWhileOperationRuns);
    // the program's own calls under the flag are refused quietly.
    static bool RefusedWhileBusy();
    // The document a long command works on while it lets the windows handle events (null: not
    // known, and then every document counts as held). Only compared, never reached through.
    static void SetHeld(const CMangaEngine* engine);
    static const CMangaEngine* GetHeld();
    // A long command may be writing this document's pixels now: it is shown and navigated from
    // what was drawn before, never read. Other documents draw as usual meanwhile.
    bool IsHeld() const;

    // --- Working copies --------------------------------------------------------------

    void TakeLayerBackup();
    // Only the tiles under the rectangle, or the whole plane when the
    // rectangle is the plane.
    void TakeLayerBackupRect(int x, int y, int w, int h);
    void TakeSelectBackup();
    void TakeSelectBackupRect(int x, int y, int w, int h);
    // The rectangle copied back from the working copy (a cancelled stroke).
    void RestoreLayerRect(const NRECT& rect);
    void RestoreSelectRect(const NRECT& rect);
    void ResizeDensityToCanvas();
    void PrepareLayerWork(CMangaLayer* layer);

    // --- Structure and duplication ----------------------------------------------------

    // The other document's settings and canvas with as many empty layers and
    // selection masks as it has, for a snapshot to fill.
    void CopyStructure(const CMangaEngine& other);
    // A copy of the source layer inserted above index; null when the stack is
    // full.
    CMangaLayer* InsertLayerCopy(int index, const CMangaLayer& source);
    // Duplicates the current layer above it and makes the copy current
    // (index gets its place). A folder with members is duplicated whole,
    // with fresh ids, above itself; it stays current and null is returned.
    CMangaLayer* DuplicateLayer(int& index);

    // --- Adding, deleting, duplicating and merging layers --------------------------

    // A new layer of the kind above the current one, or, with useFolder,
    // inside the current layer when it is an open folder (as its topmost
    // member) or else beside the current layer in its folder. The layer gets
    // the next id, the kind's numbered name and becomes current; index gets
    // its place. Null, and no change, when the stack is full. Mask type of
    // AddLayer8: 0 plain, 1 mask, 2 stencil.
    CMangaLayer* AddLayer1(int& index, bool useFolder);
    CMangaLayer* AddLayer8(int& index, bool useFolder, int maskType);
    CMangaLayer* AddLayer32(int& index, bool useFolder);
    CMangaLayer* AddLayer64(int& index, bool useFolder);
    CMangaLayer* AddVectorLayer(int& index, bool useFolder);
    CMangaLayer* AddTextLayer(int& index, bool useFolder);
    // A pass-through folder; an open but empty current folder is not
    // entered.
    CMangaLayer* AddFolder(int& index, bool useFolder);
    // A filled 1-bit layer "BG" of the colour at the bottom; the current
    // layer stays current.
    CMangaLayer* AddBackgroundLayer(uint32_t colour);
    // Layer i, a folder with all its members; nothing outside the stack.
    void DeleteLayer(int i);
    // The selected layers with their members, unless that is every layer.
    void DeleteSelectedLayers();
    // Copies of the selected layers with their members above the topmost
    // of them, in their order, with fresh ids; folders keep their members.
    void DuplicateSelectedLayers();
    // The current layer can be merged into the one below it (CanMergeDown
    // (i): layer i into layer i - 1).
    bool CanMergeDown() const;
    bool CanMergeDown(int i) const;
    // Layer i drawn into layer i - 1 in its mode, opacity and clipping, then
    // deleted; nothing for a pair CanMergeDown (i) refuses.
    void MergeDown(int i);
    bool CanMergeFolder() const;
    // The current folder composited into one 32-bit layer in its place.
    void MergeFolder();
    // Puts a layer pointer at index i (the old one is not deleted); the
    // undo history puts layers back with it.
    void SetLayerAt(int i, CMangaLayer* layer);

    // --- Composition steps (the compositor's, and the view's for display) ---------

    // Every layer's folder buffer of the worker slot counts as not started.
    void ResetSlotFlags(int slot);
    // The layer whose clip image collects layer i's clipping group: walking
    // down from i among the layers of i's folder, the first that can carry
    // clipped layers (IsClippingBase). -1 for none: a clipping or mask layer
    // with nothing below it to clip to is not drawn.
    int FindClipBufferOwner(int i) const;
    // That layer's clip image and rectangle for the worker slot, and its
    // index; null when there is none.
    CImage32* GetClipBuffer(int i, int slot, NRECT** rect = nullptr, int* owner = nullptr) const;
    // Layer i can carry clipped layers and the next layer above it in its
    // folder is clipped or a mask: it opens a group.
    bool StartsClipGroup(int i) const;
    // For a clipping or mask layer that no later member of its group follows
    // (pass-through folders aside): the index of the group's base, whose
    // blend mode composites the group. -1 otherwise.
    int ClipGroupEnd(int i) const;
    // The folder whose buffer collects layer i: its nearest ancestor that is
    // not pass-through; -1 for the picture itself. Every pass-through folder
    // on the way multiplies opacity by its own (opacity x alpha / 255 at each
    // step) and a hidden one clears visible.
    int FindTargetFolder(int i, int& opacity, bool& visible) const;

    // --- Caches and parts ---------------------------------------------------------------

    // Empties the merged tile and row caches.
    void ClearMergedCache();
    const CImageTile32& GetMergedTiles() const { return mergedTiles_; }
    int GetRowCount() const { return rowCount_; }
    CMangaEngineAnimation* GetAnimation() const { return animation_.get(); }
    CMangaEngineMerged* GetMerged() const { return merged_.get(); }
    CMangaEngineRaster* GetRaster() const { return raster_.get(); }
    CMangaEngineOverlay* GetOverlayImages() const { return overlay_.get(); }
    CMangaEngineCMS* GetCMS() const { return cms_.get(); }
    std::vector<CSnapData>& GetSnaps() { return snaps_; }
    // This document among all the program made since it started: never 0, never given to
    // another document, also not to a later one at the same address.
    uint64_t GetDocumentId() const { return documentId_; }

private:
    uint64_t documentId_;
    // Deletes every layer and flag, every selection mask.
    void DeleteAllLayers() { layers_.Clear(); }
    void DeleteAllSelects() { selects_.Clear(); }
    // The first layer of a new document from a picture.
    CMangaLayer* NewWithFirstLayer(int width, int height, int kind);
    void FinishNewFromPicture(CMangaLayer* layer);
    CMangaLayer* DuplicateSingle(int& index);
    // The add operations' common steps; the name is the message's text and
    // id + 1.
    CMangaLayer* AddLayerOfKind(int& index, bool useFolder, int kind, int nameMessage);
    // A new vector layer's picture at the navigator's reduced scale.
    void ApplyPreviewScale(CMangaLayer& layer);
    // The transfer of MergeDown for a pair CanMergeDown allows.
    void MergeInto(CMangaLayer& upper, CMangaLayer& lower);
    void DuplicateFolder(int folderIndex, int first);

    bool resizing_ = false;
    int layerListScroll_ = 0;
    LayerList layers_;
    SelectList selects_;
    CImageTile32 mergedTiles_;
    std::vector<std::unique_ptr<uint32_t[]>> mergedRows_;
    int32_t rowCount_ = 0;
    std::unique_ptr<uint32_t[]> spareRow_;
    std::unique_ptr<CMangaEngineAnimation> animation_;
    std::unique_ptr<CMangaEngineMerged> merged_;
    std::unique_ptr<CMangaEngineRaster> raster_;
    std::unique_ptr<CMangaEngineOverlay> overlay_;
    std::unique_ptr<CMangaEngineCMS> cms_;
    std::vector<CSnapData> snaps_;
};

} // namespace reru
