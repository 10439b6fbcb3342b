// The functions a brush script calls: queries of the dab, the brush and the canvas, and the
// shapes it draws. Each reads its arguments counted from the end of the argument list, reads
// anything that is not a number (or is missing) as 0 and never raises a Lua error. The C++
// work of the drawing functions is kept apart from the Lua calls, and an exception from it is
// caught before it could cross Lua's C frames.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <lua.hpp>

#include "brush/MangaBrush.h"
#include "brush/ScriptContext.h"
#include "brush/ScriptGlobals.h"
#include "foundation/SystemServices.h"
#include "image/BlendModes.h"
#include "image/Random.h"
#include "image/Shape.h"

namespace reru {

namespace {

// Points a script may gather in its polygon and segments in its path: beyond any real shape,
// and a guard against a loop that only appends.
constexpr size_t kMaxFigureSize = size_t(1) << 20;

// Argument k (0-based) of a function listed with n arguments, counted from the end.
double ArgNumber(lua_State* L, int n, int k)
{
    // With n = 2 and three values on the stack, argument 0 sits at index 3 - 2 + 1 + 0 = 2, so
    // surplus leading values are skipped. With too few values it is the leading arguments that go
    // missing.
    const int idx = lua_gettop(L) - n + 1 + k;
    // An index below 1 must not reach Lua, which counts negative indices from the top of the stack
    // and would read some other argument. One value passed to an eight-argument function gives 1 -
    // 8 + 1 + 0 = -6 for argument 0.
    if (idx < 1)
        return 0.0;
    // Lua converts text that spells a number, so "12" reads as 12; other values give 0 without
    // raising.
    return lua_tonumber(L, idx);
}

// Integers round to the nearest, halves to even, and stay within 32 bits.
int32_t ArgInt(lua_State* L, int n, int k)
{
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double v = std::nearbyint(ArgNumber(L, n, k));
    // NaN is the one value unequal to itself. It would pass both range checks below, and casting
    // it to an integer is undefined.
    if (!(v == v))
        return 0;
    // The limits are compared as doubles before the cast, because casting an out-of-range double
    // is undefined too. Infinities also end at these two limits.
    if (v <= -2147483648.0)
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return int32_t(v);
}

// Clamps instead of wrapping: 300 gives 255 and -5 gives 0.
uint8_t ArgByte(lua_State* L, int n, int k) { return uint8_t(std::clamp(ArgInt(L, n, k), 0, 255)); }

// Packs three consecutive arguments, starting at `first`, as red, green and blue below an opaque
// alpha byte: 255, 128, 0 gives 0xFFFF8000. Callers read the script's own alpha separately and
// pass it beside the colour.
uint32_t ArgColour(lua_State* L, int n, int first)
{
    return 0xFF000000u | uint32_t(ArgByte(L, n, first)) << 16 | uint32_t(ArgByte(L, n, first + 1)) << 8 |
           ArgByte(L, n, first + 2);
}

// Pushes the values in order and returns their count, which a Lua C function must return as its
// number of results. Callers pass at most four, well within the free stack slots Lua guarantees a
// C function.
int PushNumbers(lua_State* L, std::initializer_list<double> values)
{
    for (double v : values)
        lua_pushnumber(L, v);
    return int(values.size());
}

int PushColour(lua_State* L, uint32_t c)
{
    return PushNumbers(L, {double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)});
}

// Runs the drawing work f on the state's renderer; any failure of it draws nothing.
template <class F>
void Draw(lua_State* L, F&& f)
{
    CMangaBrush* brush = ScriptBrushOf(L);
    if (!brush)
        return;
    // Lua is C code that unwinds by longjmp, so a C++ exception must end here. For the same reason
    // f should make no Lua call that can raise, since a longjmp out of it would skip destructors.
    try {
        f(*brush);
    } catch (...) {
    }
}

// The brush's query value, or 0 on a state without a renderer.
template <class F>
double Query(lua_State* L, F&& f)
{
    // f runs here without the try block that Draw has, so it must not throw; the callers only read
    // a field.
    const CMangaBrush* brush = ScriptBrushOf(L);
    return brush ? double(f(*brush)) : 0.0;
}

template <int I>
int Param(lua_State* L)
{
    return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.paramValues[I]; })});
}

// The mode lasts for the stroke: OpenScript resets it to 0, and FinishScript composites the stroke
// only when it finds 1 here.
int SetMode(lua_State* L)
{
    const int32_t mode = ArgInt(L, 1, 0);
    Draw(L, [mode](CMangaBrush& b) { b.scriptDrawMode = mode; });
    return 0;
}

int Preview(lua_State* L)
{
    const CMangaBrush* brush = ScriptBrushOf(L);
    lua_pushboolean(L, brush && brush->previewMode);
    return 1;
}

// The code is held by reference, not copied into a local string: pushing text allocates and may
// raise, and the longjmp would skip a local string's destructor.
int Lang(lua_State* L)
{
    const std::string& code = ScriptGlobals().language;
    if (code.empty())
        lua_pushlstring(L, "en", 2);
    else
        lua_pushlstring(L, code.data(), code.size());
    return 1;
}

int CanvasWidth(lua_State* L) { return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.canvasWidth; })}); }
int CanvasHeight(lua_State* L)
{
    return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.canvasHeight; })});
}
int CanvasDpi(lua_State* L) { return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.canvasDpi; })}); }
int CanvasAngle(lua_State* L)
{
    return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.canvasAngle; })});
}
// DrawScript sets the three widths to twice the dab's radii before it calls main. Code at the top
// level of the script runs earlier, inside OpenScript, and sees the defaults 1, 1 and 0.5.
int Width(lua_State* L) { return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.width; })}); }
int WidthMax(lua_State* L) { return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.widthMax; })}); }
int WidthMin(lua_State* L) { return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.widthMin; })}); }
// Registered under two names, bs_opaque and bs_opacity.
int Opacity(lua_State* L) { return PushNumbers(L, {Query(L, [](const CMangaBrush& b) { return b.opacity; })}); }

int Distance(lua_State* L)
{
    const double x = ArgNumber(L, 2, 0), y = ArgNumber(L, 2, 1);
    const double sq = x * x + y * y;
    // A NaN argument fails the comparison and gives 0, as does a length so tiny that its squares
    // underflow.
    return PushNumbers(L, {sq > 0 ? std::hypot(x, y) : 0.0});
}

int Grand(lua_State* L)
{
    const double mean = ArgNumber(L, 2, 0), deviation = ArgNumber(L, 2, 1);
    return PushNumbers(L, {RandGauss(mean, deviation)});
}

// Takes x before y, the reverse of std::atan2: (1, 1) gives pi/4 and (0, -2) gives -pi/2. Handling
// x = 0 apart makes the origin give 0 even for a negative zero x, where atan2 could return pi.
int Atan(lua_State* L)
{
    const double x = ArgNumber(L, 2, 0), y = ArgNumber(L, 2, 1);
    double a = 0.0;
    if (x == 0.0)
        a = y > 0 ? std::numbers::pi / 2 : (y < 0 ? -std::numbers::pi / 2 : 0.0);
    else
        a = std::atan2(y, x);
    return PushNumbers(L, {a});
}

// Turns (x, y) about the origin by an angle in radians: (1, 0) by pi/2 gives (0, 1), up to
// rounding.
int Rotate(lua_State* L)
{
    const double x = ArgNumber(L, 3, 0), y = ArgNumber(L, 3, 1), a = ArgNumber(L, 3, 2);
    const double c = std::cos(a), s = std::sin(a);
    return PushNumbers(L, {x * c - y * s, x * s + y * c});
}

int Ms(lua_State* L) { return PushNumbers(L, {double(GetTickMs())}); }

int Count(lua_State* L) { return PushNumbers(L, {double(ScriptGlobals().strokeCount)}); }

int Base(lua_State* L)
{
    const CMangaBrush* b = ScriptBrushOf(L);
    // The pair (-1, -1) is handed on unshifted, so a script can test for it; subtracting the
    // origin would hide it. Both coordinates must be -1 for this.
    if (!b || (b->baseX == -1.0 && b->baseY == -1.0))
        return PushNumbers(L, {-1.0, -1.0});
    return PushNumbers(L, {b->baseX - b->scriptOriginX, b->baseY - b->scriptOriginY});
}

// The colour is the one DrawScript copied from the stroke's settings before calling main.
int Fore(lua_State* L)
{
    const CMangaBrush* b = ScriptBrushOf(L);
    return PushColour(L, b ? b->scriptForeColor : 0);
}

int Back(lua_State* L)
{
    const CMangaBrush* b = ScriptBrushOf(L);
    return PushColour(L, b ? b->scriptBackColor : 0);
}

int ForeBack(lua_State* L)
{
    double t = ArgNumber(L, 1, 0);
    // std::clamp lets NaN through, and the cast to a byte below would then be undefined, so NaN
    // counts as 0.
    t = t == t ? std::clamp(t, 0.0, 1.0) : 0.0;
    const CMangaBrush* b = ScriptBrushOf(L);
    uint32_t back = b ? b->scriptBackColor : 0, fore = b ? b->scriptForeColor : 0;
    uint8_t d[4], s[4];
    std::memcpy(d, &back, 4);
    std::memcpy(s, &fore, 4);
    // The back colour is the destination and receives the result; the fore colour is the source.
    // The weight is cut, not rounded: t = 0.5 gives 127.
    BlendNormal(d, s, uint8_t(std::trunc(t * 255.0)));
    std::memcpy(&back, d, 4);
    return PushColour(L, back);
}

int PixelGet(lua_State* L)
{
    const int32_t x = ArgInt(L, 2, 0), y = ArgInt(L, 2, 1);
    const CMangaBrush* b = ScriptBrushOf(L);
    const uint32_t c = b ? b->ScriptGetPixel(x, y) : 0;
    // Alpha is the top byte of the pixel but the last result, so scripts receive red, green, blue,
    // alpha.
    return PushNumbers(L, {double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF), double(c >> 24)});
}

int PixelGetAlpha(lua_State* L)
{
    const int32_t x = ArgInt(L, 2, 0), y = ArgInt(L, 2, 1);
    const CMangaBrush* b = ScriptBrushOf(L);
    return PushNumbers(L, {double(b ? b->ScriptGetAlpha(x, y) : 0)});
}

int PixelSet(lua_State* L)
{
    const int32_t x = ArgInt(L, 6, 0), y = ArgInt(L, 6, 1);
    const uint8_t r = ArgByte(L, 6, 2), g = ArgByte(L, 6, 3), bl = ArgByte(L, 6, 4), a = ArgByte(L, 6, 5);
    Draw(L, [=](CMangaBrush& b) { b.ScriptSetPixel(x, y, r, g, bl, a); });
    return 0;
}

int Rect(lua_State* L)
{
    const int32_t x = ArgInt(L, 8, 0), y = ArgInt(L, 8, 1), w = ArgInt(L, 8, 2), h = ArgInt(L, 8, 3);
    const uint32_t colour = ArgColour(L, 8, 4);
    const uint8_t a = ArgByte(L, 8, 7);
    Draw(L, [=](CMangaBrush& b) { b.ScriptFillRect(x, y, w, h, colour, a); });
    return 0;
}

int Ellipse(lua_State* L)
{
    const double x = ArgNumber(L, 9, 0), y = ArgNumber(L, 9, 1), w = ArgNumber(L, 9, 2), h = ArgNumber(L, 9, 3),
                 angle = ArgNumber(L, 9, 4);
    const uint32_t colour = ArgColour(L, 9, 5);
    const uint8_t a = ArgByte(L, 9, 8);
    Draw(L, [=](CMangaBrush& b) {
        // A circle looks the same at any angle, so the angle is dropped here. Width is a diameter:
        // w = h = 10 gives radius 5. Circles wider than 2000 and true ellipses are filled as
        // polygons instead.
        if (w == h && w <= 2000.0) {
            b.ScriptFillCircle(x, y, w / 2, colour, a, true, 1.0);
            return;
        }
        CShape shape;
        shape.SetEllipse(x, y, w, h, angle);
        b.ScriptFillPolygon(shape.GetPoints(), colour, a);
    });
    return 0;
}

// Uses the same circle routine as Ellipse, but passes false for its flag and the script's hardness
// where Ellipse passes 1.0. The size is a diameter.
int Air(lua_State* L)
{
    const double x = ArgNumber(L, 8, 0), y = ArgNumber(L, 8, 1), size = ArgNumber(L, 8, 2),
                 hardness = ArgNumber(L, 8, 3);
    const uint32_t colour = ArgColour(L, 8, 4);
    const uint8_t a = ArgByte(L, 8, 7);
    Draw(L, [=](CMangaBrush& b) { b.ScriptFillCircle(x, y, size / 2, colour, a, false, hardness); });
    return 0;
}

int Dir(lua_State* L)
{
    const CMangaBrush* b = ScriptBrushOf(L);
    return b ? PushNumbers(L, {b->direction.x, b->direction.y}) : PushNumbers(L, {0.0, 0.0});
}

// DrawScript derives this from the direction as (-y, x), so direction (1, 0) goes with normal (0,
// 1).
int Normal(lua_State* L)
{
    const CMangaBrush* b = ScriptBrushOf(L);
    return b ? PushNumbers(L, {b->normal.x, b->normal.y}) : PushNumbers(L, {0.0, 0.0});
}

// Whether the script can pay for going over `points` points of a figure (moving, turning,
// scaling or measuring it); when it cannot, the figure is left alone and the call stops at its
// next step, as a script out of steps does.
bool PayForFigure(lua_State* L, size_t points)
{
    return SpendScriptSteps(L, int64_t(points) * kScriptStepsPerFigurePoint);
}

// --- The polygon --------------------------------------------------------------------------------

int Polygon(lua_State* L)
{
    const double x = ArgNumber(L, 2, 0), y = ArgNumber(L, 2, 1);
    Draw(L, [=](CMangaBrush& b) {
        // Points past the limit are dropped silently; the script keeps running with the polygon it
        // has.
        if (b.polygon.size() < kMaxFigureSize)
            b.polygon.push_back({x, y});
    });
    return 0;
}

int PolygonMove(lua_State* L)
{
    const double dx = ArgNumber(L, 2, 0), dy = ArgNumber(L, 2, 1);
    Draw(L, [=](CMangaBrush& b) {
        // Payment comes before the first change, so a polygon is either moved whole or left as it
        // was.
        if (!PayForFigure(L, b.polygon.size()))
            return;
        for (CVector2<double>& p : b.polygon)
            p += CVector2<double>(dx, dy);
    });
    return 0;
}

int PolygonMoveCenter(lua_State* L)
{
    Draw(L, [L](CMangaBrush& b) {
        // The empty check keeps the mean from dividing by zero. The price is doubled because the
        // points are gone over twice, once to sum and once to shift: 500 points cost 1000 steps.
        if (b.polygon.empty() || !PayForFigure(L, 2 * b.polygon.size()))
            return;
        double sx = 0, sy = 0;
        for (const CVector2<double>& p : b.polygon) {
            sx += p.x;
            sy += p.y;
        }
        const double n = double(b.polygon.size());
        // This is the average of the points, not the middle of their box: (0, 0), (2, 0), (4, 6)
        // average to (2, 2) and become (-2, -2), (0, -2), (2, 4).
        const CVector2<double> mean(sx / n, sy / n);
        for (CVector2<double>& p : b.polygon)
            p -= mean;
    });
    return 0;
}

int PolygonRotate(lua_State* L)
{
    const double a = ArgNumber(L, 1, 0);
    Draw(L, [=](CMangaBrush& b) {
        if (!PayForFigure(L, b.polygon.size()))
            return;
        const double c = std::cos(a), s = std::sin(a);
        // The new point is built whole before it is assigned; writing p.x first would spoil the
        // sum for p.y.
        for (CVector2<double>& p : b.polygon)
            p = CVector2<double>(p.x * c - p.y * s, p.x * s + p.y * c);
    });
    return 0;
}

// Scales about the origin, so a polygon lying elsewhere also shifts; centring it first scales it
// in place. A negative factor mirrors it.
int PolygonMul(lua_State* L)
{
    const double sx = ArgNumber(L, 2, 0), sy = ArgNumber(L, 2, 1);
    Draw(L, [=](CMangaBrush& b) {
        if (!PayForFigure(L, b.polygon.size()))
            return;
        for (CVector2<double>& p : b.polygon)
            p = CVector2<double>(p.x * sx, p.y * sy);
    });
    return 0;
}

// The box of the points: x, y, width, height; (0, 0, -1, -1) without points.
template <class F>
int PushRegion(lua_State* L, F&& forEachPoint)
{
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool any = false;
    forEachPoint([&](double x, double y) {
        // The first point sets both corners, so the starting values never widen the box. Points
        // (3, 4) and (7, 1) give 3, 1, 4, 3.
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
            return;
        }
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    });
    // A single point gives width and height 0, so -1 tells a script that no point was gone over.
    if (!any)
        return PushNumbers(L, {0.0, 0.0, -1.0, -1.0});
    return PushNumbers(L, {x0, y0, x1 - x0, y1 - y0});
}

int PolygonRegion(lua_State* L)
{
    const CMangaBrush* b = ScriptBrushOf(L);
    return PushRegion(L, [b, L](auto&& add) {
        // When the steps cannot be paid no point is added, and the script receives the same box as
        // for an empty polygon.
        if (b && PayForFigure(L, b->polygon.size()))
            for (const CVector2<double>& p : b->polygon)
                add(p.x, p.y);
    });
}

int PolygonClear(lua_State* L)
{
    Draw(L, [](CMangaBrush& b) { b.polygon.clear(); });
    return 0;
}

// --- The Bezier path ------------------------------------------------------------------------------

// A change of the path: one that adds a segment, or one that goes over every segment and is
// paid for by the segment.
template <class F>
void Path(lua_State* L, bool grows, F&& f)
{
    Draw(L, [&](CMangaBrush& b) {
        // Only growing is capped. The other changes leave the segment count alone and are paid for
        // below at four points a segment, so 100 segments cost 400 steps.
        if (grows && size_t(b.bezier.SegmentCount()) >= kMaxFigureSize)
            return;
        if (!grows && !PayForFigure(L, 4 * size_t(b.bezier.SegmentCount())))
            return;
        f(b.bezier);
    });
}

// Goes through Draw and not Path, because it drops the old segments and so must work on a full
// path as well. The clear comes first, so the new current point is set on an empty path.
int BezierBegin(lua_State* L)
{
    const double x = ArgNumber(L, 2, 0), y = ArgNumber(L, 2, 1);
    Draw(L, [=](CMangaBrush& b) {
        b.bezier.Clear();
        b.bezier.SetCurrentPoint(x, y);
    });
    return 0;
}

int BezierM(lua_State* L)
{
    const double x = ArgNumber(L, 2, 0), y = ArgNumber(L, 2, 1);
    Path(L, true, [=](CBezierPath& p) { p.MoveTo(x, y); });
    return 0;
}

int BezierC(lua_State* L)
{
    double v[6];
    for (int k = 0; k < 6; ++k)
        v[k] = ArgNumber(L, 6, k);
    // Capturing v by reference is sound because Path runs the lambda before it returns.
    Path(L, true, [&](CBezierPath& p) { p.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5]); });
    return 0;
}

int BezierV(lua_State* L)
{
    double v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = ArgNumber(L, 4, k);
    Path(L, true, [&](CBezierPath& p) { p.CurveToV(v[0], v[1], v[2], v[3]); });
    return 0;
}

int BezierY(lua_State* L)
{
    double v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = ArgNumber(L, 4, k);
    Path(L, true, [&](CBezierPath& p) { p.CurveToY(v[0], v[1], v[2], v[3]); });
    return 0;
}

int BezierL(lua_State* L)
{
    const double x = ArgNumber(L, 2, 0), y = ArgNumber(L, 2, 1);
    Path(L, true, [=](CBezierPath& p) { p.LineTo(x, y); });
    return 0;
}

int BezierMove(lua_State* L)
{
    const double dx = ArgNumber(L, 2, 0), dy = ArgNumber(L, 2, 1);
    Path(L, false, [=](CBezierPath& p) { p.Translate(dx, dy); });
    return 0;
}

int BezierMoveCenter(lua_State* L)
{
    Path(L, false, [](CBezierPath& p) { p.MoveCenter(); });
    return 0;
}

int BezierRotate(lua_State* L)
{
    const double a = ArgNumber(L, 1, 0);
    Path(L, false, [=](CBezierPath& p) { p.Rotate(a); });
    return 0;
}

int BezierMul(lua_State* L)
{
    const double sx = ArgNumber(L, 2, 0), sy = ArgNumber(L, 2, 1);
    Path(L, false, [=](CBezierPath& p) { p.Scale(sx, sy); });
    return 0;
}

int BezierRegion(lua_State* L)
{
    const CMangaBrush* b = ScriptBrushOf(L);
    return PushRegion(L, [b, L](auto&& add) {
        if (!b || !PayForFigure(L, 4 * size_t(b->bezier.SegmentCount())))
            return;
        for (int i = 0; i < b->bezier.SegmentCount(); ++i) {
            // A segment is kept as two one-dimensional curves, one for each coordinate, under the
            // same index.
            const CBezier& x = *b->bezier.SegmentX(i);
            const CBezier& y = *b->bezier.SegmentY(i);
            // All four control points count, so the box can be larger than the curve itself, which
            // need not reach its inner control points.
            add(x.p0, y.p0);
            add(x.p1, y.p1);
            add(x.p2, y.p2);
            add(x.p3, y.p3);
        }
    });
}

int BezierClear(lua_State* L)
{
    Draw(L, [](CMangaBrush& b) { b.bezier.Clear(); });
    return 0;
}

// Has its own try block instead of using Draw, because a failure here must also change the
// figures.
int Fill(lua_State* L)
{
    const uint32_t colour = ArgColour(L, 4, 0);
    const uint8_t a = ArgByte(L, 4, 3);
    CMangaBrush* brush = ScriptBrushOf(L);
    if (!brush)
        return 0;
    try {
        brush->ScriptFillFigures(colour, a);
    } catch (...) {
        // Both figures are dropped after a failure; otherwise the one that made this fill fail
        // would still be there for the next.
        brush->polygon.clear();
        brush->bezier.Clear();
    }
    return 0;
}

struct TScriptFunction {
    const char* name;
    lua_CFunction function;
};

// In the order scripts have always found them registered.
const TScriptFunction kScriptFunctions[] = {
    {"bs_param1", Param<0>},
    {"bs_param2", Param<1>},
    {"bs_param3", Param<2>},
    {"bs_param4", Param<3>},
    {"bs_param5", Param<4>},
    {"bs_param6", Param<5>},
    {"bs_param7", Param<6>},
    {"bs_param8", Param<7>},
    {"bs_param9", Param<8>},
    {"bs_param10", Param<9>},
    {"bs_setmode", SetMode},
    {"bs_preview", Preview},
    {"bs_lang", Lang},
    {"bs_canvas_width", CanvasWidth},
    {"bs_canvas_height", CanvasHeight},
    {"bs_canvas_dpi", CanvasDpi},
    {"bs_canvas_angle", CanvasAngle},
    {"bs_width", Width},
    {"bs_width_max", WidthMax},
    {"bs_width_min", WidthMin},
    {"bs_opaque", Opacity},
    {"bs_opacity", Opacity},
    {"bs_distance", Distance},
    {"bs_grand", Grand},
    {"bs_atan", Atan},
    {"bs_rotate", Rotate},
    {"bs_ms", Ms},
    {"bs_count", Count},
    {"bs_base", Base},
    {"bs_fore", Fore},
    {"bs_bg", Back},
    {"bs_forebg", ForeBack},
    {"bs_pixel_get", PixelGet},
    {"bs_pixel_get_alpha", PixelGetAlpha},
    {"bs_pixel_set", PixelSet},
    {"bs_rect", Rect},
    {"bs_ellipse", Ellipse},
    {"bs_air", Air},
    {"bs_dir", Dir},
    {"bs_normal", Normal},
    {"bs_polygon", Polygon},
    {"bs_polygon_move", PolygonMove},
    {"bs_polygon_move_center", PolygonMoveCenter},
    {"bs_polygon_rotate", PolygonRotate},
    {"bs_polygon_mul", PolygonMul},
    {"bs_polygon_region", PolygonRegion},
    {"bs_polygon_clear", PolygonClear},
    {"bs_bezier_begin", BezierBegin},
    {"bs_bezier_m", BezierM},
    {"bs_bezier_c", BezierC},
    {"bs_bezier_v", BezierV},
    {"bs_bezier_y", BezierY},
    {"bs_bezier_l", BezierL},
    {"bs_bezier_move", BezierMove},
    {"bs_bezier_move_center", BezierMoveCenter},
    {"bs_bezier_rotate", BezierRotate},
    {"bs_bezier_mul", BezierMul},
    {"bs_bezier_region", BezierRegion},
    {"bs_bezier_clear", BezierClear},
    {"bs_fill", Fill},
};

// Stops the build when an entry is lost or added without updating this count.
static_assert(std::size(kScriptFunctions) == 60);

} // namespace

// Sets each function as a global of the state. The loop holds only a reference into a static
// table, so an error raised midway skips no destructor.
void RegisterScriptFunctions(lua_State* L)
{
    for (const TScriptFunction& f : kScriptFunctions)
        lua_register(L, f.name, f.function);
}

} // namespace reru
