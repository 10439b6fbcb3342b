#pragma once

// The input dispatcher of one document window. Every pen sample, pointer
// event, key and view command that concerns the window's canvas passes
// through it. It owns the brush part (strokes), the mouse part (pointer
// state and tool actions) and the display part (rubber bands), keeps the key
// sequence of the window, the status and help texts and the click-point
// lists of the polygon tools, and answers the questions the tools ask before
// they act (may this layer be edited, is the pen in range, ...).
//
// Handlers that change what the tool windows show return the panel refresh
// mask (bits below); 0 refreshes nothing. A handler that lacks what it needs
// (a document, a layer, a brush) returns 0 and changes nothing. Every entry
// runs on the UI thread; no lock is taken.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brush/StrokePoint.h"
#include "document/MangaInputInterface.h"
#include "foundation/KeySequence.h"
#include "image/Vector2.h"
#include "input/AnchorInfo.h"
#include "input/FloatingHandleState.h"
#include "input/KeyState.h"

class CTablet;

namespace reru {

class CBrushInfo;
class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CMangaEventBrush;
class CMangaEventDisplay;
class CMangaEventMouse;
class CMangaLayer;
class CMangaSystem;
class CMangaTool;
class CMangaUndo;
class CMangaView;
class IRedrawTarget;
class LumbraData;

// Panel refresh bits.
enum TPanelRefresh : uint32_t {
    RefreshLayerList = 0x1,
    RefreshObjectList = 0x2,
    RefreshBrushSize = 0x4,
    RefreshColour = 0x8,
    RefreshNavigator = 0x10,
    RefreshNavigatorImage = 0x20,
    RefreshSnap = 0x40,
    RefreshObjectLayout = 0x80,
    RefreshDocument = 0x100,
    RefreshDocumentLayout = 0x200,
    RefreshBrushPalette = 0x400,
    RefreshLayerLayout = 0x800,
    RefreshColourWindow = 0x1000,
    RefreshToolBar = 0x10000,
    RefreshToolOptions = 0x20000,
    RefreshToolPreviews = 0x80000,
    RefreshLayerThumbnails = 0x100000,
    RefreshScrollBars = 0x200000,
    RefreshLayerPreview = 0x400000,
};

// "Distance ( L pixel / c cm )  Angle ( a deg ) Range ( x0, y0 ) - ( x1, y1 )"
// of the line from (x0, y0) to (x1, y1) at dpi; the angle counts up from
// the right, anticlockwise on screen, in [0, 360).
std::wstring MeasureText(double x0, double y0, double x1, double y1, int dpi);

// What the held keys make of the canvas tools (the event's temporary mode).
enum TTemporaryMode : int32_t {
    TemporaryNone = 0,         // the tool acts
    TemporaryScroll = 1,       // Space: scroll the view
    TemporaryRotate = 2,       // non-conversion key, Space+Shift, Space+Alt: rotate the view
    TemporaryBrushSize = 3,    // Alt+Ctrl: brush-size drag
    TemporaryZoomIn = 6,       // Space+Ctrl: zoom in by click, zoom by drag
    TemporaryZoomOut = 7,      // Space+Ctrl+Alt: zoom out by click, zoom by drag
    TemporaryColourPick = 8,   // Alt, any tool but the stamp
    TemporaryStampSource = 9,  // Alt with the stamp tool
    TemporaryStraightLine = 10, // Shift over the canvas: straight line from the last point
    TemporaryLayerPick = 11,   // A: pick the layer under the pointer
};

class CMangaEvent : public IMangaInput {
public:
    // Handles and anchors are hit within this many window pixels.
    static constexpr double kHitRadius = 7.0;
    // Samples closer than this (window pixels) to the last one are steadied
    // below zoom 2.
    static constexpr double kJitterDistance = 3.0;
    // A tap of the non-conversion key shorter than this resets the rotation.
    static constexpr uint32_t kRotationResetTapMs = 200;
    // Pen strokes wider than this at full pressure are drawn from the mouse.
    static constexpr double kMaxPenBrushWidth = 100.0;

    CMangaEvent();
    ~CMangaEvent() override;
    CMangaEvent(const CMangaEvent&) = delete;
    CMangaEvent& operator=(const CMangaEvent&) = delete;

    // --- Setup and state --------------------------------------------------------------

    // The document controller calls it once after construction. The event
    // reads the document through the view, which the controller keeps bound
    // to its data's engine.
    void Bind(CMangaView* view, CMangaTool* tool, LumbraData* data, CMangaControl* control);
    // The same through the document's interfaces (the window's controller).
    void Bind(IMangaView* view, CMangaTool* tool, LumbraData* data, CMangaControl* control) override;
    // The main window's tablet, or null.
    void SetTablet(CTablet* tablet) { tablet_ = tablet; }
    // Drops the press, the stroke under way and the click points; with
    // clearKeys also the temporary mode and every held key.
    void Reset(bool clearKeys);
    // Puts another brush or mouse part in place of the one in use (the
    // stroke input and the tool dispatcher install theirs; tests record).
    void SetBrushPart(std::unique_ptr<CMangaEventBrush> part);
    void SetMousePart(std::unique_ptr<CMangaEventMouse> part);

    CMangaView* GetView() const override { return view_; }
    CMangaTool* GetTool() const { return tool_; }
    LumbraData* GetData() const { return data_; }
    // The document's undo history; null without document data.
    CMangaUndo* GetUndo() const override;
    CMangaControl* GetControl() const override { return control_; }
    CTablet* GetTablet() const { return tablet_; }
    // The document shown, its settings and snap state; null without them.
    CMangaEngine* GetEngine() const;
    CMangaSystem* GetSystem() const;
    CMangaAlign* GetAlign() const;
    CMangaEventBrush* GetBrush() const { return brush_.get(); }
    CMangaEventMouse* GetMouse() const { return mouse_.get(); }
    CMangaEventDisplay* GetDisplay() const { return display_.get(); }
    CKeySequence* GetKeyState() const { return keyState_; }
    std::vector<CVector2<double>>& GetClickPoints() { return clickPoints_; }
    std::vector<CVector2<double>>& GetReleasePoints() { return releasePoints_; }

    // --- Pending click points ---------------------------------------------------------------
    //
    // The points a click tool has placed belong to the document as it was, the layer that was
    // current and the tool that placed them. Once any of these changes under them (an edit,
    // undo or redo, a new layer, the page turned, another current layer or tool) they are
    // stale for good: never drawn, never finished, and dropped at the next pointer event. Pending
    // points that are not stale are drawn over every present of the view.

    // Appends a point; the first one notes what the points belong to.
    void AddClickPoint(const CVector2<double>& p);
    // Empties both lists (nothing is redrawn).
    void ClearClickPoints();
    // The number of points placed and still pending: 0 when none are, or they are stale.
    size_t PendingClickPoints() const;
    bool ClickPointsStale() const;
    // Drops stale points from both lists and takes their band off the window; true when it did.
    bool DropStaleClickPoints(IRedrawTarget* window);
    // Reset, and when that dropped points the window shows the view without their band.
    void Reset(bool clearKeys, IRedrawTarget* window);
    CAnchorInfo& GetAnchor() { return anchor_; }
    const CAnchorInfo& GetAnchor() const { return anchor_; }
    TFloatingHandleState& GetFloatingHandleState() { return floatingHit_; }
    const TFloatingHandleState& GetFloatingHandleState() const { return floatingHit_; }
    double GetHitRadius() const { return hitRadius_; }
    int32_t GetTemporaryMode() const { return temporaryMode_; }
    void SetTemporaryMode(int32_t mode) { temporaryMode_ = mode; }

    bool IsCrosshairShown() const { return crosshairShown_ != 0; }
    void SetCrosshairShown(bool on) { crosshairShown_ = on ? 1 : 0; }
    bool IsScrollLock() const { return scrollLock_ != 0; }
    void SetScrollLock() { scrollLock_ = 1; }
    void ClearScrollLock() { scrollLock_ = 0; }
    bool IsQuickRedraw() const { return quickRedraw_ != 0; }
    void SetQuickRedraw(bool on) { quickRedraw_ = on ? 1 : 0; }
    bool IsStrokeAtKeyDown() const { return strokeAtKeyDown_ != 0; }
    void SetStrokeAtKeyDown(bool on) { strokeAtKeyDown_ = on ? 1 : 0; }
    bool IsSubpixelInput() const { return subpixelInput_ != 0; }
    bool IsTabletInput() const { return tabletInput_ != 0; }
    void SetTabletInput(bool on) { tabletInput_ = on ? 1 : 0; }
    const IPOINT& GetTemporaryPress() const { return temporaryPress_; }
    void SetTemporaryPress(int x, int y) { temporaryPress_ = IPOINT(x, y); }

    std::wstring& StatusText() { return statusText_; }
    std::wstring& KeyHintText() { return keyHintText_; }
    std::wstring& HelpText() { return helpText_; }

    // --- Pen and stroke input ---------------------------------------------------------

    // A pen sample from pointer input at window point (x, y): pressure 0 .. 1,
    // side the erase marker (1.0 from pointer input, negative for the eraser
    // end). A sample of pressure 0.0 ends the stroke under way (ended set,
    // the stroke end's mask returned); one above 0.0 adds to it.
    uint32_t PenSample(IRedrawTarget* window, double x, double y, double pressure, double side, bool& ended);
    // The same for tablet packets.
    uint32_t TabletSample(IRedrawTarget* window, double x, double y, double pressure, double side, bool& ended);
    // A stroke sample from the mouse part, button 1 or 2 (2 erases). Ignored
    // while a pen is in use, unless pens may not draw now.
    void MouseSample(IRedrawTarget* window, int32_t button, double x, double y, double pressure);
    uint32_t EndStroke(IRedrawTarget* window, const TStrokePoint& sample);
    // A new press while a stroke is still being drawn.
    void AbortStroke(IRedrawTarget* window);
    // Ends the stroke under way without keeping it: its pixels come back
    // from the document's working copies and the view is redrawn there.
    void CancelStroke(IRedrawTarget* window) override;
    // The brush part is drawing a stroke.
    bool IsDrawing() const override;
    // The mouse part holds a press.
    bool IsPressed() const override;

    // --- Pointer forwarding -------------------------------------------------------------

    uint32_t MouseDown(IRedrawTarget* window, int32_t button, double x, double y, double value1,
                       double value2) override;
    uint32_t MouseMove(IRedrawTarget* window, int32_t button, double x, double y, double value1,
                       double value2) override;
    uint32_t MouseUp(IRedrawTarget* window, int32_t button, double x, double y, double value1,
                     double value2) override;
    uint32_t DoubleClick(IRedrawTarget* window);

    // --- Keys -----------------------------------------------------------------------------

    uint32_t KeyDown(IRedrawTarget* window, int key);
    uint32_t KeyUp(IRedrawTarget* window, int key);
    // Recomputes the temporary mode from the held keys.
    void UpdateTemporaryMode(IRedrawTarget* window);
    // Forgets every held key.
    void ResetKeys(IRedrawTarget* window);
    // After a menu or tool-window command: the key table starts again from
    // the keys the keyboard holds now (releases may have gone to the
    // command's dialog), and the temporary mode follows it.
    void AfterCommand(IRedrawTarget* window);
    // No key held.
    bool NoKeys() const;
    bool KeysReleased() const { return NoKeys(); }
    // The modifier state the held keys make (the temporary mode).
    int32_t State() const { return temporaryMode_; }
    // No key, or Shift alone, or Ctrl alone (the modifier override counts).
    bool PlainOrShiftOrCtrl() const;
    // Ctrl alone.
    bool CtrlOnly() const;
    // The selection combine mode the keys ask for: 2 subtract (Ctrl-like),
    // 1 add (Shift-like), 0 replace.
    int32_t CombineMode() const;
    // The key predicates over this window's key sequence.
    CKeyState Keys() const;

    // --- Texts ------------------------------------------------------------------------------

    // The position and help texts; kept as they are while a stroke is drawn.
    void UpdateTexts();
    // The layers under the pointer, in the layer pick mode only.
    void UpdateLayerPickText();
    // The press-to-pointer range, the distance and angle of a line, the
    // colours under the pointer and the move distance of a drag.
    void UpdateRangeText();
    void UpdateMeasureText();
    void UpdateColorText();
    void UpdateMoveText();
    // "8bpp Layer Density ( v / percent% )".
    static std::wstring Density8Text(int value);
    // The cursor the window shows for the current tool, keys and pointer (a
    // code of the window's cursor table; 0 the system arrow, 21 no entry, 36
    // busy). 0 without a current layer. (MangaEventCursor.cpp)
    int32_t CursorCode() const;

    // --- View commands ----------------------------------------------------------------------

    // One zoom step about the pointer, or about the view centre; these and
    // SetZoomAt return the brush-size, navigator and scroll bar bits.
    uint32_t ZoomInAtPointer(IRedrawTarget* window);
    uint32_t ZoomOutAtPointer(IRedrawTarget* window);
    uint32_t ZoomIn(IRedrawTarget* window);
    uint32_t ZoomOut(IRedrawTarget* window);
    uint32_t SetZoomAt(IRedrawTarget* window, double zoom);
    // Turns the view to the next multiple of step degrees: direction 1 back
    // (toward smaller angles), 0 forward; a mirrored view swaps them.
    uint32_t RotateStep(IRedrawTarget* window, int direction, int step);
    // Centres the view on canvas point (x, y).
    void ScrollTo(IRedrawTarget* window, double x, double y);
    // Zoom times (1 - percent / 100), centred on canvas point (x, y).
    void ZoomByPercent(IRedrawTarget* window, double x, double y, double percent);
    // Zoom times (1 - steps x 0.008), keeping canvas point (cx, cy) at window
    // point (x, y), without re-rendering the vector layers.
    void ZoomDrag(IRedrawTarget* window, double x, double y, double cx, double cy, double steps);
    // The full redraw after a quick one: scroll to whole pixels below zoom 1. Under the wait
    // cursor; EndPanRedraw is the same without it, for the end of a pan or turn by hand.
    void FinalRedraw(IRedrawTarget* window);
    void EndPanRedraw(IRedrawTarget* window);
    // While a drag scrolls: only the margin buffer is rendered anew. No wait cursor.
    void QuickRedraw(IRedrawTarget* window);

    // --- Tool actions -----------------------------------------------------------------------

    // Ends the shape of the click-point tools: fills the polygon, draws the
    // line or frame, selects the polygon or strokes the brush along the
    // points; both point lists are emptied. 0 without points.
    uint32_t FinishClickPoints(IRedrawTarget* window);
    // The colour under the pointer becomes the foreground colour.
    uint32_t PickColour();
    // The topmost layer showing a pixel at the press point becomes current.
    uint32_t PickLayer(IRedrawTarget* window);
    // Red and white lines through the pointer over the window's picture.
    void DrawCrosshair(IRedrawTarget* window);

    // --- Queries ----------------------------------------------------------------------------

    bool CanShapeAct() const;
    bool CanEditLayer() const;
    bool CanEditTextTarget(bool checkLayer, int layerIndex) const;
    bool CanNavigateOnly() const;
    // Pen samples may not feed strokes now.
    bool PenBusy() const;
    bool PenInRange() const;
    bool UseTabletCoordinates() const;
    // The selection mask under the pointer; 255 without any mask tile.
    int SelectionAt() const;
    bool InsideSelection() const;
    bool PointerOnCanvas() const;
    double DragDeltaX() const;
    double DragDeltaY() const;
    // The text balloon under the pointer (topmost first), for the text tool.
    bool HitTextObject(int& layerIndex, int& objectIndex, bool select);
    bool HitTextLayer(int& layerIndex) const;
    bool CanPlaceText(double x, double y) const;
    // The names the window uses for the three text queries.
    bool FindTextObjectAt(int& layerIndex, int& objectIndex, bool select)
    {
        return HitTextObject(layerIndex, objectIndex, select);
    }
    bool FindTextLayerAt(int& layerIndex) const { return HitTextLayer(layerIndex); }
    bool CanAddTextAt(double x, double y) const { return CanPlaceText(x, y); }
    // A double click opened a text for editing: the next press does not scroll.
    void NoteDoubleClick() { SetScrollLock(); }
    // The tablet is open and its pen is near.
    bool TabletPenActive() const { return PenInRange(); }
    // 1 while a hand drag scrolls the view, 2 while it turns it, 0 otherwise
    // (also whenever Ctrl is held or a floating transform is being edited).
    int HandDragMode() const;

    // The curve guide's control point under the pointer (view pixels, closer
    // than kCurvePointHit) while Ctrl is held over an open curve; -1 otherwise.
    int HoverCurveControlPoint() const;
    static constexpr double kCurvePointHit = 8.0;
    // The curve guide becomes an ellipse of 33 points in the rectangle from
    // the press point to the pointer. With requireSize a rectangle whose
    // |rx| x |ry| is 9 or less leaves the curve empty and returns false.
    bool MakeEllipseCurve(bool requireSize);

    // A floating transform is being edited in the view.
    bool FloatingActive() const;

    // What the material bar's settings button opens; nothing until a window
    // attaches an action.
    void SetMaterialSettingsAction(std::function<void(IRedrawTarget*)> action)
    {
        materialSettings_ = std::move(action);
    }
    void OpenMaterialSettings(IRedrawTarget* window) const
    {
        if (materialSettings_)
            materialSettings_(window);
    }
    bool SelectPenMode() const;

private:
    // Pen samples after the tablet flag.
    uint32_t PenInput(IRedrawTarget* window, double x, double y, double pressure, double side, bool& ended);
    // A stroke point at window point (x, y), in canvas coordinates.
    TStrokePoint MakeStrokePoint(double x, double y, double pressure, double side) const;
    // The active brush is a script brush drawn about the snap state's base point.
    bool BrushUsesCentre() const;
    bool KeyHeld(int key) const;
    void Redraw(IRedrawTarget* window) const;
    bool LayerShownAndUnlocked(int index) const;
    std::wstring BuildHelpText() const;
    // An editing command over the click points; false when it did nothing.
    enum TClickPointEdit { kEditFillPolygon, kEditLine, kEditFrame, kEditSelectPolygon };
    bool ClickPointEdit(int command, uint32_t colour, int opacity);

    CMangaView* view_ = nullptr;
    CMangaTool* tool_ = nullptr;
    LumbraData* data_ = nullptr;
    CMangaControl* control_ = nullptr;
    CTablet* tablet_ = nullptr;
    uint8_t subpixelInput_ = 0;
    uint8_t tabletInput_ = 0;
    std::unique_ptr<CMangaEventBrush> brush_;
    std::unique_ptr<CMangaEventDisplay> display_;
    std::unique_ptr<CMangaEventMouse> mouse_;
    std::wstring statusText_;
    std::wstring keyHintText_;
    std::wstring helpText_;
    CKeySequence keys_;
    CKeySequence* keyState_ = &keys_;
    int32_t temporaryMode_ = 0;
    uint8_t strokeAtKeyDown_ = 0;
    uint8_t crosshairShown_ = 0;
    uint8_t quickRedraw_ = 0;
    IPOINT temporaryPress_;
    uint8_t scrollLock_ = 0;
    CAnchorInfo anchor_;
    TFloatingHandleState floatingHit_;
    double hitRadius_ = kHitRadius;
    std::vector<CVector2<double>> clickPoints_;
    std::vector<CVector2<double>> releasePoints_;
    // What the pending click points belong to (see AddClickPoint); unset: points put in the
    // list by other means, never stale.
    struct TClickPointOwner {
        bool set = false;
        const CMangaEngine* engine = nullptr;
        int32_t serial = 0;
        const CMangaLayer* layer = nullptr;
        int32_t width = 0;
        int32_t height = 0;
        int32_t tool = -1;
    };
    TClickPointOwner CurrentClickPointOwner() const;
    TClickPointOwner clickPointOwner_;
    // Once seen stale, points stay so: another tool chosen and this one again does not bring
    // back points that the window has stopped showing.
    mutable bool clickPointsStale_ = false;
    // Shared with the view's present overlay, which may outlive this object.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void(IRedrawTarget*)> materialSettings_;
};

} // namespace reru
