/*
 * Keeps the objects of one 3D guide on top of a selectable array, which holds the objects, the
 * active index and the selection flags; only the counters are kept beside it. Every new object
 * enters through Add, so a full list shows up as a null that Insert, Duplicate and the makers of
 * solids pass on. Deleting, moving and copying change the array first and then put right the
 * active object, the selection or the default camera flag.
 */
#include "objects/scene3d/Objects3DList.h"

namespace reru {

CObjects3DList::CObjects3DList(const CObjects3DList& other) { Assign(other); }

CObjects3DList& CObjects3DList::operator=(const CObjects3DList& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

CObject3D* CObjects3DList::Add(int& index) { return items_.Add(index); }

CObject3D* CObjects3DList::Add()
{
    int index = 0;
    return Add(index);
}

CObject3D* CObjects3DList::Insert(int i, int& index)
{
    // Add reports the object's index at the end, and MoveItem carries it to i. MoveItem fails when
    // i is that end or outside the list; the object then stays last and index says so. With 3
    // objects, Insert(3, index) gives 3 and Insert(1, index) gives 1.
    int last = 0;
    CObject3D* object = Add(last);
    if (!object)
        return nullptr;
    index = MoveItem(i, last) ? i : last;
    return object;
}

CObject3D* CObjects3DList::Duplicate(int& index)
{
    // Read before Insert, which makes the new object active; afterwards ActiveItem would return
    // the copy itself.
    const CObject3D* source = ActiveItem();
    const int at = source ? ActiveIndex() + 1 : 0;
    CObject3D* copy = Insert(at, index);
    if (copy && source)
        copy->Assign(*source);
    return copy;
}

namespace {

// Call it after the mesh is generated: PutOnGround looks for the lowest corner of the faces and
// leaves an object without faces where it is.
CObject3D* Placed(CObject3D* object, uint32_t color)
{
    if (object) {
        object->SetColor(color);
        object->PutOnGround(0.0);
    }
    return object;
}

} // namespace

CObject3D* CObjects3DList::AddBox(uint32_t color)
{
    CObject3D* object = Add();
    if (object)
        object->SetBox(100, 100, 100);
    return Placed(object, color);
}

CObject3D* CObjects3DList::AddPlane(uint32_t color)
{
    CObject3D* object = Add();
    if (object)
        object->SetPlane(200, 200, 1, 1);
    return Placed(object, color);
}

CObject3D* CObjects3DList::AddRoof(uint32_t color)
{
    CObject3D* object = Add();
    if (object)
        object->SetRoof(100, 20, 30, 0.5);
    return Placed(object, color);
}

CObject3D* CObjects3DList::AddStairway(uint32_t color)
{
    CObject3D* object = Add();
    if (object)
        object->SetStairway(100, 20, 20, 5);
    return Placed(object, color);
}

bool CObjects3DList::Delete(int i) { return items_.Delete(i); }

bool CObjects3DList::DeleteActive()
{
    const CObject3D* active = ActiveItem();
    if (!active)
        return false;
    // Noted before the deletion, when the object can still be asked.
    const bool wasDefault = active->GetKind() == CObject3D::kCamera && active->GetCameraParams().defaultCamera;
    const bool done = items_.Delete(ActiveIndex());
    items_.ValidateSelection();
    if (done && wasDefault) {
        // Searching after the deletion means that i counts in the shortened list and the deleted
        // camera cannot be found again.
        for (int i = 0; i < Count(); ++i) {
            if (Get(i)->GetKind() == CObject3D::kCamera) {
                SetDefaultCamera(i);
                break;
            }
        }
    }
    return done;
}

bool CObjects3DList::MoveItem(int to, int from)
{
    if (!items_.Move(to, from))
        return false;
    // The flags travelled with their objects. The moved object is the one
    // the user acts on next, so it stays active; validation would hand the
    // active index to another selected object unless its flag is set too.
    // The other objects keep their flags.
    items_.SelectItem(to, true);
    return true;
}

void CObjects3DList::SelectOnly(int i)
{
    // Tested before anything is cleared, so a bad index leaves the present selection alone.
    if (i < 0 || i >= Count())
        return;
    items_.ClearSelection();
    items_.Flags().Set(i, true);
    items_.ValidateSelection();
}

int CObjects3DList::StageIndex() const
{
    for (int i = 0; i < Count(); ++i) {
        if (Get(i)->IsStage())
            return i;
    }
    return -1;
}

void CObjects3DList::SetDefaultCamera(int i)
{
    // An index that names no camera, such as -1 or that of a box, leaves no default camera.
    for (int k = 0; k < Count(); ++k) {
        CObject3D* object = Get(k);
        if (object->GetKind() == CObject3D::kCamera)
            object->GetCameraParams().defaultCamera = k == i;
    }
}

void CObjects3DList::Clear()
{
    items_.Clear();
    ResetCounters();
}

void CObjects3DList::Assign(const CObjects3DList& other)
{
    // Without this test, Clear would empty the source before it is copied.
    if (this == &other)
        return;
    Clear();
    // Must follow Clear, which zeroes the counters.
    counters_ = other.counters_;
    for (int i = 0; i < other.Count(); ++i) {
        CObject3D* object = Add();
        if (!object)
            break;
        object->Assign(*other.Get(i));
    }
    // Each Add made its own object active, so the other list's choice is restored last.
    SelectSingle(other.ActiveIndex());
}

int CObjects3DList::CountKind(int32_t kind) const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += Get(i)->GetKind() == kind ? 1 : 0;
    return n;
}

int CObjects3DList::DefaultCameraIndex() const
{
    for (int i = 0; i < Count(); ++i) {
        const CObject3D* object = Get(i);
        if (object->GetKind() == CObject3D::kCamera && object->GetCameraParams().defaultCamera)
            return i;
    }
    return -1;
}

void CObjects3DList::CheckCameraActive()
{
    const CObject3D* active = ActiveItem();
    if (active && active->GetKind() == CObject3D::kCamera)
        SelectSingle(0);
}

int32_t CObjects3DList::GetCounter(int i) const
{
    return i >= 0 && i < kCounterCount ? counters_[size_t(i)] : 0;
}

void CObjects3DList::SetCounter(int i, int32_t value)
{
    if (i >= 0 && i < kCounterCount)
        counters_[size_t(i)] = value;
}

} // namespace reru
