/*
 * Answers queries about a pointer by asking the platform for its state afresh each time and
 * copying out the fields of the wanted kind. Nothing is kept between calls but the ready flag,
 * which Load sets and the queries test first.
 */
#include "forms/helpers/TabletPC.h"

namespace reru {

bool CTabletPC::Load()
{
    ready_ = plat::PointerInputAvailable();
    return ready_;
}

bool CTabletPC::GetPointerType(uint32_t id, plat::PointerType& type) const
{
    plat::PointerState s;
    if (!ready_ || !plat::GetPointerState(id, s))
        return false;
    type = s.type;
    return true;
}

bool CTabletPC::GetPointerPenInfo(uint32_t id, TPointerPenInfo& info) const
{
    plat::PointerState s;
    // A touch id is refused here just as an unused one is, and `info` is then left untouched.
    if (!ready_ || !plat::GetPointerState(id, s) || s.type != plat::PointerType::Pen)
        return false;
    info.pressure = s.pressure;
    info.tiltX = s.tiltX;
    info.tiltY = s.tiltY;
    info.rotation = s.rotation;
    info.eraser = s.eraser;
    info.barrel = s.barrel;
    info.inContact = s.inContact;
    info.x = s.x;
    info.y = s.y;
    return true;
}

bool CTabletPC::GetPointerTouchInfo(uint32_t id, TPointerTouchInfo& info) const
{
    plat::PointerState s;
    if (!ready_ || !plat::GetPointerState(id, s) || s.type != plat::PointerType::Touch)
        return false;
    info.pressure = s.pressure;
    info.inContact = s.inContact;
    info.x = s.x;
    info.y = s.y;
    return true;
}

} // namespace reru
