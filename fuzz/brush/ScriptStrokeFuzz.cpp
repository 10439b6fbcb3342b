// Strokes of script brushes whose scripts are made of drawing calls: the input picks the calls
// (every bs_ function the host offers) and their arguments (ordinary values, the edges of the
// canvas, huge, infinite and not-a-number values), which a script written by hand could pass just
// the same. A stroke over a small layer of 32, 8 or 1 bits runs them at every dab and at its end;
// it must stay in bounds, end in bounded time and change no pixel outside the area it reports
// dirty (the view redraws only that area).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/brush/StrokeCanvas.h"
#include "image/ImageTile.h"

namespace {

// Every function of the script host, with the most arguments any of them reads.
const char* const kFunctions[] = {
    "bs_air",          "bs_atan",         "bs_base",          "bs_bezier_begin",  "bs_bezier_c",
    "bs_bezier_clear", "bs_bezier_l",     "bs_bezier_m",      "bs_bezier_move",   "bs_bezier_move_center",
    "bs_bezier_mul",   "bs_bezier_region", "bs_bezier_rotate", "bs_bezier_v",     "bs_bezier_y",
    "bs_bg",           "bs_canvas_angle", "bs_canvas_dpi",    "bs_canvas_height", "bs_canvas_width",
    "bs_count",        "bs_dir",          "bs_distance",      "bs_ellipse",       "bs_fill",
    "bs_fore",         "bs_forebg",       "bs_grand",         "bs_lang",          "bs_ms",
    "bs_normal",       "bs_opacity",      "bs_opaque",        "bs_param1",        "bs_pixel_get",
    "bs_pixel_get_alpha", "bs_pixel_set", "bs_polygon",       "bs_polygon_clear", "bs_polygon_move",
    "bs_polygon_move_center", "bs_polygon_mul", "bs_polygon_region", "bs_polygon_rotate", "bs_preview",
    "bs_rect",         "bs_rotate",       "bs_setmode",       "bs_width",         "bs_width_max",
    "bs_width_min",
};
constexpr int kFunctionCount = sizeof(kFunctions) / sizeof(kFunctions[0]);

// Values a script can pass; the rest of a byte's range reads as a small coordinate.
const char* const kValues[] = {
    "0",   "1",    "-1",   "0.5",  "x",     "y",      "p",     "x+0.5", "y-0.5", "63",  "64",   "255",
    "256", "1e3",  "-1e3", "1e6",  "1e9",   "-1e9",   "1e300", "-1e300", "inf",  "-inf", "nan", "2147483648",
    "-2147483649", "1e-9", "0x7fffffff", "\"1\"", "nil", "true", "{}", "bs_width()",
};
constexpr int kValueCount = sizeof(kValues) / sizeof(kValues[0]);

std::string Value(tvfuzz::FuzzInput& in)
{
    const int b = in.Byte();
    if (b < kValueCount)
        return kValues[b];
    // Coordinates around the layer, out to a few dab widths beyond it.
    return std::to_string(b - kValueCount - 40);
}

// One call per line, each under pcall so that a call the host refuses does not end the dab.
std::string Calls(tvfuzz::FuzzInput& in, int count)
{
    std::string text;
    for (int i = 0; i < count && !in.Empty(); ++i) {
        const int function = in.Byte() % kFunctionCount;
        const int args = in.Byte() % 9;
        text += "  pcall(";
        text += kFunctions[function];
        for (int a = 0; a < args; ++a)
            text += ", " + Value(in);
        text += ")\n";
    }
    return text;
}

template <class TTile>
void Stroke(const std::filesystem::path& script, tvfuzz::FuzzInput& in, bool erase, bool withMask)
{
    tvfuzz::StrokeCanvas<TTile> target;

    reru::CBrushInfo info;
    info.SetScript();
    info.scriptFile = script.wstring();
    info.size = 1 + in.Byte() % 64;
    reru::CBrushStroke stroke;
    stroke.SetBrushInfo(&info);
    stroke.SetSmooth(false);
    stroke.SetNeighbourAverage(false);
    reru::TBrushStrokeParam settings;
    settings.size = info.size;

    reru::CMangaBrush brush;
    brush.SetKind(reru::BrushScript);
    brush.eraseMode = erase ? 1 : 0;
    TV_FUZZ_CHECK(target.Bind(brush, withMask));
    brush.StartTimer();

    const int count = 1 + in.Byte() % 5;
    reru::NRECT dirty;
    for (int i = 0; i < count; ++i) {
        reru::TStrokePoint p;
        p.x = double(in.Byte()) / 2 - 32;
        p.y = double(in.Byte()) / 2 - 32;
        p.pressure = in.Byte() / 255.0;
        stroke.GetPoints().push_back(p);
        reru::NRECT part;
        brush.DrawLatestSegment(stroke, part, settings, false);
        dirty.Union(part);
    }
    const reru::TStrokePoint& last = stroke.GetPoints().back();
    brush.FinishScript(stroke, settings, last.x, last.y, last.pressure);
    dirty.Union(brush.scriptRect);

    target.CheckChangesInside(dirty);
}

} // namespace

TV_FUZZ_TARGET(ScriptStroke)
{
    tvfuzz::FuzzInput in(data, size);
    const int depth = in.Byte() % 3;
    const bool erase = in.Flag();
    const bool withMask = in.Flag();
    const int mainCalls = 1 + in.Byte() % 12;
    const int lastCalls = in.Byte() % 4;
    std::string text = "local inf, nan = 1/0, 0/0\nfunction main(x, y, p)\n";
    text += Calls(in, mainCalls);
    text += "  return 1\nend\n";
    if (lastCalls > 0) {
        text += "function last(x, y, p)\n" + Calls(in, lastCalls) + "  return 1\nend\n";
    }
    const std::filesystem::path script = tvfuzz::ScratchPath("stroke.lua");
    if (!tvfuzz::WriteFileBytes(script, text))
        return;
    switch (depth) {
    case 0:
        Stroke<reru::CImageTile32>(script, in, erase, withMask);
        break;
    case 1:
        Stroke<reru::CImageTile8>(script, in, erase, withMask);
        break;
    default:
        Stroke<reru::CImageTile1>(script, in, erase, withMask);
        break;
    }
}
