/*
 * Puts chosen coverage values into the brush's work buffers and checks what compositing makes of
 * them on 32-, 8- and 1-bit layers. Expected pixels often come from running the span kernels
 * directly on the start value, so those checks pin the mode, colour and buffer picked for a brush
 * kind, not the kernel arithmetic. Layers are altered after their start copy is taken, which makes
 * the restore from that copy visible. The last test draws whole strokes and compares the layer
 * built up move by move with a full rebuild and with a masked reference stroke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "BrushCanvas.h"
#include "brush/MangaBrush.h"
#include "brush/PaintColor.h"
#include "brush/ScriptGlobals.h"
#include "image/SpanKernels1.h"
#include "image/SpanKernels32.h"
#include "image/SpanKernels8.h"

namespace {

using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::Pen;
using reru::NRECT;

// Work buffers are addressed at layer position plus origin: layer (20, 20) takes its coverage from
// buffer (23, 22). The two offsets differ and are not zero, so a dropped or swapped offset misses
// the marked pixels.
constexpr int kOx = 3, kOy = 2;
constexpr uint32_t kFore = 0xFF2060C0;
constexpr uint32_t kBack = 0xFFE0D0A0;

// One pixel through a coverage kernel, the reference for where compositing should land.
uint32_t Kernel32(int mode, uint32_t colour, uint32_t under, uint8_t coverage)
{
    // The pixel under the paint is a by-value copy that the kernel blends into, so a result can be
    // passed in again as the base of a second call, as the edge pen test does.
    reru::TDrawMode m;
    m.mode = mode;
    m.color = colour;
    reru::BltLine8To32(m, &coverage, 0, &under, 0, 1);
    return under;
}
// The same single-pixel reference for 16-bit coverage, which the airbrush builds up in work16.
uint32_t Kernel16To32(int mode, uint32_t colour, uint32_t under, uint16_t coverage)
{
    reru::TDrawMode m;
    m.mode = mode;
    m.color = colour;
    reru::BltLine16To32(m, &coverage, 0, &under, 0, 1);
    return under;
}
// On 8-bit layers an ink value takes the place of the colour.
uint8_t Kernel8(int mode, uint8_t value, uint8_t under, uint8_t coverage)
{
    reru::TDrawMode8 m;
    m.mode = mode;
    m.value = value;
    reru::BltLine8(m, &coverage, 0, &under, 0, 1);
    return under;
}
uint8_t Kernel16To8(int mode, uint8_t value, uint8_t under, uint16_t coverage)
{
    reru::TDrawMode8 m;
    m.mode = mode;
    m.value = value;
    reru::BltLine16To8(m, &coverage, 0, &under, 0, 1);
    return under;
}

// The order in the constructor matters: the start copy is taken first, and the stray pixels go in
// only afterwards, so they exist in the layer but not in the copy. The brush is bound to addresses
// inside canvas, so a setup is used where it is built and not copied.
struct Setup32 {
    Canvas32 canvas{64, 48, 0xFFFFFFFF};
    Pen pen{reru::BrushPen};

    explicit Setup32(int kind, uint32_t start = 0xC0808080)
    {
        // A half-tone, partly transparent start replaces the opaque white one, so that changes to
        // alpha show as well as changes to colour. The start copy has to be taken again to match.
        canvas.layer.Fill(start);
        canvas.start.Copy(canvas.layer);
        // Only the brush changes kind; pen.info stays a BrushPen, so the expected results depend
        // on the kind held by the brush.
        pen.brush.SetKind(kind);
        pen.brush.SetOrigin(kOx, kOy);
        pen.settings.foreColor = kFore;
        pen.settings.backColor = kBack;
        EXPECT_TRUE(Bind(pen.brush, canvas));
        // Something the restore must undo.
        canvas.layer.SetPixel(20, 20, 0x12345678);
        canvas.layer.SetPixel(21, 20, 0x12345678);
    }
    // The rectangle is x, y, width and height in layer coordinates. It covers 10 to 29 both ways,
    // so (20, 20) and (25, 20) are inside and (5, 5) is not.
    void Composite() { pen.brush.Composite32(pen.info, pen.settings, NRECT(10, 10, 20, 20)); }
    uint32_t At(int x, int y) const { return canvas.layer.GetPixel(x, y); }
};

TEST(BrushComposite, ThirtyTwoBitKindsPaintTheirBufferOverTheStartCopy)
{
    struct Case {
        int kind;
        bool keepAlpha, eraseMode;
        int mode;          // draw mode expected through the 8-bit buffer
        uint32_t colour;
    };
    // Erasing takes precedence over keeping alpha: mode 30 is expected with either setting. A pen
    // in erase mode still passes its fore colour, while the eraser kinds pass 0.
    const Case cases[] = {
        {reru::BrushPen, false, false, 39, kFore},       {reru::BrushPen, true, false, 6, kFore},
        {reru::BrushPen, false, true, 30, kFore},        {reru::BrushPen, true, true, 30, kFore},
        {reru::BrushDotPen, false, false, 39, kFore},    {reru::BrushEraser, false, false, 30, 0},
        {reru::BrushEraser, true, false, 30, 0},         {reru::BrushDotEraser, false, false, 30, 0},
    };
    for (const Case& c : cases) {
        Setup32 s(c.kind);
        s.pen.brush.SetKeepAlpha(c.keepAlpha);
        s.pen.brush.eraseMode = c.eraseMode;
        s.canvas.density.work8.SetPixel(20 + kOx, 20 + kOy, 200);
        s.canvas.density.work8.SetPixel(25 + kOx, 20 + kOy, 255);
        s.canvas.density.work8.SetPixel(5 + kOx, 5 + kOy, 255); // outside the rectangle
        s.Composite();
        const char* what = c.keepAlpha ? " keep alpha" : "";
        EXPECT_EQ(s.At(20, 20), Kernel32(c.mode, c.colour, 0xC0808080, 200)) << c.kind << what;
        EXPECT_EQ(s.At(25, 20), Kernel32(c.mode, c.colour, 0xC0808080, 255)) << c.kind << what;
        // This pixel held a stray value and has no coverage, so it shows the restore alone.
        EXPECT_EQ(s.At(21, 20), 0xC0808080u) << c.kind << " restored";
        EXPECT_EQ(s.At(5, 5), 0xC0808080u) << c.kind << " outside";
    }
}

TEST(BrushComposite, PaintingKeepsAlphaWithProtectAlphaAndErasingClearsFully)
{
    Setup32 keep(reru::BrushPen);
    keep.pen.brush.SetKeepAlpha(true);
    keep.canvas.density.work8.SetPixel(20 + kOx, 20 + kOy, 255);
    keep.Composite();
    // At full coverage the colour is replaced completely while alpha stays at the start's 0xC0.
    EXPECT_EQ(keep.At(20, 20) >> 24, 0xC0u);
    EXPECT_EQ(keep.At(20, 20) & 0xFFFFFF, kFore & 0xFFFFFF);

    Setup32 erase(reru::BrushEraser);
    erase.canvas.density.work8.SetPixel(20 + kOx, 20 + kOy, 255);
    erase.canvas.density.work8.SetPixel(25 + kOx, 20 + kOy, 0x40);
    erase.Composite();
    // Full coverage clears the colour bytes too, not just alpha.
    EXPECT_EQ(erase.At(20, 20), 0u);
    // Erasing subtracts coverage from alpha, 0xC0 - 0x40 = 0x80, and leaves the colour. Scaling
    // alpha by the uncovered share would give about 0x90.
    EXPECT_EQ(erase.At(25, 20), 0x80808080u);
}

// workA8 holds the outline coverage and workB8 the inside. The pixel at x = 25 has both, so it
// reveals the order in which they are painted.
TEST(BrushComposite, EdgePensPaintTheOutlineThenTheFill)
{
    for (const int kind : {reru::BrushEdge, reru::BrushEdge2}) {
        Setup32 s(kind);
        s.canvas.density.workA8.SetPixel(20 + kOx, 20 + kOy, 255);
        s.canvas.density.workA8.SetPixel(25 + kOx, 20 + kOy, 255);
        s.canvas.density.workB8.SetPixel(25 + kOx, 20 + kOy, 128);
        s.Composite();
        EXPECT_EQ(s.At(20, 20), Kernel32(39, kFore, 0xC0808080, 255)) << kind;
        // The inner call is the outline in the fore colour, and its result is the base for the
        // fill in the back colour at coverage 128. The partial coverage lets the outline show
        // through.
        EXPECT_EQ(s.At(25, 20), Kernel32(39, kBack, Kernel32(39, kFore, 0xC0808080, 255), 128)) << kind;
    }
}

TEST(BrushComposite, AirbrushPaintsThroughTheSixteenBitCoverage)
{
    for (const bool eraseMode : {false, true}) {
        Setup32 s(reru::BrushAir);
        s.pen.brush.eraseMode = eraseMode;
        // work8 stays empty, so compositing from the wrong buffer would leave just the restored
        // start value.
        s.canvas.density.work16.SetPixel(20 + kOx, 20 + kOy, 40000);
        s.Composite();
        EXPECT_EQ(s.At(20, 20), Kernel16To32(eraseMode ? 30 : 39, kFore, 0xC0808080, 40000)) << eraseMode;
        EXPECT_EQ(s.At(21, 20), 0xC0808080u);
    }
}

TEST(BrushComposite, KindsWithoutCompositingLeaveTheLayerAlone)
{
    // The kinds that write a 32-bit layer themselves (scripts drawing straight into it, the
    // bitmap and scatter tips) and a kind that matches no renderer.
    for (const int kind : std::initializer_list<int>{reru::BrushScript, reru::BrushBitmap, reru::BrushScatter, 19}) {
        Setup32 s(kind);
        s.pen.brush.scriptDrawMode = 0; // script shapes straight into the layer
        s.canvas.density.work8.SetPixel(20 + kOx, 20 + kOy, 255);
        s.Composite();
        // The stray value survives, so not even the restore ran. For these kinds a restore would
        // wipe out what they had already drawn into the layer.
        EXPECT_EQ(s.At(20, 20), 0x12345678u) << kind;
    }
}

TEST(BrushComposite, ScriptShapesInCoverageModeCompositeLikeThePenAndEraser)
{
    // With scriptDrawMode at 1 the script kind has to restore the layer and paint from work8,
    // using the pen's modes: 39 to paint and 30 to erase.
    for (const bool eraseMode : {false, true}) {
        Setup32 s(reru::BrushScript);
        s.pen.brush.scriptDrawMode = 1;
        s.pen.brush.eraseMode = eraseMode;
        s.canvas.density.work8.SetPixel(20 + kOx, 20 + kOy, 200);
        s.Composite();
        EXPECT_EQ(s.At(20, 20), Kernel32(eraseMode ? 30 : 39, kFore, 0xC0808080, 200)) << eraseMode;
        EXPECT_EQ(s.At(21, 20), 0xC0808080u);
    }
}

TEST(BrushComposite, LargeScriptAreasCompositeCellByCell)
{
    // Marked cells spanning more than 1000 pixels: each cell is restored and painted, the
    // rectangle is not. Up to 1000 pixels the rectangle is.
    struct Case {
        int secondColumn;
        bool byCells;
    };
    // Cells are 128 pixels wide. Marking column 9 stretches the span to 10 * 128 = 1280 pixels,
    // over the limit, while column 6 ends at 7 * 128 = 896, under it.
    for (const Case& c : {Case{9, true}, Case{6, false}}) {
        Canvas32 canvas(1300, 140, 0xFFFFFFFF);
        Pen pen(reru::BrushPen);
        pen.brush.SetKind(reru::BrushScript);
        pen.brush.scriptDrawMode = 1;
        ASSERT_TRUE(Bind(pen.brush, canvas));
        pen.brush.scriptCells.Init(1300, 140, 128);
        pen.brush.scriptCells.SetCell(0, 0, 1);
        pen.brush.scriptCells.SetCell(c.secondColumn, 0, 1);
        // Coverage is full everywhere, so whether a pixel is painted depends only on the area
        // chosen for compositing.
        canvas.density.work8.FillRect(0, 0, 1300, 140, 255);
        canvas.layer.SetPixel(300, 10, 0x11111111); // inside the rectangle, in no marked cell
        pen.brush.Composite32(pen.info, pen.settings, NRECT(0, 0, 400, 100));
        const int inSecond = c.secondColumn * 128 + 5;
        // The pixel lies in the first cell and in the rectangle, so both cases paint it. The
        // settings keep their default fore colour, which comes out as opaque black.
        EXPECT_EQ(canvas.layer.GetPixel(10, 10), 0xFF000000u) << c.byCells;
        // Row 120 is below the 100-row rectangle but inside the first cell, which reaches row 127.
        EXPECT_EQ(canvas.layer.GetPixel(10, 120), c.byCells ? 0xFF000000u : 0xFFFFFFFFu) << c.byCells;
        // The probe is at x = 1157 or 773, in both cases to the right of the rectangle's 400
        // columns.
        EXPECT_EQ(canvas.layer.GetPixel(inSecond, 10), c.byCells ? 0xFF000000u : 0xFFFFFFFFu) << c.byCells;
        // Column 300 belongs to cell 2 (256 to 383), which is unmarked. By cells the stray pixel
        // is neither restored nor painted.
        EXPECT_EQ(canvas.layer.GetPixel(300, 10), c.byCells ? 0x11111111u : 0xFF000000u) << c.byCells;
    }
}

// The 8-bit counterpart of Setup32. The canvas constructor has already copied the 90 fill into the
// start, so the stray 7 written after binding is the only difference between layer and start.
struct Setup8 {
    Canvas8 canvas{64, 48, 90};
    Pen pen{reru::BrushPen};

    explicit Setup8(int kind)
    {
        pen.brush.SetKind(kind);
        pen.brush.SetOrigin(kOx, kOy);
        pen.settings.foreColor = kFore; // ink 255 - mean(0x20, 0x60, 0xC0) = 149
        pen.settings.backColor = kBack; // ink 255 - mean(0xE0, 0xD0, 0xA0) = 58
        EXPECT_TRUE(Bind(pen.brush, canvas));
        canvas.layer.SetPixel(21, 20, 7);
    }
    void Composite() { pen.brush.Composite8(pen.info, pen.settings, NRECT(10, 10, 20, 20)); }
    int At(int x, int y) const { return canvas.layer.GetPixel(x, y); }
};

TEST(BrushComposite, EightBitKindsPaintInkValues)
{
    // The mean is cut to a whole number before the subtraction: 320 / 3 gives 106 and 255 - 106 =
    // 149, where rounding the exact 148.33 would give 148. For the back colour 592 / 3 gives 197,
    // which leaves 58.
    EXPECT_EQ(reru::InkOf(kFore), 149);
    EXPECT_EQ(reru::InkOf(kBack), 58);
    struct Case {
        int kind;
        bool eraseMode;
        int mode;
        int value;
    };
    // Erasing is expected through mode 4 with value 0, whether it comes from the kind or from
    // eraseMode; an eraser with eraseMode set does not turn back into a pen.
    const Case cases[] = {
        {reru::BrushPen, false, 25, 149},    {reru::BrushPen, true, 4, 0},      {reru::BrushDotPen, false, 25, 149},
        {reru::BrushEraser, false, 4, 0},    {reru::BrushEraser, true, 4, 0},   {reru::BrushDotEraser, false, 4, 0},
    };
    for (const Case& c : cases) {
        Setup8 s(c.kind);
        s.pen.brush.eraseMode = c.eraseMode;
        s.canvas.density.work8.SetPixel(20 + kOx, 20 + kOy, 200);
        s.canvas.density.work8.SetPixel(25 + kOx, 20 + kOy, 255);
        s.Composite();
        EXPECT_EQ(s.At(20, 20), Kernel8(c.mode, uint8_t(c.value), 90, 200)) << c.kind << " " << c.eraseMode;
        EXPECT_EQ(s.At(25, 20), Kernel8(c.mode, uint8_t(c.value), 90, 255)) << c.kind << " " << c.eraseMode;
        EXPECT_EQ(s.At(21, 20), 90) << c.kind;
    }
    // Full coverage paints the ink itself or erases everything.
    Setup8 pen(reru::BrushPen);
    pen.canvas.density.work8.SetPixel(20 + kOx, 20 + kOy, 255);
    pen.Composite();
    EXPECT_EQ(pen.At(20, 20), 149);
}

TEST(BrushComposite, EightBitAirbrushAndEdgePens)
{
    for (const bool eraseMode : {false, true}) {
        Setup8 air(reru::BrushAir);
        air.pen.brush.eraseMode = eraseMode;
        air.canvas.density.work16.SetPixel(20 + kOx, 20 + kOy, 40000);
        air.Composite();
        // The airbrush erases differently from the pen: it stays in mode 25 and paints ink 0
        // instead of changing to mode 4.
        EXPECT_EQ(air.At(20, 20), Kernel16To8(25, eraseMode ? 0 : 149, 90, 40000)) << eraseMode;

        Setup8 edge(reru::BrushEdge);
        edge.pen.brush.eraseMode = eraseMode;
        edge.canvas.density.workA8.SetPixel(25 + kOx, 20 + kOy, 255);
        edge.canvas.density.workB8.SetPixel(25 + kOx, 20 + kOy, 128);
        edge.Composite();
        const int mode = eraseMode ? 4 : 25;
        // Outline first, then the inside, as on 32 bits. In erase mode both passes change to mode
        // 4 but still carry the inks 149 and 58.
        EXPECT_EQ(edge.At(25, 20), Kernel8(mode, 58, Kernel8(mode, 149, 90, 255), 128)) << eraseMode;
    }
}

TEST(BrushComposite, OneBitEdgePenSetsTheOutlineAndClearsTheInside)
{
    for (const bool eraseMode : {false, true}) {
        Canvas1 canvas(64, 48, 0);
        // Set before the start copy is taken, so this bit survives the restore. It gives erasing
        // something to clear; on an empty layer erasing would look the same as doing nothing.
        canvas.layer.SetPixel(30, 20, 1);
        canvas.start.Copy(canvas.layer);
        canvas.layer.SetPixel(12, 12, 1); // undone by the restore
        Pen pen(reru::BrushEdge);
        pen.brush.eraseMode = eraseMode;
        pen.brush.SetOrigin(kOx, kOy);
        ASSERT_TRUE(Bind(pen.brush, canvas));
        canvas.density.workA8.SetPixel(20 + kOx, 20 + kOy, 200);
        canvas.density.workA8.SetPixel(25 + kOx, 20 + kOy, 255);
        canvas.density.workA8.SetPixel(30 + kOx, 20 + kOy, 255);
        canvas.density.workA8.SetPixel(26 + kOx, 20 + kOy, 100); // below half: no bit
        canvas.density.workB8.SetPixel(25 + kOx, 20 + kOy, 255);
        pen.brush.Composite1(pen.info, pen.settings, NRECT(10, 10, 30, 20));
        // Coverage of 200 is above half and counts as a full bit, since a 1-bit layer has no
        // partial strength.
        EXPECT_EQ(canvas.layer.GetPixel(20, 20), eraseMode ? 0 : 1) << eraseMode;
        // The outline pass may set this bit, but the inside pass runs after it and clears it, so
        // it ends at 0 in both modes.
        EXPECT_EQ(canvas.layer.GetPixel(25, 20), 0) << eraseMode;
        EXPECT_EQ(canvas.layer.GetPixel(26, 20), 0) << eraseMode;
        EXPECT_EQ(canvas.layer.GetPixel(30, 20), eraseMode ? 0 : 1) << eraseMode;
        EXPECT_EQ(canvas.layer.GetPixel(12, 12), 0) << eraseMode;
    }
    // Kinds that write 1-bit layers themselves composite nothing.
    Canvas1 canvas(64, 48, 0);
    Pen pen(reru::BrushPen);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    canvas.layer.SetPixel(12, 12, 1);
    canvas.density.work8.FillRect(0, 0, 64, 48, 255);
    pen.brush.Composite1(pen.info, pen.settings, NRECT(0, 0, 64, 48));
    // A restore would have cleared this bit, because the start copy is empty, and painting from
    // the full buffer would have set the one beside it.
    EXPECT_EQ(canvas.layer.GetPixel(12, 12), 1);
    EXPECT_EQ(canvas.layer.GetPixel(13, 12), 0);
}

TEST(BrushComposite, AnUnboundDepthIsNotComposited)
{
    // Binding 8 bits clears the 32-bit set; its compositing step finds no images.
    Canvas32 c32(64, 48, 0xFFFFFFFF);
    Canvas8 c8(64, 48, 0);
    Pen pen(reru::BrushPen);
    ASSERT_TRUE(Bind(pen.brush, c32));
    ASSERT_TRUE(Bind(pen.brush, c8));
    c32.density.work8.FillRect(0, 0, 64, 48, 255);
    c32.layer.SetPixel(3, 3, 0x01020304);
    // The 32-bit buffer is full, so a leftover binding would show at once: the stray pixel would
    // be restored and the whole layer painted.
    pen.brush.Composite32(pen.info, pen.settings, NRECT(0, 0, 64, 48));
    EXPECT_EQ(c32.layer.GetPixel(3, 3), 0x01020304u);
    EXPECT_EQ(c32.layer.GetPixel(4, 3), 0xFFFFFFFFu);
}

} // namespace

namespace {

// A wavy pen stroke across tile edges, drawn as pen moves with pressure rising and falling.
template <class TCanvas>
void WavyStroke(TCanvas& canvas, double size, bool antiAlias, bool withMask)
{
    // Each stroke sees the same clock reading, so nothing that depends on time can make two
    // compared layers differ.
    brushtest::FixedClock clock(777);
    Pen pen(reru::BrushPen, size);
    pen.info.pressTrans = true;
    pen.info.alpha = 0.9;
    pen.settings.antiAlias = antiAlias;
    pen.settings.foreColor = 0xFF183C90;
    // Layer (x, y) maps to buffer (x + 2, y - 1). The first row and the last two columns therefore
    // have no buffer pixel behind them, and the rebuilds must cope with that.
    pen.brush.SetOrigin(2, -1);
    EXPECT_TRUE(Bind(pen.brush, canvas, withMask));
    pen.stroke.GetPoints().clear();
    pen.brush.StartTimer();
    // The 61 points run from x = 18 to 268 and swing 70 above and below y = 128, crossing the tile
    // edges at 128 and 256. Pressure stays between 0.35 and 1.
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        reru::TStrokePoint p = brushtest::Point(18.0 + 250.0 * t, 128.0 + 70.0 * std::sin(9.0 * t),
                                                0.35 + 0.65 * std::fabs(std::sin(5.0 * t)));
        pen.stroke.GetPoints().push_back(p);
        NRECT dirty;
        // Called once per added point, as in a live stroke, so the layer is built from many small
        // rebuilds.
        pen.brush.DrawLatestSegment(pen.stroke, dirty, pen.settings, false);
    }
    // The layer rebuilt as it went must be the layer rebuilt whole from the same buffers.
    decltype(canvas.layer) shown;
    // A failed assertion returns from this helper only, and the calling test carries on.
    ASSERT_TRUE(shown.Resize(canvas.layer.Width(), canvas.layer.Height()));
    // The copy has to be taken before the full composite below overwrites the layer in place.
    shown.Copy(canvas.layer);
    if constexpr (std::is_same_v<TCanvas, Canvas32>)
        pen.brush.Composite32(pen.info, pen.settings, NRECT(0, 0, canvas.layer.Width(), canvas.layer.Height()));
    else
        pen.brush.Composite8(pen.info, pen.settings, NRECT(0, 0, canvas.layer.Width(), canvas.layer.Height()));
    // A difference means that some move changed coverage without refreshing those pixels, or
    // painted over a pixel without restoring it first.
    EXPECT_TRUE(brushtest::SamePixels(shown, canvas.layer));
}

// Gives the canvas a patterned layer and an even mask. The mask is filled in every case but counts
// only when the stroke binds it.
template <class TCanvas>
void PrepareWavy(TCanvas& canvas, uint8_t maskValue)
{
    for (int y = 0; y < canvas.layer.Height(); ++y)
        for (int x = 0; x < canvas.layer.Width(); ++x) {
            // Diagonal stripes, 16 pixels of every 50: columns 0 to 15 on row 0, 30 to 45 on row
            // 10. On a flat layer, a restore from the wrong position could go unnoticed.
            if ((x + 2 * y) % 50 < 16) {
                if constexpr (std::is_same_v<TCanvas, Canvas32>)
                    canvas.layer.SetPixel(x, y, 0x90C06030);
                else
                    canvas.layer.SetPixel(x, y, 100);
            }
            canvas.mask.SetPixel(x, y, maskValue);
        }
    // Comes last, so that the start copy includes the stripes and the stroke begins with empty
    // buffers.
    canvas.BeginStroke();
}

} // namespace

// The anti-aliased pen's coverage without a selection takes the row-span fill and its layer is
// rebuilt only where the coverage changed; a selection of 255 everywhere changes no strength but
// sends every dab through the pixel-by-pixel fill, the reference. Both strokes must give the same
// layer, on 32 and 8 bits, at radii small, fractional and large enough to span tiles. (Without
// anti-aliasing a pen above radius 10 cuts its pixels by the span fill instead, so there only the
// rebuilds are compared.) A partial selection must still rebuild as a whole rebuild would.
TEST(BrushComposite, PenStrokesMatchThePixelLoopAndAWholeRebuild)
{
    // These are diameters, giving radii of 3.65, 10.5, 16, 21.85 and 45.25. Only the first is
    // within the radius of 10 up to which strokes without anti-aliasing can be compared.
    const double sizes[] = {7.3, 21.0, 32.0, 43.7, 90.5};
    for (const double size : sizes)
        for (const bool antiAlias : {true, false}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " aa " << antiAlias);
            {
                // Each stroke gets a canvas of its own because the coverage buffers live in it and
                // would otherwise carry over from one stroke to the next.
                Canvas32 fast(300, 280, 0xFFFFFFFF), reference(300, 280, 0xFFFFFFFF), partial(300, 280, 0xFFFFFFFF);
                PrepareWavy(fast, 255);
                PrepareWavy(reference, 255);
                PrepareWavy(partial, 255);
                // Written after PrepareWavy, which would set the mask back to 255. Blocks of 9 x 7
                // pixels are unselected wherever their indices add up to a multiple of 3; the
                // others hold 40 to 255, as 40 + 215 is the largest value and still fits a byte.
                for (int y = 0; y < 280; ++y)
                    for (int x = 0; x < 300; ++x)
                        partial.mask.SetPixel(x, y, uint8_t((x / 9 + y / 7) % 3 == 0 ? 0 : 40 + (x * y) % 216));
                WavyStroke(fast, size, antiAlias, false);
                WavyStroke(reference, size, antiAlias, true);
                // This layer is not compared with the other two, since its mask changes the
                // strength; the check is the rebuild comparison inside WavyStroke.
                WavyStroke(partial, size, antiAlias, true);
                if (antiAlias || size <= 20.0) {
                    EXPECT_TRUE(brushtest::SamePixels(fast.layer, reference.layer));
                }
                // Two strokes that drew nothing would also match, so the layer must differ from
                // its start.
                EXPECT_FALSE(brushtest::SamePixels(fast.layer, fast.start));
            }
            {
                // An empty background with stripes of 100 repeats the comparison for ink values.
                // The partly selected stroke is run on 32 bits only.
                Canvas8 fast(300, 280, 0), reference(300, 280, 0);
                PrepareWavy(fast, 255);
                PrepareWavy(reference, 255);
                WavyStroke(fast, size, antiAlias, false);
                WavyStroke(reference, size, antiAlias, true);
                if (antiAlias || size <= 20.0) {
                    EXPECT_TRUE(brushtest::SamePixels(fast.layer, reference.layer));
                }
                EXPECT_FALSE(brushtest::SamePixels(fast.layer, fast.start));
            }
        }
}
