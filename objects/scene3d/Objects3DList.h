#pragma once

// The 3D objects of one 3D perspective guide, at most 1024, in order, with an
// active object, a selection flag each and the counters the editor numbers
// new objects' names with. The guide's scene draws the list; the document
// files store it.

#include <array>
#include <cstdint>

#include "image/ClassArray.h"
#include "objects/scene3d/Object3D.h"

namespace reru {

class CObjects3DList {
public:
    static constexpr int kCapacity = 1024;
    // The counters: cameras, boxes, planes, roofs, stairways, and two that
    // nothing counts yet. Files store the first five.
    static constexpr int kCounterCount = 7;
    static constexpr int kStoredCounters = 5;

    CObjects3DList() = default;
    // Deep copies, through Assign.
    CObjects3DList(const CObjects3DList& other);
    CObjects3DList& operator=(const CObjects3DList& other);
    ~CObjects3DList() = default;

    int Count() const { return items_.Count(); }
    // Null outside 0 .. Count() - 1.
    CObject3D* Get(int i) const { return items_.Get(i); }
    // -1 and null when the list is empty.
    int ActiveIndex() const { return items_.ActiveIndex(); }
    CObject3D* ActiveItem() const { return items_.ActiveItem(); }
    void SetActive(int i) { items_.SetActive(i); }

    // Appends a new object (kind 0), which becomes active and the only one
    // selected; null, and nothing changes, when the list is full.
    CObject3D* Add(int& index);
    CObject3D* Add();
    // Add, then moved to i, where it is active; null when the list is full.
    CObject3D* Insert(int i, int& index);
    // A copy of the active object inserted after it, active; on an empty
    // list a new empty object at 0.
    CObject3D* Duplicate(int& index);
    // New solids of the editor's default sizes in the colour, on the ground.
    CObject3D* AddBox(uint32_t color);
    CObject3D* AddPlane(uint32_t color);
    CObject3D* AddRoof(uint32_t color);
    CObject3D* AddStairway(uint32_t color);

    // False for an index outside the list. The active index moves down when
    // it falls off the end.
    bool Delete(int i);
    // Deletes the active object; a deleted default camera hands its flag to
    // the first camera left.
    bool DeleteActive();
    // Moves the object at `from` to `to`, the others keeping their order;
    // the moved object becomes active. False when count <= 1, to = from or
    // either index is outside.
    bool MoveItem(int to, int from);

    // Every object and flag deleted, the counters zeroed.
    void Clear();
    void ResetCounters() { counters_.fill(0); }
    // Clear, the other's counters, a copy of each object in order, then the
    // other's active object active and alone selected.
    void Assign(const CObjects3DList& other);

    void SelectSingle(int i) { items_.SelectSingle(i); }
    // Clears every flag and sets flag i, then validates; nothing outside.
    void SelectOnly(int i);
    void ClearSelection() { items_.ClearSelection(); }
    void ValidateSelection() { items_.ValidateSelection(); }
    int SelectedCount() const { return items_.SelectedCount(); }
    bool IsSelected(int i) const { return items_.IsSelected(i); }

    int CountKind(int32_t kind) const;
    // The first stage plane; -1 when none.
    int StageIndex() const;
    // Every camera's default flag becomes (its index == i).
    void SetDefaultCamera(int i);
    // The first camera with the default flag; -1 when none.
    int DefaultCameraIndex() const;
    // A camera is never the object being edited once a list is loaded:
    // object 0 becomes active and alone selected instead.
    void CheckCameraActive();

    // Counter i (0 .. 6); 0 outside.
    int32_t GetCounter(int i) const;
    void SetCounter(int i, int32_t value);

private:
    class_array_sel<CObject3D, kCapacity> items_;
    std::array<int32_t, kCounterCount> counters_{};
};

} // namespace reru
