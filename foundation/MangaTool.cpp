/*
 * Sorts the current tool into groups that share a way of handling input, and switches the tool by
 * variant or by tool bar button. The group tests read the kind together with the variant field
 * belonging to that kind, mostly through the header's single-tool predicates, and change nothing.
 * Tests that depend on the stroke shape take it as an argument. The setters write into the same
 * fields, so a test made after SetSubKind or SetByButton sees the new tool at once. GetMangaTool
 * hands out the one shared record.
 */
#include "foundation/MangaTool.h"

namespace reru {

bool CMangaTool::IsClickVertexTool(int32_t strokeShape) const
{
    if (IsFillPolygon() || IsSelectPolygon() || IsLine() || IsFrame())
        return true;
    // The stroke shape counts only for the brush kind, but there for all its variants: an eraser
    // (kind 0, variant 3) with shape 2 or 3 is true, while with shape 6 it is false here and true
    // in IsCurveBrush. The shape tools above are true whatever shape is passed.
    return IsBrushKind() && (strokeShape == StrokePolyline || strokeShape == StrokePolygon);
}

bool CMangaTool::IsCurveBrush(int32_t strokeShape) const
{
    return IsBrushKind() && strokeShape == StrokeCurve;
}

bool CMangaTool::IsBoxDragTool() const
{
    return IsSelectRect() || IsSelectEllipse() || IsFillRect() || IsFillEllipse() || IsFrameRect();
}

bool CMangaTool::IsTwoPointTool() const
{
    return IsGrad() || IsRuler() || IsDivide();
}

bool CMangaTool::IsLayerEditTool() const
{
    // Decided by kind alone, so variants make no difference: the eraser counts as well as the
    // brush. Divide, selection, view and indexed tools fall to the default.
    switch (kind) {
    case ToolShapeKind:
    case ToolBrushKind:
    case ToolGrad:
    case ToolText:
    case ToolMove:
    case ToolObject:
        return true;
    default:
        return false;
    }
}

bool CMangaTool::IsPenLikeTool() const
{
    // Narrower than IsBrushLikeTool: dot pen, stamp and eraser are false here but true there,
    // because IsBrush also asks for variant 0.
    return IsSelectPen() || IsBrush();
}

bool CMangaTool::IsBrushLikeTool() const
{
    return IsBrushKind() || IsSelectPen();
}

bool CMangaTool::IsNonBrushEditTool() const
{
    // Must come before the switch, since the select pen has kind ToolSelectKind, which the switch
    // accepts for the other selection tools.
    if (IsSelectPen())
        return false;
    switch (kind) {
    case ToolShapeKind:
    case ToolSelectKind:
    case ToolGrad:
    case ToolText:
    case ToolMove:
    case ToolObject:
    case ToolDivide:
        return true;
    default:
        return false;
    }
}

void CMangaTool::SetSubKind(int32_t value)
{
    // The value is stored without a range check. With 9 for the brush kind, IsBrushKind stays true
    // while IsBrush, IsDot, IsStamp and IsEraser are all false. Divide, text, gradient and indexed
    // tools reach the default, and indexedTool is not touched.
    switch (kind) {
    case ToolBrushKind: brushVariant = value; break;
    case ToolShapeKind: shapeVariant = value; break;
    case ToolObject: objectVariant = value; break;
    case ToolSelectKind: selectVariant = value; break;
    case ToolMove: moveVariant = value; break;
    case ToolViewKind: viewVariant = value; break;
    default: break;
    }
}

bool CMangaTool::SetByButton(int index)
{
    // The tool bar's order, left to right.
    using Setter = void (CMangaTool::*)();
    // The position in the table is the button index, so reordering rows changes what each button
    // selects. SetSelectPen has to stay at position 21 to agree with kSelectPenButton. A table
    // with fewer entries than kToolButtonCount would still compile, with null member pointers at
    // its end.
    static constexpr Setter kButtons[kToolButtonCount] = {
        &CMangaTool::SetBrush,         &CMangaTool::SetEraser,      &CMangaTool::SetDot,
        &CMangaTool::SetStamp,         &CMangaTool::SetFillRect,    &CMangaTool::SetFillEllipse,
        &CMangaTool::SetFillPolygon,   &CMangaTool::SetLine,        &CMangaTool::SetFrame,
        &CMangaTool::SetFrameRect,     &CMangaTool::SetObject,      &CMangaTool::SetDivide,
        &CMangaTool::SetBucket,        &CMangaTool::SetGrad,        &CMangaTool::SetText,
        &CMangaTool::SetMove,          &CMangaTool::SetSelectRect,  &CMangaTool::SetSelectEllipse,
        &CMangaTool::SetSelectPolygon, &CMangaTool::SetSelectLasso, &CMangaTool::SetSelectMagic,
        &CMangaTool::SetSelectPen,     &CMangaTool::SetSpoit,       &CMangaTool::SetRuler,
        &CMangaTool::SetHandMove,      &CMangaTool::SetHandRot,
    };
    // Checked before the table is read, so a bad index leaves the tool as it was.
    if (index < 0 || index >= kToolButtonCount)
        return false;
    (this->*kButtons[index])();
    return true;
}

CMangaTool& GetMangaTool()
{
    // Constructed on the first call with all fields 0, which is the brush; later calls return a
    // reference to the same object, so a change through one reference is seen through all others.
    static CMangaTool tool;
    return tool;
}

} // namespace reru
