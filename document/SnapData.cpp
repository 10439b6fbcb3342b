/*
 * Copies the geometry of one snap kind between a saved record and the shared snap state. Each
 * direction switches on the kind and touches only the fields that kind uses, so fields left in a
 * record from an earlier Store may be stale and count only if kind names them.
 */
#include "document/SnapData.h"

#include "document/MangaAlign.h"

namespace reru {

void CSnapData::Store(const CMangaAlign* align)
{
    if (!align)
        return;
    switch (align->snapKind) {
    case SnapParallel:
        kind = kParallel;
        angle = align->angle;
        break;
    case SnapRadial:
        kind = kRadial;
        // Radial and concentric share this field, so kind alone tells them apart.
        centre = align->centre;
        break;
    case SnapConcentric:
        kind = kConcentric;
        centre = align->centre;
        break;
    case SnapCurve:
        kind = kCurve;
        curve = align->curve;
        flag = align->curveClosed;
        break;
    case SnapVanishing:
        kind = kVanishing;
        points = align->vanishingClicks;
        count = align->vanishingCount;
        break;
    default:
        break;
    }
}

void CSnapData::Restore(CMangaAlign* align) const
{
    if (!align)
        return;
    // Done before the switch, so it holds for an unknown kind as well.
    align->editMode = 0;
    switch (kind) {
    case kParallel:
        align->snapKind = SnapParallel;
        align->angle = angle;
        break;
    case kRadial:
        align->snapKind = SnapRadial;
        align->centre = centre;
        break;
    case kConcentric:
        align->snapKind = SnapConcentric;
        align->centre = centre;
        break;
    case kCurve:
        align->snapKind = SnapCurve;
        align->curve = curve;
        align->curveBackup = curve;
        align->curveClosed = flag;
        break;
    case kVanishing:
        align->snapKind = SnapVanishing;
        align->vanishingClicks = points;
        // A stored count outside 0 .. 4 would let the guide code read past
        // the four points.
        align->vanishingCount = count < 0 ? 0 : (count > 4 ? 4 : count);
        break;
    default:
        break;
    }
}

} // namespace reru
