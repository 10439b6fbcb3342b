/*
 * Prepares the guide buttons, resets guide points and mirrors the snapping curve. The flips write
 * both the curve and its backup, and BackupCentroid reads only the backup, so the pivot stays put
 * while an edit changes the curve.
 */
#include "document/MangaAlign.h"

#include <algorithm>

namespace reru {

CMangaAlign::CMangaAlign()
{
    for (TGuideButton& button : guideImages) {
        button.image.Resize(kButtonSize, kButtonSize);
        button.image.Fill(0xFFFFFFFFu);
    }
}

void CMangaAlign::ResetBrushBase()
{
    brushBase.Set(-1.0, -1.0);
    brushBase2.Set(-1.0, -1.0);
}

void CMangaAlign::ResetVanishing()
{
    vanishingCount = 0;
    vanishingPoint = IPOINT(0, 0);
}

namespace {

// Mirrors one coordinate of every point within the points' own range.
template <typename Member>
void FlipWithinBounds(std::vector<CVector2<double>>& points, Member member)
{
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
        [member](const CVector2<double>& a, const CVector2<double>& b) { return a.*member < b.*member; });
    // Taken before the loop, as lo and hi point into the vector being changed. Values 2, 5 and 10
    // give 12 and become 10, 7 and 2.
    const double sum = (*lo).*member + (*hi).*member;
    for (CVector2<double>& p : points)
        p.*member = sum - p.*member;
}

} // namespace

void CMangaAlign::FlipCurveVertical()
{
    if (curve.size() < 2)
        return;
    FlipWithinBounds(curve, &CVector2<double>::y);
    // Makes the flip the new starting state, so cancelling a later edit does not undo it.
    curveBackup = curve;
}

void CMangaAlign::FlipCurveHorizontal()
{
    if (curve.size() < 2)
        return;
    FlipWithinBounds(curve, &CVector2<double>::x);
    curveBackup = curve;
}

CVector2<double> CMangaAlign::BackupCentroid() const
{
    CVector2<double> sum(0.0, 0.0);
    if (curveBackup.empty())
        return sum;
    for (const CVector2<double>& p : curveBackup) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = double(curveBackup.size());
    return CVector2<double>(sum.x / n, sum.y / n);
}

} // namespace reru
