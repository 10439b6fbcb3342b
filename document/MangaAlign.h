#pragma once

// The snapping and ruler settings that every document shares: how points are
// rounded to the grid or a ruler, which guide brush strokes snap to and the
// geometry of each guide, and the state of the on-canvas guide editing. The
// application keeps one for the whole process; each document engine points
// at it. UI thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "image/Image32.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

// Point rounding (gridMode).
enum TGridMode : int32_t {
    GridModeNone = 0,
    GridModeGrid = 1,
    GridModeRulerCm = 2,
    GridModeRulerMm = 3,
};

// Guides a brush stroke snaps to (snapKind).
enum TSnapKind : int32_t {
    SnapNone = 0,
    SnapParallel = 1,
    SnapAxis = 2,
    SnapVanishing = 3,
    SnapRadial = 4,
    SnapConcentric = 5,
    SnapCurve = 6,
    SnapPerspective3D = 7,
};

// What the 3D perspective snap found for the current stroke.
struct TSnapPick3D {
    int32_t found = -1; // 0 found, -1 none
    int32_t layer = -1;
    int32_t object = -1;
    int32_t vanishingPoint = -1;
    int32_t angle = -1;
};

// One button of the curve guide's panel: its picture and where it was drawn.
struct TGuideButton {
    CImage32 image;
    NRECT rect;
};

class CMangaAlign {
public:
    // The curve panel's buttons.
    enum : int { kButtonSnapOff = 0, kButtonFlipVertical = 1, kButtonFlipHorizontal = 2, kButtonRotate = 3 };
    static constexpr int kButtonCount = 4;
    static constexpr int kButtonSize = 20;

    CMangaAlign();
    CMangaAlign(const CMangaAlign&) = delete;
    CMangaAlign& operator=(const CMangaAlign&) = delete;

    int32_t gridMode = GridModeNone;
    int32_t snapKind = SnapNone;
    // Radial and concentric snapping, canvas pixels.
    IPOINT centre{10, 10};
    // Concentric snapping; the mouse part sets it at each press.
    int32_t radius = 10;
    // The four clicked points: the first two and the last two each make a line.
    std::array<CVector2<double>, 4> vanishingClicks{};
    int32_t vanishingCount = 0;
    // Where the two lines meet, truncated; set by the guide drawing.
    IPOINT vanishingPoint{0, 0};
    // Axis snapping: 0 horizontal (y kept), 1 vertical (x kept).
    int32_t axis = 0;
    // Parallel snapping: 0 along the angle, 1 across it.
    int32_t perpendicular = 0;
    // Parallel snapping direction, radians.
    double angle = 0.78539816339744830962;
    // Where the parallel-guide edit started; the angle follows the pointer about it.
    IPOINT editOrigin{0, 0};
    std::vector<CVector2<double>> curve;
    // The curve before the edit under way; Escape goes back to it.
    std::vector<CVector2<double>> curveBackup;
    // The curve as drawn, in view pixels; rebuilt with every guide drawing.
    std::vector<CVector2<double>> curveScreen;
    NRECT curveButtons;
    // Guide editing by pointer.
    uint8_t moveCurve = 0;
    uint8_t movePoint = 0;
    int32_t movePointIndex = -1;
    // The pointer's canvas position at the last move.
    CVector2<double> pointer{0.0, 0.0};
    // The pointer is within 100 view pixels of the drawn curve.
    uint8_t curveNear = 0;
    uint8_t curveClosed = 0;
    uint8_t curveClosedBackup = 0;
    // A Ctrl drag is making an ellipse curve.
    uint8_t ellipseDrag = 0;
    // Index in curveScreen of the last curve snap, -1 none.
    int32_t lastCurveIndex = -1;
    // Millisecond clock of the last committed curve edit.
    uint32_t curveEditTick = 0;
    uint8_t keepScale = 0;
    uint8_t useRotationCentre = 0;
    CVector2<double> rotationCentre{0.0, 0.0};
    std::array<TGuideButton, kButtonCount> guideImages;
    // Stretch handles of the curve: horizontal, vertical, both ways.
    std::array<NRECT, 3> guideRects{};
    uint8_t rotating = 0;
    double rotation = 0.0;
    uint8_t stretchX = 0;
    uint8_t stretchY = 0;
    uint8_t stretchBoth = 0;
    // Base points of script brushes, -1 when unset.
    CVector2<double> brushBase{-1.0, -1.0};
    CVector2<double> brushBase2{-1.0, -1.0};
    TSnapPick3D pick3D;
    // A guide of the current snap kind is being defined or edited.
    uint8_t editMode = 0;

    void ResetBrushBase();
    void ResetVanishing();
    int32_t GetGridMode() const { return gridMode; }
    void SetGridMode(int32_t mode) { gridMode = mode; }
    int32_t GetSnapMode() const { return snapKind; }
    void SetSnapMode(int32_t kind) { snapKind = kind; }
    bool IsEditMode() const { return editMode != 0; }
    void SetEditMode(bool on) { editMode = on ? 1 : 0; }

    // Mirror the curve within its own bounding box (y, or x), then take the
    // result as the backup. Fewer than two points: nothing.
    void FlipCurveVertical();
    void FlipCurveHorizontal();
    // The mean of the points the curve had before the edit under way ((0, 0)
    // for none): what a stretch scales about.
    CVector2<double> BackupCentroid() const;
    // What the curve turns about: rotationCentre when asked for, else the
    // backup's mean.
    CVector2<double> RotationPivot() const { return useRotationCentre ? rotationCentre : BackupCentroid(); }
};

} // namespace reru
