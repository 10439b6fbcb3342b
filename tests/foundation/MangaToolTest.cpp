/*
 * Pins down how a tool record answers questions about itself: it holds a kind number, a variant
 * number for several of the kinds, and predicates that read them. The tests set a record through
 * the bar's button numbers or the named setters, then compare the predicates that hold, or the raw
 * fields, with fixed expectations. One table lists the single-tool predicates, another gives the
 * kind and tool for each button. Button numbers are positions in that second table, so the number
 * sets in the combined tests depend on its order.
 */
#include "foundation/MangaTool.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using reru::CMangaTool;

using Predicate = bool (CMangaTool::*)() const;

struct NamedPredicate {
    const char* name;
    Predicate test;
};

// Every predicate that names one tool; for any record at most one may hold.
const std::vector<NamedPredicate> kToolPredicates = {
    {"IsBrush", &CMangaTool::IsBrush},
    {"IsDot", &CMangaTool::IsDot},
    {"IsStamp", &CMangaTool::IsStamp},
    {"IsEraser", &CMangaTool::IsEraser},
    {"IsFillRect", &CMangaTool::IsFillRect},
    {"IsFillEllipse", &CMangaTool::IsFillEllipse},
    {"IsFillPolygon", &CMangaTool::IsFillPolygon},
    {"IsLine", &CMangaTool::IsLine},
    {"IsBucket", &CMangaTool::IsBucket},
    {"IsFrame", &CMangaTool::IsFrame},
    {"IsFrameRect", &CMangaTool::IsFrameRect},
    {"IsObjectVertex", &CMangaTool::IsObjectVertex},
    {"IsObjectVertexAdd", &CMangaTool::IsObjectVertexAdd},
    {"IsObjectVertexDelete", &CMangaTool::IsObjectVertexDelete},
    {"IsObjectVertexPick", &CMangaTool::IsObjectVertexPick},
    {"IsDivide", &CMangaTool::IsDivide},
    {"IsSelectRect", &CMangaTool::IsSelectRect},
    {"IsSelectEllipse", &CMangaTool::IsSelectEllipse},
    {"IsSelectPolygon", &CMangaTool::IsSelectPolygon},
    {"IsSelectLasso", &CMangaTool::IsSelectLasso},
    {"IsSelectMagic", &CMangaTool::IsSelectMagic},
    {"IsSelectPen", &CMangaTool::IsSelectPen},
    {"IsMoveDefault", &CMangaTool::IsMoveDefault},
    {"IsMoveAlt", &CMangaTool::IsMoveAlt},
    {"IsHandMove", &CMangaTool::IsHandMove},
    {"IsHandRot", &CMangaTool::IsHandRot},
    {"IsSpoit", &CMangaTool::IsSpoit},
    {"IsViewAlt3", &CMangaTool::IsViewAlt3},
    {"IsViewAlt4", &CMangaTool::IsViewAlt4},
    {"IsRuler", &CMangaTool::IsRuler},
    {"IsText", &CMangaTool::IsText},
    {"IsGrad", &CMangaTool::IsGrad},
};

// Returns the names of the listed predicates that hold, in table order. Comparing the result with
// a one-name list checks two things at once: the expected predicate holds and no other listed one
// does. A predicate left out of the table escapes the second check, so a new single-tool predicate
// belongs there too.
std::vector<std::string> HoldingPredicates(const CMangaTool& tool)
{
    std::vector<std::string> names;
    for (const NamedPredicate& p : kToolPredicates)
        if ((tool.*p.test)())
            names.push_back(p.name);
    return names;
}

struct ButtonCase {
    // Buttons can share a kind, as 0 to 3 share kind 0; the variant then tells them apart.
    int kind;
    const char* tool;  // the one tool predicate that holds afterwards
};

// The tool bar, left to right.
const ButtonCase kButtons[CMangaTool::kToolButtonCount] = {
    {0, "IsBrush"},        {0, "IsEraser"},        {0, "IsDot"},          {0, "IsStamp"},
    {1, "IsFillRect"},     {1, "IsFillEllipse"},   {1, "IsFillPolygon"},  {1, "IsLine"},
    {1, "IsFrame"},        {1, "IsFrameRect"},     {3, "IsObjectVertex"}, {4, "IsDivide"},
    {1, "IsBucket"},       {9, "IsGrad"},          {8, "IsText"},         {6, "IsMoveDefault"},
    {5, "IsSelectRect"},   {5, "IsSelectEllipse"}, {5, "IsSelectPolygon"}, {5, "IsSelectLasso"},
    {5, "IsSelectMagic"},  {5, "IsSelectPen"},     {7, "IsSpoit"},        {7, "IsRuler"},
    {7, "IsHandMove"},     {7, "IsHandRot"},
};

TEST(MangaTool, EachButtonSelectsExactlyItsTool)
{
    for (int b = 0; b < CMangaTool::kToolButtonCount; ++b) {
        SCOPED_TRACE("button " + std::to_string(b));
        // Start from a record whose variants all differ from the buttons'
        // own, so a setter that forgets its variant shows.
        CMangaTool tool;
        // Kind 2 belongs to no button in the table, so a setter that forgets the kind shows as
        // well.
        tool.kind = 2;
        tool.brushVariant = tool.shapeVariant = tool.selectVariant = 9;
        // objectVariant stays at its constructed value: SetObject keeps the variant it finds, so a
        // 9 put there could outlast button 10 and IsObjectVertex would not hold.
        tool.moveVariant = tool.viewVariant = 9;
        ASSERT_TRUE(tool.SetByButton(b));
        EXPECT_EQ(tool.kind, kButtons[b].kind);
        EXPECT_EQ(HoldingPredicates(tool), std::vector<std::string>{kButtons[b].tool});
    }
}

TEST(MangaTool, ButtonOutsideTheBarChangesNothing)
{
    CMangaTool tool;
    tool.SetSelectLasso();
    // Just below the bar, just past its last button 25, and far beyond. One record goes through
    // all three, so a change made by one call still shows at the next.
    for (int b : {-1, CMangaTool::kToolButtonCount, 1000}) {
        EXPECT_FALSE(tool.SetByButton(b));
        EXPECT_TRUE(tool.IsSelectLasso());
    }
}

TEST(MangaTool, KindPredicatesFollowTheKind)
{
    CMangaTool tool;
    tool.SetEraser();
    EXPECT_TRUE(tool.IsBrushKind());
    tool.SetBucket();
    EXPECT_TRUE(tool.IsShapeKind());
    EXPECT_FALSE(tool.IsBrushKind());
    tool.SetObject();
    EXPECT_TRUE(tool.IsObject());
    tool.SetSelectMagic();
    EXPECT_TRUE(tool.IsSelectKind());
    tool.SetMove();
    EXPECT_TRUE(tool.IsMove());
    tool.SetRuler();
    EXPECT_TRUE(tool.IsViewKind());
    EXPECT_FALSE(tool.IsSelectKind());
}

TEST(MangaTool, ResetIsTheBrushAndCopyTakesEveryField)
{
    CMangaTool tool;
    // Setters of three kinds run in turn, and a kind keeps its variant when another takes over, so
    // Reset has more to clear than the fields of the current kind.
    tool.SetSelectPen();
    tool.SetSpoit();
    tool.SetStamp();
    tool.indexedTool = 4;
    tool.SetEdgeFlag(true);
    tool.SetModifierOverride(CMangaTool::kOverrideCtrl);
    tool.Reset();
    EXPECT_FALSE(tool.IsEdgeFlag());
    EXPECT_EQ(tool.GetModifierOverride(), 0);
    EXPECT_TRUE(tool.IsBrushKind());
    EXPECT_EQ(HoldingPredicates(tool), std::vector<std::string>{"IsBrush"});
    EXPECT_EQ(tool.selectVariant, 0);
    EXPECT_EQ(tool.viewVariant, 0);
    EXPECT_EQ(tool.indexedTool, 0);

    CMangaTool saved;
    // The kind, variant and index fields get different numbers, 10 and 1 to 7, so a value copied
    // into the wrong one of these fields fails as surely as a forgotten one.
    saved.kind = 10;
    saved.brushVariant = 1;
    saved.shapeVariant = 2;
    saved.selectVariant = 3;
    saved.objectVariant = 4;
    saved.moveVariant = 5;
    saved.viewVariant = 6;
    saved.indexedTool = 7;
    saved.edgeFlag = 1;
    saved.modifierOverride = CMangaTool::kOverrideShift;
    tool.CopyFrom(saved);
    EXPECT_TRUE(tool.IsEdgeFlag());
    EXPECT_EQ(tool.modifierOverride, 1);
    EXPECT_EQ(tool.kind, 10);
    EXPECT_EQ(tool.brushVariant, 1);
    EXPECT_EQ(tool.shapeVariant, 2);
    EXPECT_EQ(tool.selectVariant, 3);
    EXPECT_EQ(tool.objectVariant, 4);
    EXPECT_EQ(tool.moveVariant, 5);
    EXPECT_EQ(tool.viewVariant, 6);
    EXPECT_EQ(tool.indexedTool, 7);
}

TEST(MangaTool, EachKindRemembersItsVariantAcrossToolChanges)
{
    CMangaTool tool;
    tool.SetObject();
    // Variant 2 of the object kind is the vertex delete tool. The second SetObject must bring it
    // back, so that setter may change the kind but not objectVariant.
    tool.SetSubKind(2);
    tool.SetEraser();
    tool.SetFrame();
    tool.SetSelectPolygon();
    tool.SetBrush();
    tool.SetObject();
    EXPECT_TRUE(tool.IsObjectVertexDelete());
    // The setters of the other kinds left these as they were set.
    EXPECT_EQ(tool.shapeVariant, 5);
    EXPECT_EQ(tool.selectVariant, 2);
    // SetEraser and SetBrush share this field, so the later SetBrush decides its value.
    EXPECT_EQ(tool.brushVariant, 0);
}

// SetSubKind writes into the variant of the current kind, so the same 3 gives IsViewAlt3 after
// SetHandMove and IsSelectLasso after SetSelectRect.
TEST(MangaTool, SubKindReachesOnlyKindsWithVariants)
{
    CMangaTool tool;
    tool.SetMove();
    tool.SetSubKind(1);
    EXPECT_TRUE(tool.IsMoveAlt());
    tool.SetHandMove();
    tool.SetSubKind(3);
    EXPECT_TRUE(tool.IsViewAlt3());
    tool.SetSubKind(4);
    EXPECT_TRUE(tool.IsViewAlt4());
    tool.SetSelectRect();
    tool.SetSubKind(3);
    EXPECT_TRUE(tool.IsSelectLasso());

    for (void (CMangaTool::*setter)() : {&CMangaTool::SetDivide, &CMangaTool::SetText, &CMangaTool::SetGrad}) {
        CMangaTool before;
        before.SetStamp();
        (before.*setter)();
        // Copied after the setter has run, so a difference found below can only come from
        // SetSubKind, which must not put its 2 into another kind's variant.
        CMangaTool after = before;
        after.SetSubKind(2);
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.brushVariant, before.brushVariant);
        EXPECT_EQ(after.shapeVariant, before.shapeVariant);
        EXPECT_EQ(after.selectVariant, before.selectVariant);
        EXPECT_EQ(after.objectVariant, before.objectVariant);
        EXPECT_EQ(after.moveVariant, before.moveVariant);
        EXPECT_EQ(after.viewVariant, before.viewVariant);
    }
}

TEST(MangaTool, IndexedToolNeedsItsKind)
{
    CMangaTool tool;
    tool.indexedTool = 3;
    for (int kind : {0, 1, 3, 4, 5, 6, 7, 8, 9})
        for (int index : {0, 3, 10}) {
            // Index 3 equals the stored one, so for that index only the kind can make the answer
            // false.
            tool.kind = kind;
            EXPECT_FALSE(tool.IsIndexedTool(index)) << kind << " " << index;
        }
    tool.kind = 10;
    EXPECT_TRUE(tool.IsIndexedTool(3));
    EXPECT_FALSE(tool.IsIndexedTool(0));
}

// Buttons for which a combined test holds, over all 26 buttons.
std::set<int> ButtonsWhere(const std::function<bool(const CMangaTool&)>& test)
{
    std::set<int> out;
    for (int b = 0; b < CMangaTool::kToolButtonCount; ++b) {
        // A new record for each button keeps the variants of earlier buttons out of the answer.
        CMangaTool tool;
        tool.SetByButton(b);
        if (test(tool))
            out.insert(b);
    }
    return out;
}

TEST(MangaTool, CombinedTestsOverTheToolBar)
{
    using reru::TStrokeShape;
    const std::set<int> brushes = {0, 1, 2, 3};

    EXPECT_EQ(ButtonsWhere([](const CMangaTool& t) { return t.IsBoxDragTool(); }), (std::set<int>{4, 5, 9, 16, 17}));
    EXPECT_EQ(ButtonsWhere([](const CMangaTool& t) { return t.IsTwoPointTool(); }), (std::set<int>{11, 13, 23}));
    EXPECT_EQ(ButtonsWhere([](const CMangaTool& t) { return t.IsLayerEditTool(); }),
              (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15}));
    EXPECT_EQ(ButtonsWhere([](const CMangaTool& t) { return t.IsPenLikeTool(); }), (std::set<int>{0, 21}));
    EXPECT_EQ(ButtonsWhere([](const CMangaTool& t) { return t.IsBrushLikeTool(); }), (std::set<int>{0, 1, 2, 3, 21}));
    // With the brush-like set above this covers buttons 0 to 21 without overlap: 21, IsSelectPen,
    // counts as brush-like, and the kind 7 buttons 22 to 25 are in neither set.
    EXPECT_EQ(ButtonsWhere([](const CMangaTool& t) { return t.IsNonBrushEditTool(); }),
              (std::set<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));

    // Fill polygon, line, frame and polygon selection count whatever the stroke shape; the brushes
    // join them only for polyline and polygon strokes.
    const std::set<int> clickTools = {6, 7, 8, 18};
    for (int shape = reru::StrokeFreehand; shape <= reru::StrokeCurve; ++shape) {
        SCOPED_TRACE("stroke shape " + std::to_string(shape));
        std::set<int> click = clickTools;
        if (shape == reru::StrokePolyline || shape == reru::StrokePolygon)
            click.insert(brushes.begin(), brushes.end());
        EXPECT_EQ(ButtonsWhere([shape](const CMangaTool& t) { return t.IsClickVertexTool(shape); }), click);
        EXPECT_EQ(ButtonsWhere([shape](const CMangaTool& t) { return t.IsCurveBrush(shape); }),
                  shape == reru::StrokeCurve ? brushes : std::set<int>{});
    }
}

TEST(MangaTool, OneRecordForTheProcess)
{
    CMangaTool& tool = reru::GetMangaTool();
    EXPECT_EQ(&tool, &reru::GetMangaTool());
    // The record outlives this test, so its state is saved here and put back at the end; otherwise
    // the hand tool would still be set for later tests in the process.
    const CMangaTool saved = tool;
    tool.SetHandRot();
    EXPECT_TRUE(reru::GetMangaTool().IsHandRot());
    tool.CopyFrom(saved);
}

} // namespace
