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

void CObjects3DList::Clear()
{
    items_.Clear();
    ResetCounters();
}

void CObjects3DList::Assign(const CObjects3DList& other)
{
    if (this == &other)
        return;
    Clear();
    counters_ = other.counters_;
    for (int i = 0; i < other.Count(); ++i) {
        CObject3D* object = Add();
        if (!object)
            break;
        object->Assign(*other.Get(i));
    }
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
