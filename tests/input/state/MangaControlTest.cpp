/*
 * Pins down the state that the tool panels and drawing code share: the brushes, the two colours,
 * the fill and selection settings and the stroke. The tests build a fresh control, change it
 * through its setters or directly through its public fields, and read it back through the getters.
 * They cover the starting values, the conversion of panel choices into stored numbers, and the
 * link that keeps the stroke on the same brush as the control.
 */
#include "input/state/MangaControl.h"

#include <gtest/gtest.h>

using namespace reru;

namespace {

// The starting brush is the control's own member, compared by address, and the stroke must already
// point to it before SetBrushInfo is called.
TEST(MangaControl, StartsWithItsOwnBrushBlackOnWhiteAndThePanelDefaults)
{
    CMangaControl c;
    EXPECT_EQ(c.GetBrushInfo(), &c.brushInfo);
    EXPECT_EQ(c.GetStroke().GetBrushInfo(), &c.brushInfo);
    EXPECT_EQ(c.GetStroke().GetPointCount(), 0);
    EXPECT_EQ(c.eraserInfo.Type(), BrushEraser);
    EXPECT_DOUBLE_EQ(c.eraserInfo.minR, 0.0);
    EXPECT_EQ(c.stampInfo.Type(), BrushPattern);
    EXPECT_DOUBLE_EQ(c.stampInfo.size, 30.0);
    EXPECT_FALSE(c.stampInfo.softEdge);
    EXPECT_EQ(c.GetForeColor(), 0xFF000000u);
    EXPECT_EQ(c.GetBackColor(), 0xFFFFFFFFu);

    // Values are widened to double so that integer and floating fields fit one table; the small
    // numbers here convert exactly, so plain equality holds. The name identifies the failing row.
    struct Field {
        const char* name;
        double value, expected;
    };
    for (Field f : {Field{"antiAlias", double(c.antiAlias), 1}, Field{"pressure", double(c.pressure), 1},
             Field{"pointerPressure", c.pointerPressure, 1.0}, Field{"curveInterpolation", double(c.curveInterpolation), 1},
             Field{"dotSize", double(c.dotSize), 1}, Field{"spoitIgnoreColor", double(c.spoitIgnoreColor), 1},
             Field{"spoitIgnoreDraft", double(c.spoitIgnoreDraft), 0}, Field{"lineWidth", c.lineWidth, 10.0},
             Field{"fillOpacity", double(c.fillOpacity), 255}, Field{"fillRoundRatio", c.fillRoundRatio, 1.0},
             Field{"bucketProtect", double(c.bucketProtect), 1}, Field{"bucketTolerance", double(c.bucketTolerance), 1},
             Field{"gradColor", double(c.gradColor), 1}, Field{"selectAntiAlias", double(c.selectAntiAlias), 1},
             Field{"wandRef", double(c.wandRef), 1}, Field{"wandTolerance", double(c.wandTolerance), 1},
             Field{"selectRoundRatio", c.selectRoundRatio, 1.0}, Field{"selectPenAntiAlias", double(c.selectPenAntiAlias), 1},
             Field{"divideUseEnvironment", double(c.divideUseEnvironment), 1},
             Field{"divideWidth", double(c.divideWidth), 4}, Field{"divideHeight", double(c.divideHeight), 8},
             Field{"brushShapeMode", double(c.brushShapeMode), 0}, Field{"taper", double(c.taper), 0},
             Field{"correction", double(c.correction), 0}, Field{"transparentColor", double(c.transparentColor), 0}}) {
        EXPECT_EQ(f.value, f.expected) << f.name;
    }
    EXPECT_EQ(c.stampPattern32, nullptr);
    EXPECT_EQ(c.stampPattern8, nullptr);
    EXPECT_EQ(c.stampPattern1, nullptr);
}

TEST(MangaControl, ColoursAreKeptOpaque)
{
    CMangaControl c;
    c.SetForeColor(0x00123456);
    EXPECT_EQ(c.foreColor, 0xFF123456u);
    EXPECT_EQ(c.GetForeColor(), 0xFF123456u);
    // Writing the field directly bypasses the setter, so the getter has to add the opaque alpha
    // itself.
    c.backColor = 0x00ABCDEF; // as a colour window might store it
    EXPECT_EQ(c.GetBackColor(), 0xFFABCDEFu);

    c.SwapColors();
    EXPECT_EQ(c.GetForeColor(), 0xFFABCDEFu);
    EXPECT_EQ(c.GetBackColor(), 0xFF123456u);
    c.ResetColors();
    EXPECT_EQ(c.GetForeColor(), 0xFF000000u);
    EXPECT_EQ(c.GetBackColor(), 0xFFFFFFFFu);
}

// Darkness is 255 less the mean of red, green and blue, with the mean's fraction cut off. Pure red
// has mean 85 and darkness 170. 00FF80 sums to 383, mean 127, darkness 128, while one more blue
// gives mean 128 and darkness 127. The bit is 1 from darkness 128 up, so those two neighbours fall
// on either side of it.
TEST(MangaControl, DarknessIsWhatGreyLayersPaintAndItsHalfIsTheBit)
{
    struct Case {
        uint32_t colour;
        int darkness, bit;
    };
    CMangaControl c;
    for (Case k : {Case{0xFF808080, 127, 0}, Case{0xFF7F7F7F, 128, 1}, Case{0xFF000000, 255, 1}, Case{0xFFFFFFFF, 0, 0},
             Case{0xFFFF0000, 170, 1}, Case{0xFF00FF80, 128, 1}, Case{0xFF00FF81, 127, 0}}) {
        c.SetForeColor(k.colour);
        c.SetBackColor(k.colour);
        EXPECT_EQ(c.ForeDarkness(), k.darkness) << std::hex << k.colour;
        EXPECT_EQ(c.BackDarkness(), k.darkness) << std::hex << k.colour;
        EXPECT_EQ(c.ForeBit(), k.bit) << std::hex << k.colour;
    }
}

TEST(MangaControl, PanelValuesBecomeOpacityAndGapClosing)
{
    struct Opacity {
        int percent, value;
    };
    for (Opacity o : {Opacity{50, 128}, Opacity{100, 255}, Opacity{0, 0}, Opacity{1, 3}, Opacity{99, 252},
             Opacity{-5, 0}, Opacity{300, 255}}) {
        CMangaControl c;
        c.SetFillOpacityPercent(o.percent);
        EXPECT_EQ(c.fillOpacity, o.value) << o.percent;
    }

    // The gap is picked by the index of the choice, so choice 2 gives 8. Switching the option off
    // gives 0 whatever the choice is.
    const int32_t gaps[] = {2, 4, 8, 12, 15};
    for (int i = 0; i < 5; ++i) {
        CMangaControl c;
        c.SetBucketLeak(true, i);
        c.SetWandLeak(true, i);
        EXPECT_EQ(c.bucketLeak, gaps[i]);
        EXPECT_EQ(c.wandLeak, gaps[i]);
        c.SetBucketLeak(false, i);
        EXPECT_EQ(c.bucketLeak, 0);
    }
    // An index just outside the five choices gives 0, the same as no gap closing, even with the
    // option on.
    EXPECT_EQ(CMangaControl::GapFromChoice(true, -1), 0);
    EXPECT_EQ(CMangaControl::GapFromChoice(true, 5), 0);
}

// The control keeps the address of the brush it is given and hands the same one to its stroke, so
// that brush has to outlive its use. Null is accepted and clears both; if only one changed,
// strokes would be drawn with a brush other than the active one.
TEST(MangaControl, TheActiveBrushDrawsTheStroke)
{
    CMangaControl c;
    CBrushInfo palette;
    c.SetBrushInfo(&palette);
    EXPECT_EQ(c.GetBrushInfo(), &palette);
    EXPECT_EQ(c.GetStroke().GetBrushInfo(), &palette);
    c.SetBrushInfo(nullptr);
    EXPECT_EQ(c.GetBrushInfo(), nullptr);
    EXPECT_EQ(c.GetStroke().GetBrushInfo(), nullptr);
}

TEST(MangaControl, StampTypeDecidesTheSoftEdgeAndShapeModesTheirTests)
{
    CMangaControl c;
    // Type 1 comes first because the soft edge starts off; testing 0 first would pass even if the
    // setter did nothing.
    c.SetStampType(1);
    EXPECT_TRUE(c.stampInfo.softEdge);
    c.SetStampType(0);
    EXPECT_FALSE(c.stampInfo.softEdge);

    EXPECT_FALSE(c.IsTaper());
    c.taper = 1;
    EXPECT_TRUE(c.IsTaper());

    // The mode is written straight to the field, so the shape tests must read it afresh each time,
    // and one mode must not answer to another's test.
    c.brushShapeMode = BrushShapeRectangle;
    EXPECT_TRUE(c.IsShapeRectangle());
    EXPECT_FALSE(c.IsShapeLine());
    EXPECT_FALSE(c.IsFreehand());
}

} // namespace
