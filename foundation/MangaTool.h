#pragma once

#include <cstdint>

namespace reru {

// Stroke shapes of the brush settings, as the tool options list them. The
// shared tool state that holds the current one lives in the input layer; the
// combined tests below take its value as an argument, so this record needs
// nothing from above it.
enum TStrokeShape : int32_t {
    StrokeFreehand = 0,
    StrokeLine = 1,
    StrokePolyline = 2,
    StrokePolygon = 3,
    StrokeRectangle = 4,
    StrokeEllipse = 5,
    StrokeCurve = 6,
};

// Tool kinds. Kind 2 is not used.
enum TToolKind : int32_t {
    ToolBrushKind = 0,
    ToolShapeKind = 1,
    ToolObject = 3,
    ToolDivide = 4,
    ToolSelectKind = 5,
    ToolMove = 6,
    ToolViewKind = 7,
    ToolText = 8,
    ToolGrad = 9,
    ToolIndexed = 10,
};

// The current tool: a kind and, for each kind with variants, the variant last
// chosen for it, so that switching back to a kind restores its variant. All
// fields are 0 after construction and Reset, which is the brush.
class CMangaTool {
public:
    static constexpr int kToolButtonCount = 26;
    // The tool bar button whose tool paints the selection mask.
    static constexpr int kSelectPenButton = 21;

    int32_t kind = ToolBrushKind;
    int32_t brushVariant = 0;   // 0 brush, 1 dot pen, 2 stamp, 3 eraser
    int32_t shapeVariant = 0;   // 0 rect, 1 ellipse, 2 polygon, 3 line, 4 bucket, 5 frame, 6 rect frame
    int32_t selectVariant = 0;  // 0 rect, 1 ellipse, 2 polygon, 3 lasso, 4 magic wand, 5 pen
    int32_t objectVariant = 0;  // 0 vertex edit, 1 add, 2 delete, 3 pick
    int32_t moveVariant = 0;    // 0 move, 1 alternative move
    int32_t viewVariant = 0;    // 0 hand, 1 rotation, 2 eyedropper, 3 and 4 alternatives, 5 ruler
    int32_t indexedTool = 0;    // which one of kind 10
    // Set while an edge pen draws with Ctrl held: the next stroke then keeps
    // the per-stroke buffer, so that touching strokes share one outline.
    uint8_t edgeFlag = 0;
    // Lets the tools act as if a modifier were held (the touch bar's
    // buttons): 0 none, 1 Shift, 2 Ctrl. The key predicates read it.
    int32_t modifierOverride = 0;

    static constexpr int32_t kOverrideShift = 1;
    static constexpr int32_t kOverrideCtrl = 2;

    void Reset() { *this = CMangaTool(); }
    void CopyFrom(const CMangaTool& other) { *this = other; }

    bool IsEdgeFlag() const { return edgeFlag != 0; }
    void SetEdgeFlag(bool on) { edgeFlag = on ? 1 : 0; }
    int32_t GetModifierOverride() const { return modifierOverride; }
    void SetModifierOverride(int32_t value) { modifierOverride = value; }

    // --- Predicates --------------------------------------------------------

    bool IsBrushKind() const { return kind == ToolBrushKind; }
    bool IsBrush() const { return IsBrushVariant(0); }
    bool IsDot() const { return IsBrushVariant(1); }
    bool IsStamp() const { return IsBrushVariant(2); }
    bool IsEraser() const { return IsBrushVariant(3); }

    bool IsShapeKind() const { return kind == ToolShapeKind; }
    bool IsFillRect() const { return IsShapeVariant(0); }
    bool IsFillEllipse() const { return IsShapeVariant(1); }
    bool IsFillPolygon() const { return IsShapeVariant(2); }
    bool IsLine() const { return IsShapeVariant(3); }
    bool IsBucket() const { return IsShapeVariant(4); }
    bool IsFrame() const { return IsShapeVariant(5); }
    bool IsFrameRect() const { return IsShapeVariant(6); }

    bool IsObject() const { return kind == ToolObject; }
    bool IsObjectVertex() const { return IsObjectVariant(0); }
    bool IsObjectVertexAdd() const { return IsObjectVariant(1); }
    bool IsObjectVertexDelete() const { return IsObjectVariant(2); }
    bool IsObjectVertexPick() const { return IsObjectVariant(3); }

    bool IsDivide() const { return kind == ToolDivide; }

    bool IsSelectKind() const { return kind == ToolSelectKind; }
    bool IsSelectRect() const { return IsSelectVariant(0); }
    bool IsSelectEllipse() const { return IsSelectVariant(1); }
    bool IsSelectPolygon() const { return IsSelectVariant(2); }
    bool IsSelectLasso() const { return IsSelectVariant(3); }
    bool IsSelectMagic() const { return IsSelectVariant(4); }
    bool IsSelectPen() const { return IsSelectVariant(5); }

    bool IsMove() const { return kind == ToolMove; }
    bool IsMoveDefault() const { return IsMove() && moveVariant == 0; }
    bool IsMoveAlt() const { return IsMove() && moveVariant == 1; }

    bool IsViewKind() const { return kind == ToolViewKind; }
    bool IsHandMove() const { return IsViewVariant(0); }
    bool IsHandRot() const { return IsViewVariant(1); }
    bool IsSpoit() const { return IsViewVariant(2); }
    bool IsViewAlt3() const { return IsViewVariant(3); }
    bool IsViewAlt4() const { return IsViewVariant(4); }
    bool IsRuler() const { return IsViewVariant(5); }

    bool IsText() const { return kind == ToolText; }
    bool IsGrad() const { return kind == ToolGrad; }
    bool IsIndexedTool(int32_t index) const { return kind == ToolIndexed && indexedTool == index; }

    // --- Combined tests ----------------------------------------------------

    // Tools whose shape is built by clicking vertices one after another.
    bool IsClickVertexTool(int32_t strokeShape) const;
    bool IsCurveBrush(int32_t strokeShape) const;
    // Tools dragged out as a box from one corner to the other.
    bool IsBoxDragTool() const;
    bool IsTwoPointTool() const;
    bool IsLayerEditTool() const;
    bool IsPenLikeTool() const;
    bool IsBrushLikeTool() const;
    bool IsNonBrushEditTool() const;

    // --- Setters (the other kinds' variants keep their values) ------------

    void SetBrush() { Set(ToolBrushKind, brushVariant, 0); }
    void SetDot() { Set(ToolBrushKind, brushVariant, 1); }
    void SetStamp() { Set(ToolBrushKind, brushVariant, 2); }
    void SetEraser() { Set(ToolBrushKind, brushVariant, 3); }
    void SetFillRect() { Set(ToolShapeKind, shapeVariant, 0); }
    void SetFillEllipse() { Set(ToolShapeKind, shapeVariant, 1); }
    void SetFillPolygon() { Set(ToolShapeKind, shapeVariant, 2); }
    void SetLine() { Set(ToolShapeKind, shapeVariant, 3); }
    void SetBucket() { Set(ToolShapeKind, shapeVariant, 4); }
    void SetFrame() { Set(ToolShapeKind, shapeVariant, 5); }
    void SetFrameRect() { Set(ToolShapeKind, shapeVariant, 6); }
    // The object tool keeps the vertex mode last chosen for it.
    void SetObject() { kind = ToolObject; }
    void SetDivide() { kind = ToolDivide; }
    void SetText() { kind = ToolText; }
    void SetGrad() { kind = ToolGrad; }
    void SetMove() { Set(ToolMove, moveVariant, 0); }
    void SetSelectRect() { Set(ToolSelectKind, selectVariant, 0); }
    void SetSelectEllipse() { Set(ToolSelectKind, selectVariant, 1); }
    void SetSelectPolygon() { Set(ToolSelectKind, selectVariant, 2); }
    void SetSelectLasso() { Set(ToolSelectKind, selectVariant, 3); }
    void SetSelectMagic() { Set(ToolSelectKind, selectVariant, 4); }
    void SetSelectPen() { Set(ToolSelectKind, selectVariant, 5); }
    void SetHandMove() { Set(ToolViewKind, viewVariant, 0); }
    void SetHandRot() { Set(ToolViewKind, viewVariant, 1); }
    void SetSpoit() { Set(ToolViewKind, viewVariant, 2); }
    void SetRuler() { Set(ToolViewKind, viewVariant, 5); }

    // Sets the variant of the current kind; kinds without variants are left
    // as they are.
    void SetSubKind(int32_t value);

    // Applies the setter of tool bar button 0 .. 25. False, with nothing
    // changed, for any other index. The select pen mode of the global
    // settings is the caller's to set (see SelectToolButton).
    bool SetByButton(int index);

private:
    void Set(int32_t k, int32_t& variant, int32_t v)
    {
        kind = k;
        variant = v;
    }
    bool IsBrushVariant(int32_t v) const { return kind == ToolBrushKind && brushVariant == v; }
    bool IsShapeVariant(int32_t v) const { return kind == ToolShapeKind && shapeVariant == v; }
    bool IsObjectVariant(int32_t v) const { return kind == ToolObject && objectVariant == v; }
    bool IsSelectVariant(int32_t v) const { return kind == ToolSelectKind && selectVariant == v; }
    bool IsViewVariant(int32_t v) const { return kind == ToolViewKind && viewVariant == v; }
};

// The one record of the process; every document shares it. UI thread only
// changes it.
CMangaTool& GetMangaTool();

} // namespace reru
