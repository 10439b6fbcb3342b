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

    // A new empty selection mask at the end, active and bound to this
    // document; null when 16 exist.
    CMangaSelect* AddSelect(int& index);

    // Makes layer i (clamped into the stack) current and the only one
    // selected, then retakes the working copies. A modified layer left behind
    // gets its histograms, and a vector layer its picture, brought up to date.
    void SetCurrentLayer(int index);
    void SetCurrentLayerById(int id);

    // --- Flags ---------------------------------------------------------------------

    // Marks the document modified and stamps the current layer's change.
    void SetModified();
    void ClearLayerModifiedFlags();
    bool IsResizing() const { return resizing_; }
    void SetResizing(bool on) { resizing_ = on; }
    // One flag for all documents: a long edit is running.
    static bool IsBusy();
    static void SetBusy(bool on);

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

private:
    // Deletes every layer and flag, every selection mask.
    void DeleteAllLayers() { layers_.Clear(); }
    void DeleteAllSelects() { selects_.Clear(); }
    // The first layer of a new document from a picture.
    CMangaLayer* NewWithFirstLayer(int width, int height, int kind);
    void FinishNewFromPicture(CMangaLayer* layer);
    CMangaLayer* DuplicateSingle(int& index);
    void DuplicateFolder(int folderIndex, int first);

    bool resizing_ = false;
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
