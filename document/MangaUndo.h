#pragma once

// The undo history of one document. Every undoable command records, before it
// changes the document, the state it is about to change through exactly one
// push; undo and redo replay the records. The history keeps at most 128 steps
// in two rings of records (undo and redo, slot i of both belonging to one
// step) and drops the oldest steps once the kept ones hold more than its
// memory cap. The cap grows with the machine (see LimitFor): the step of a
// filter on a whole 32-bit comic page holds some 200 MB, and a cap sized for
// a 32-bit process would keep only the newest of such steps.
//
// Counters: count steps are held, head is the slot the next push writes,
// undone is minus the number of steps undone, serial grows at every push,
// undo and redo, and unsaved tells how far the document is from its last
// save (0: the saved state).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/UndoData.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;
class CMangaLayer;
class CMangaSelect;
class CMangaVector;
class IMangaView;
class IRedrawTarget;

class CMangaUndo {
public:
    static constexpr int kSlots = 128;
    // The smallest memory cap, also where the machine's memory is unknown.
    static constexpr uint64_t kMinLimit = uint64_t(64) << 20;

    // Directions of Apply.
    static constexpr int32_t kUndo = 0;
    static constexpr int32_t kRedo = 1;

    // Refresh bits Apply returns.
    static constexpr uint32_t kRefreshLayerEntry = 0x0001;
    static constexpr uint32_t kRefreshNavigator = 0x0010;
    static constexpr uint32_t kRefreshNavigatorImage = 0x0020;
    static constexpr uint32_t kRefreshObjects = 0x0080;
    static constexpr uint32_t kRefreshDocument = 0x0100;
    static constexpr uint32_t kRefreshDocumentLayout = 0x0200;
    static constexpr uint32_t kRefreshLayers = 0x0800;
    static constexpr uint32_t kRefreshVectors = 0x8000;

    // A history capped by DefaultLimit().
    CMangaUndo();
    // A history with the given memory cap in bytes (tests, tools).
    explicit CMangaUndo(uint64_t limit);
    ~CMangaUndo();
    CMangaUndo(const CMangaUndo&) = delete;
    CMangaUndo& operator=(const CMangaUndo&) = delete;

    // --- Memory cap ----------------------------------------------------------------

    // The cap for a machine with the given physical memory: a quarter of it,
    // never below kMinLimit (a 4 GiB machine keeps 1 GiB, five steps of a
    // whole 32-bit comic page).
    static uint64_t LimitFor(uint64_t physicalBytes);
    // LimitFor this machine, worked out once per process.
    static uint64_t DefaultLimit();

    // --- Queries and housekeeping ------------------------------------------------

    // Frees every record; the counters but serial become 0.
    void Clear();
    bool CanUndo() const { return count_ != 0 && undone_ != -count_; }
    bool CanRedo() const { return undone_ != 0; }
    // The record undo or redo would apply; null when there is none.
    const TUndoData* NextUndo() const;
    const TUndoData* NextRedo() const;
    // Bytes held by all 256 records.
    uint64_t GetSize() const;
    int32_t GetSerial() const { return serial_; }
    // Not 0 while the document differs from its last save. Once the saved
    // state can no longer be reached (a push dropped it with the undone
    // steps, or the oldest steps were trimmed past it) it stays not 0 until
    // the next save.
    int32_t GetUnsaved() const;
    // The document was saved.
    void ResetUnsaved();
    int32_t GetHead() const { return head_; }
    int32_t GetCount() const { return count_; }
    int32_t GetUndone() const { return undone_; }
    int32_t GetMethod() const { return method_; }
    uint64_t GetLimit() const { return limit_; }
    // Ring slots, for the history window and tests.
    const TUndoData& UndoSlot(int i) const { return undoRing_[size_t(Slot(i))]; }
    const TUndoData& RedoSlot(int i) const { return redoRing_[size_t(Slot(i))]; }
    // True when the last Apply found a record it could not restore (memory
    // ran out while it was recorded); the history did not move then.
    bool ApplyFailed() const { return applyFailed_; }

    // --- Recording ------------------------------------------------------------------

    void PushDocument(const CMangaEngine& engine, const std::string& label);
    void PushResolution(int32_t oldDpi, int32_t newDpi, const std::string& label);
    void PushBackground(const CMangaEngine& engine, const std::string& label);
    // 0 right, 1 left, 2 by 180 degrees, 3 mirror, 4 upside down.
    void PushCanvasRotate(int32_t rotation, const std::string& label);
    // The plane packed over the rectangle (layer pixels); an empty rectangle
    // records nothing at all.
    void PushRect32(const CImageTile32& plane, const NRECT& rect, int32_t layerIndex, const std::string& label);
    void PushRect8(const CImageTile8& plane, const NRECT& rect, int32_t layerIndex, const std::string& label);
    void PushRect1(const CImageTile1& plane, const NRECT& rect, int32_t layerIndex, const std::string& label);
    // The same for an edit that changes no pixel outside the listed tiles of
    // the plane (x column, y row): only they are packed, and redo packs the
    // same ones. The rectangle is still what undo and redo refresh.
    void PushRect32(const CImageTile32& plane, const NRECT& rect, const std::vector<IPOINT>& tiles,
                    int32_t layerIndex, const std::string& label);
    void PushRect8(const CImageTile8& plane, const NRECT& rect, const std::vector<IPOINT>& tiles, int32_t layerIndex,
                   const std::string& label);
    void PushRect1(const CImageTile1& plane, const NRECT& rect, const std::vector<IPOINT>& tiles, int32_t layerIndex,
                   const std::string& label);
    void PushSelectRect(const CImageTile8& mask, const NRECT& rect, int32_t selectIndex, int32_t selectKind,
                        const std::string& label);
    void PushLayer(const CMangaLayer& layer, int32_t index, const std::string& label);
    void PushLayerPair(const CMangaLayer& layerA, const CMangaLayer& layerB, int32_t indexA, int32_t indexB,
                       const std::string& label);
    void PushLayerAndMask(const CMangaLayer& layer, int32_t index, const CMangaSelect& selection,
                          const std::string& label);
    void PushLayerRange(const CMangaEngine& engine, int32_t first, int32_t last, const std::string& label);
    // The layers first .. last as PushLayerRange keeps them and the whole mask of the selection,
    // for an edit of a folder's layers that moves the selection with their pixels.
    void PushLayerRangeAndMask(const CMangaEngine& engine, int32_t first, int32_t last, const CMangaSelect& selection,
                               const std::string& label);
    void PushLayerList(const CMangaEngine& engine, const std::vector<int32_t>& indices, const std::string& label);
    void PushLayerAdd(int32_t index, const std::string& label);
    void PushLayerDelete(const CMangaLayer& layer, int32_t index, const std::string& label);
    void PushLayerMove(const CMangaEngine& engine, int32_t newIndex, int32_t oldIndex, const std::string& label);
    void PushLayerOrder(const CMangaEngine& engine, const std::string& label);
    void PushMergeDown(const CMangaLayer& upper, int32_t upperIndex, const CMangaLayer& lower, int32_t lowerIndex,
                       const std::string& label);
    void PushLayerLink(const CMangaEngine& engine, const std::string& label);
    void PushLayerProp(int32_t index, const TMangaLayerProp& prop, const std::string& label);
    void PushLayerFlags(const CMangaEngine& engine, const std::vector<int32_t>& indices, const std::string& label);
    void PushLayerOffset(const CMangaLayer& layer, int32_t index, int32_t dx, int32_t dy, const std::string& label);
    // The layer's pixels inside the rectangle (layer coordinates) and the
    // whole mask of the selection.
    void PushMoveSelected(const CMangaLayer& layer, int32_t index, const CMangaSelect& selection, const NRECT& rect,
                          const std::string& label);
    void PushCopySelected(const CMangaLayer& layer, int32_t index, const NRECT& rect, const std::string& label);
    void PushLayersOffset(const std::vector<int32_t>& indices, int32_t dx, int32_t dy, const std::string& label);
    void PushVectorEdit(const CMangaVector& object, int32_t layerIndex, int32_t objectIndex, const std::string& label);
    void PushVectorAdd(int32_t layerIndex, int32_t objectIndex, const std::string& label);
    void PushVectorDelete(const CMangaVector& object, int32_t layerIndex, int32_t objectIndex,
                          const std::string& label);
    void PushVectorProp(const TMangaVectorProp& prop, int32_t layerIndex, int32_t objectIndex,
                        const std::string& label);
    void PushVectorOrder(int32_t layerIndex, int32_t newIndex, int32_t oldIndex, const std::string& label);
    // The visible and selected objects of the layer and the distance.
    void PushVectorMove(const CMangaLayer& layer, int32_t layerIndex, double dx, double dy, const std::string& label);
    void PushVectorRotate(const CMangaLayer& layer, int32_t layerIndex, double angle, double cx, double cy,
                          const std::string& label);
    // The layer's selected overlay item.
    void PushMaterialDelete(const CMangaLayer& layer, int32_t layerIndex, const std::string& label);
    void PushMaterialEdit(const CMangaLayer& layer, int32_t layerIndex, const std::string& label);
    void PushMaterialOrder(const CMangaLayer& layer, int32_t layerIndex, int32_t oldIndex, int32_t newIndex,
                           const std::string& label);

    // --- Undo and redo ----------------------------------------------------------------

    // One step of undo (0) or redo (1) on the document: the history moves,
    // the record is applied and the view redrawn. Returns the refresh bits;
    // outKind gets the record's kind, or -1 when nothing was applied.
    static uint32_t Apply(int32_t direction, IRedrawTarget* window, CMangaEngine* engine, IMangaView* view,
                          CMangaUndo* history, int32_t& outKind);
    // The ring steps of undo and redo. Back fills the step's redo record from
    // the present document before returning the undo record. Null when there
    // is nothing to undo or redo.
    TUndoData* Back(CMangaEngine* engine);
    TUndoData* Forward(CMangaEngine* engine);

private:
    static int Slot(int i) { return ((i % kSlots) + kSlots) % kSlots; }
    // Drops undone steps, frees the head slot and returns its undo record.
    TUndoData& Begin(int32_t kind, const std::string& label);
    void Commit();
    void Trim();
    // The saved state lies outside what undo and redo can reach.
    void CheckSavedReachable();
    // The redo record of a step, from the present document.
    void FillRedo(const TUndoData& undo, TUndoData& redo, CMangaEngine& engine) const;
    // Moves the history back where it was before Back or Forward.
    void UnstepBack();
    void UnstepForward();

    int32_t method_;
    uint64_t limit_;
    int32_t serial_ = 0;
    std::array<TUndoData, kSlots> undoRing_;
    std::array<TUndoData, kSlots> redoRing_;
    int32_t count_ = 0;
    int32_t head_ = 0;
    int32_t undone_ = 0;
    int32_t unsaved_ = 0;
    bool savedLost_ = false;
    bool applyFailed_ = false;
};

} // namespace reru
