/*
 * Pins the state that CBrushInfo, CBrushProperty and the kind table hand to the rest of the
 * program: defaults, option slots, clamps, predicates and copies. The checks work on brush objects
 * alone, without a canvas or a stroke. A kind setter picks the type and fills the option slots,
 * whose first `count` entries are live, and the predicates then answer from the type and a few
 * flags. The tables are indexed by the kind number 0 to 15, so a change of numbering or slot order
 * has to be made in all of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/BrushProperty.h"
#include "brush/StrokeMaterial.h"

namespace {

using reru::CBrushInfo;
using reru::CBrushProperty;

// Copies just the first `count` values. The slots behind them still hold defaults or the options
// of an earlier kind, so comparing the whole array would fail for reasons that don't matter.
std::vector<int> Values(const CBrushInfo& b)
{
    return std::vector<int>(b.property.values, b.property.values + b.property.count);
}

// Reaches each kind through its named setter, so the table test can compare that route with
// SetKind(number). A number outside 0 to 15 leaves the brush as it was.
void SetKindBy(CBrushInfo& b, int kind)
{
    switch (kind) {
    case 0: b.SetPen(); break;
    case 1: b.SetAir(); break;
    case 2: b.SetWatercolour(); break;
    case 3: b.SetEraser(); break;
    case 4: b.SetEdge(); break;
    case 5: b.SetEdge2(); break;
    case 6: b.SetBlur(); break;
    case 7: b.SetFinger(); break;
    case 8: b.SetMix(); break;
    case 9: b.SetScript(); break;
    case 10: b.SetBitmap(); break;
    case 11: b.SetBitmapWatercolour(); break;
    case 12: b.SetScatter(); break;
    case 13: b.SetScatterWatercolour(); break;
    case 14: b.SetPattern(); break;
    case 15: b.SetRoller(); break;
    }
}

TEST(BrushInfo, NewBrushIsAnUnnamedPenWithoutOptions)
{
    CBrushInfo b;
    EXPECT_EQ(b.Type(), 0);
    EXPECT_EQ(b.name, L"NONAME");
    EXPECT_EQ(b.size, 10.0);
    EXPECT_EQ(b.savedSize, 10.0);
    EXPECT_EQ(b.alpha, 1.0);
    EXPECT_EQ(b.minR, 0.0);
    EXPECT_TRUE(b.pressWidth);
    EXPECT_FALSE(b.pressTrans);
    EXPECT_EQ(b.control, 1.0);
    EXPECT_EQ(b.group, -1);
    EXPECT_EQ(b.correction, -1);
    EXPECT_EQ(b.lineWidth, 1);
    EXPECT_EQ(b.materials, nullptr);
    EXPECT_EQ(b.property.count, 0);
    EXPECT_EQ(b.MaterialCount(), 0);
    double scale = -1;
    EXPECT_EQ(b.FirstMaterial(), nullptr);
    EXPECT_EQ(b.MaterialAt(0, scale), nullptr);
    EXPECT_EQ(b.RandomMaterial(scale), nullptr);
    EXPECT_EQ(b.NextMaterial(scale), nullptr);

    // Numbers outside the stored kinds 0 to 15 must not end up in the type. That includes 16 to
    // 18, which exist for drawing only and are set through the field directly in KindPredicates.
    for (int kind : {16, 17, 18, 19, -1, 100}) {
        b.SetKind(kind);
        EXPECT_EQ(b.Type(), 0) << kind;
    }
}

// Runs every kind through both routes, the named setter and SetKind, and expects the same type,
// values, names and pressure flag from each.
TEST(BrushInfo, KindSettersInstallTheirSlots)
{
    struct Case {
        int kind;
        std::vector<int> values;
        std::vector<std::wstring> names;
        bool pressTrans;
    };
    // The position in `values` and `names` is the slot number that other code indexes by, so
    // inserting an option in the middle shifts the meaning of those after it. The values serve as
    // both the starting and the default values.
    const Case cases[] = {
        {0, {}, {}, false},
        {1, {}, {}, false},
        {2, {70, 30}, {L"混ざりやすさ", L"色補充"}, false},
        {3, {}, {}, false},
        {4, {25}, {L"ふち幅 (%)"}, false},
        {5, {2}, {L"ふち幅 (px)"}, false},
        {6, {40}, {L"ぼかし量"}, false},
        {7, {}, {}, false},
        {8, {}, {}, false},
        {9, {}, {}, false},
        {10, {50, 1, 50, 0, 1, 0, 0},
         {L"描画間隔", L"沿って回転", L"回転角", L"ランダム回転", L"前景色の適用", L"色ジッター", L"色相ジッター"},
         false},
        {11, {25, 1, 50, 0, 70, 30},
         {L"描画間隔", L"沿って回転", L"回転角", L"ランダム回転", L"混ざりやすさ", L"色補充"}, true},
        {12, {20, 30, 20, 0, 50, 100, 1, 40, 0},
         {L"散布強さ", L"粒子サイズ", L"粒子ランダム", L"沿って回転", L"回転角", L"ランダム回転", L"前景色の適用",
          L"色ジッター", L"色相ジッター"},
         true},
        {13, {80, 50, 20, 0, 50, 100, 70, 30},
         {L"散布強さ", L"粒子サイズ", L"粒子ランダム", L"沿って回転", L"回転角", L"ランダム回転", L"混ざりやすさ",
          L"色補充"},
         true},
        {14, {0}, {L"前景色の適用"}, false},
        {15, {1, 0, 0, 0, 1, 0},
         {L"カラーを適用", L"色相", L"色相ジッター", L"一巡だけ描画", L"繰り返し描画", L"ランダム描画"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (bool bySetKind : {false, true}) {
            CBrushInfo b;
            b.SetBlur(); // start from another kind with options, so every setter has work to do
            // A setter called for the kind already set changes nothing, so blur would pass here
            // without installing anything. Going through the pen first sets the count to 0 and
            // makes SetBlur do its work.
            if (c.kind == 6)
                b.SetPen();
            if (bySetKind)
                b.SetKind(c.kind);
            else
                SetKindBy(b, c.kind);
            EXPECT_EQ(b.Type(), c.kind);
            EXPECT_EQ(Values(b), c.values);
            for (size_t i = 0; i < c.names.size(); ++i) {
                EXPECT_EQ(b.property.names[i], c.names[i]) << i;
                EXPECT_EQ(b.property.defaults[i], c.values[i]) << i;
                EXPECT_EQ(b.property.hints[i], L"hint") << i;
            }
            // A new brush has pressTrans off, so a true here was switched on by the setter itself;
            // kinds 11, 12 and 13 do that.
            EXPECT_EQ(b.pressTrans, c.pressTrans);
        }
    }
}

TEST(BrushInfo, SlotBoundsOffsetsAndDependencies)
{
    struct Slot {
        int kind, slot, min, max, offset, dependsOn;
    };
    // An offset changes what is displayed, not what is stored, and dependsOn holds the slot number
    // of another option or -1 for none. For kind 12, slots 7 and 8 (the two jitters) depend on
    // slot 6 (apply the foreground colour); kind 10 has the same pair at 5 and 6, depending on 4.
    const Slot slots[] = {
        {4, 0, 5, 80, 0, -1},    {5, 0, 1, 100, 0, -1},   {10, 0, 2, 100, 0, -1}, {10, 1, 0, 1, 0, -1},
        {10, 2, 0, 100, -50, -1}, {10, 4, 0, 1, 0, -1},    {10, 5, 0, 100, 0, 4},   {10, 6, 0, 100, 0, 4},
        {11, 2, 0, 100, -50, -1}, {11, 4, 0, 100, 0, -1},  {12, 0, 1, 100, 0, -1},  {12, 1, 5, 100, 0, -1},
        {12, 4, 0, 100, -50, -1}, {12, 7, 0, 100, 0, 6},   {12, 8, 0, 100, 0, 6},   {13, 1, 5, 100, 0, -1},
        {13, 4, 0, 100, -50, -1}, {13, 7, 0, 100, 0, -1},  {14, 0, 0, 1, 0, -1},    {15, 3, 0, 1, 0, -1},
        {15, 1, 0, 100, 0, -1},
    };
    for (const Slot& s : slots) {
        CBrushInfo b;
        b.SetKind(s.kind);
        const CBrushProperty& p = b.property;
        EXPECT_EQ(p.mins[s.slot], s.min) << s.kind << "/" << s.slot;
        EXPECT_EQ(p.maxs[s.slot], s.max) << s.kind << "/" << s.slot;
        EXPECT_EQ(p.displayOffsets[s.slot], s.offset) << s.kind << "/" << s.slot;
        EXPECT_EQ(p.dependsOn[s.slot], s.dependsOn) << s.kind << "/" << s.slot;
    }
    // The rotation angle shows -50 .. 50 for its stored 0 .. 100.
    CBrushInfo b;
    b.SetBitmap();
    EXPECT_EQ(b.property.mins[2] + b.property.displayOffsets[2], -50);
    EXPECT_EQ(b.property.maxs[2] + b.property.displayOffsets[2], 50);
}

// Choosing the current kind again must not wipe what the user has set. Both routes are tried: the
// 77 would fall back to the default 20, and pressTrans would turn on again, if either reinstalled
// the slots.
TEST(BrushInfo, SetterOfTheSameKindKeepsTheOptions)
{
    CBrushInfo b;
    b.SetScatter();
    b.property.values[0] = 77;
    b.pressTrans = false;
    b.SetScatter();
    b.SetKind(12);
    EXPECT_EQ(b.property.values[0], 77);
    EXPECT_FALSE(b.pressTrans);

    // Kinds without options only hide the old slots.
    b.SetPen();
    // Only the count drops to 0, while the value and name of slot 0 stay behind. Code that reads
    // slots therefore has to check the count first.
    EXPECT_EQ(b.property.count, 0);
    EXPECT_EQ(b.property.values[0], 77);
    EXPECT_EQ(b.property.names[0], L"散布強さ");
}

// SetSize keeps the size within 0.1 to 2000 and leaves savedSize at its 10. SetMinR keeps its
// fraction within 0 to 1.
TEST(BrushInfo, SizesAndMinimumWidthAreClamped)
{
    struct Case {
        double in, want;
    };
    for (const Case& c : {Case{0.01, 0.1}, Case{5000, 2000}, Case{33.5, 33.5}, Case{-4, 0.1}}) {
        CBrushInfo b;
        b.SetSize(c.in);
        EXPECT_EQ(b.size, c.want) << c.in;
        EXPECT_EQ(b.savedSize, 10.0);
    }
    for (const Case& c : {Case{1.5, 1.0}, Case{-0.5, 0.0}, Case{0.3, 0.3}}) {
        CBrushInfo b;
        b.SetMinR(c.in);
        EXPECT_EQ(b.minR, c.want) << c.in;
    }

    CBrushInfo b;
    // SetBasic writes size and savedSize together and stores its arguments as given, so 5000 and a
    // minimum of 1.5 survive it. The sizes come into range only with ClampSizes.
    b.SetBasic(5000, false, true, 1.5);
    EXPECT_EQ(b.size, 5000);
    EXPECT_EQ(b.savedSize, 5000);
    EXPECT_FALSE(b.pressWidth);
    EXPECT_TRUE(b.pressTrans);
    EXPECT_EQ(b.minR, 1.5);
    // The two sizes now break opposite limits, which shows that each is clamped on its own: 5000
    // becomes 2000 and 0.0 becomes 0.1.
    b.savedSize = 0.0;
    b.ClampSizes();
    EXPECT_EQ(b.size, 2000);
    EXPECT_EQ(b.savedSize, 0.1);
}

// The width runs linearly from minR of the size at no pressure to the full size at pressure 1.
// With size 20, minR 0.25 and pressure 0.5 that is 20 x (0.25 + 0.75 x 0.5) = 12.5. CurrentWidth
// does the same with the brush's own size, 40 x 0.625 = 25, and without pressWidth the pressure is
// ignored.
TEST(BrushInfo, WidthAndPressureCurve)
{
    CBrushInfo b;
    b.SetMinR(0.25);
    EXPECT_DOUBLE_EQ(b.WidthAt(20, 0.5), 12.5);
    EXPECT_DOUBLE_EQ(b.WidthAt(20, 0.0), 5.0);
    EXPECT_DOUBLE_EQ(b.WidthAt(20, 1.0), 20.0);
    b.SetSize(40);
    EXPECT_DOUBLE_EQ(b.CurrentWidth(0.5), 25.0);
    b.pressWidth = false;
    EXPECT_EQ(b.WidthAt(20, 0.5), 20.0);

    EXPECT_EQ(b.PressureCurve(-0.2), 0.0);
    EXPECT_DOUBLE_EQ(b.PressureCurve(0.5), 0.5);
    // `control` acts as an exponent, 0.5 squared being 0.25. Negative pressure has to be cut to 0
    // first, since squaring -0.2 would give 0.04.
    b.control = 2.0;
    EXPECT_DOUBLE_EQ(b.PressureCurve(0.5), 0.25);
    EXPECT_EQ(b.PressureCurve(-0.2), 0.0);
}

TEST(BrushInfo, KindPredicates)
{
    // Per kind 0 .. 15: soft edge, taper, image, watercolour, edge, blur, soft scale (soft edge
    // off / on), accumulating (off / on), dither.
    struct Row {
        bool soft, taper, image, wc, edge, blur, scaleOff, scaleOn, accOff, accOn, dither;
    };
    const Row rows[16] = {
        /* 0 */ {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        /* 1 */ {0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1},
        /* 2 */ {1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1},
        /* 3 */ {1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1},
        /* 4 */ {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1},
        /* 5 */ {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1},
        /* 6 */ {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0},
        /* 7 */ {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        /* 8 */ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        /* 9 */ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        /* 10 */ {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        /* 11 */ {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        /* 12 */ {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        /* 13 */ {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        /* 14 */ {1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0},
        /* 15 */ {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int kind = 0; kind < 16; ++kind) {
        SCOPED_TRACE(kind);
        const Row& r = rows[kind];
        CBrushInfo b;
        b.SetKind(kind);
        EXPECT_EQ(b.AllowsSoftEdge(), r.soft);
        EXPECT_EQ(b.AllowsIriNuki(), r.taper);
        EXPECT_EQ(b.IsImageKind(), r.image);
        EXPECT_EQ(b.IsWatercolourKind(), r.wc);
        EXPECT_EQ(b.IsEdgeKind(), r.edge);
        EXPECT_EQ(b.IsBlur(), r.blur);
        EXPECT_EQ(b.UsesSoftScale(), r.scaleOff);
        EXPECT_EQ(b.IsAccumulating(), r.accOff);
        EXPECT_EQ(b.CanDither(), r.dither);
        // The flag counts only where the kind allows a soft edge. It turns soft scaling on for
        // kinds 2, 3 and 14 and accumulation on for kind 3, and leaves the pen at false for both.
        b.softEdge = true;
        EXPECT_EQ(b.UsesSoftScale(), r.scaleOn);
        EXPECT_EQ(b.IsAccumulating(), r.accOn);
    }
    // The drawing-only kinds.
    CBrushInfo b;
    for (int kind : {16, 17, 18}) {
        // Written straight to the field, because SetKind does not take these numbers.
        b.type = kind;
        EXPECT_TRUE(b.CanDither()) << kind;
        EXPECT_FALSE(b.AllowsIriNuki()) << kind;
        EXPECT_FALSE(b.IsImageKind()) << kind;
    }
}

TEST(BrushInfo, OpaqueOnlyAtFullOpacityWithoutPressureToOpacity)
{
    CBrushInfo b;
    EXPECT_TRUE(b.IsOpaque());
    // Opacity is compared without tolerance, so even 0.999 counts as translucent.
    b.alpha = 0.999;
    EXPECT_FALSE(b.IsOpaque());
    b.alpha = 1.0;
    b.pressTrans = true;
    EXPECT_FALSE(b.IsOpaque());
}

// Assignment and copy construction take over the settings and the pointer to the tips, but not the
// paint, which belongs to the stroke a brush is drawing. An assigned brush keeps the paint it had
// (200, not 12); a newly constructed copy starts at 0.
TEST(BrushInfo, CopiesShareTipsAndLeaveTheirOwnPaint)
{
    reru::CStrokeMaterialMulti tips;
    CBrushInfo source;
    source.SetScatter();
    source.name = L"spray";
    source.materials = &tips;
    source.property.values[3] = 1;
    source.scatterCarry = 0.75;
    source.imageFile = L"dots.png";
    source.paint.red = 12;

    CBrushInfo target;
    target.paint.red = 200;
    target.paint.loadColor = 0xFF112233u;
    target = source;
    EXPECT_EQ(target.Type(), 12);
    EXPECT_EQ(target.name, L"spray");
    EXPECT_EQ(target.materials, &tips);
    EXPECT_EQ(target.property.values[3], 1);
    EXPECT_EQ(target.property.count, 9);
    EXPECT_EQ(target.scatterCarry, 0.75);
    EXPECT_EQ(target.imageFile, L"dots.png");
    EXPECT_EQ(target.paint.red, 200);
    EXPECT_EQ(target.paint.loadColor, 0xFF112233u);
    EXPECT_EQ(target.MaterialCount(), 1);

    const CBrushInfo copy(source);
    EXPECT_EQ(copy.materials, &tips);
    EXPECT_EQ(copy.property.names[0], L"散布強さ");
    EXPECT_EQ(copy.paint.red, 0.0);
}

TEST(BrushProperty, ResetSetOptionAndClamp)
{
    CBrushProperty p;
    EXPECT_EQ(p.count, 0);
    for (int i = 0; i < CBrushProperty::kSlots; ++i) {
        EXPECT_EQ(p.names[i], L"name");
        EXPECT_EQ(p.hints[i], L"hint");
        EXPECT_EQ(p.values[i], 50);
        EXPECT_EQ(p.mins[i], 0);
        EXPECT_EQ(p.maxs[i], 100);
        EXPECT_EQ(p.defaults[i], 50);
        EXPECT_EQ(p.displayOffsets[i], 0);
        EXPECT_EQ(p.dependsOn[i], -1);
    }

    p.displayOffsets[2] = -50;
    p.dependsOn[2] = 1;
    // The arguments are slot, minimum, maximum and starting value. SetOption also resets the
    // display offset and the dependency, so code that wants either must set it after this call.
    p.SetOption(2, 5, 80, 25);
    EXPECT_EQ(p.values[2], 25);
    EXPECT_EQ(p.defaults[2], 25);
    EXPECT_EQ(p.displayOffsets[2], 0);
    EXPECT_EQ(p.dependsOn[2], -1);
    // Slot numbers outside the array are ignored, and the slots at both ends keep their 50.
    p.SetOption(-1, 1, 2, 3);
    p.SetOption(10, 1, 2, 3);
    EXPECT_EQ(p.values[0], 50);
    EXPECT_EQ(p.values[9], 50);

    p.values[0] = 120;
    p.values[2] = 0;
    p.values[3] = 99;
    p.ClampValues();
    EXPECT_EQ(p.values[0], 100);
    EXPECT_EQ(p.values[2], 5);
    EXPECT_EQ(p.values[3], 99);
    // Crossed bounds: the maximum wins.
    p.mins[4] = 60;
    // The value is still 50, below the minimum and above the maximum. Raising it to 60 first and
    // capping it last gives 40; the other order would give 60, and std::clamp is undefined for
    // crossed bounds.
    p.maxs[4] = 40;
    p.ClampValues();
    EXPECT_EQ(p.values[4], 40);
}

// Checks the table in both directions, number to name and name to number. An unknown number gives
// null and an unknown name gives -1; names are matched with case, so "Pen" is not found.
TEST(BrushKinds, XmlNamesOfTheStoredKinds)
{
    const char* names[16] = {"pen",    "air",     "wc",       "erase",  "edge",     "edge2",
                             "blur",   "finger",  "mix",      "program", "bitmap",  "bitmapwc",
                             "scatter", "scatterwc", "pattern", "roller"};
    for (int kind = 0; kind < 16; ++kind) {
        ASSERT_NE(reru::FindBrushKind(kind), nullptr);
        EXPECT_EQ(reru::FindBrushKind(kind)->xmlType, names[kind]);
        EXPECT_EQ(reru::BrushKindFromXmlType(names[kind]), kind);
    }
    EXPECT_EQ(reru::FindBrushKind(16), nullptr);
    EXPECT_EQ(reru::FindBrushKind(-1), nullptr);
    EXPECT_EQ(reru::BrushKindFromXmlType("Pen"), -1);
    EXPECT_EQ(reru::BrushKindFromXmlType(""), -1);
}

} // namespace
