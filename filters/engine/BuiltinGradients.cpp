/*
 * Builds the list of ready-made gradients. Each entry is reset with its name, shape and repeat
 * setting, then given its stops in rising position from 0.0 to 1.0. Stops that follow the
 * foreground or background colour are stored as a kind, the others as a fixed colour; small
 * helpers hold the patterns that several entries share.
 */
#include "filters/engine/BuiltinGradients.h"

namespace reru {

namespace {

// Stop kinds here and interpolation codes below share the same small numbers and type, so the
// compiler will not notice if the two arguments are swapped.
constexpr uint32_t kFore = 0, kBack = 1;
constexpr uint32_t kFlat = 0, kLinear = 1, kCosine = 2;

void AddRainbow(CGradMapMaker32& g, uint32_t interp)
{
    const uint32_t colours[] = {0xFFFF0000u, 0xFFFFFF00u, 0xFF00FF00u, 0xFF00FFFFu,
                                0xFF0000FFu, 0xFFFF00FFu, 0xFFFF0000u};
    // Seven stops leave six gaps: k = 3 puts cyan at 0.5, and the last red lands on 1.0 to close
    // the circle of hues.
    const double step = 1.0 / 6.0;
    for (int k = 0; k < 7; ++k)
        g.AddAnchorColor(colours[k], 1.0, interp, k * step);
}

void AddPastel(CGradMapMaker32& g)
{
    const uint32_t colours[] = {0xFFC8A6D8u, 0xFFFF51B8u, 0xFF6AD6FFu, 0xFFFFE70Fu, 0xFFC8A6D8u};
    for (int k = 0; k < 5; ++k)
        g.AddAnchorColor(colours[k], 1.0, kFlat, k * 0.25);
}

// The middle value places the background stop, so 0.34 makes the 34:66 entry.
void AddStripe(CGradMapMaker32& g, double middle)
{
    g.AddAnchorKind(kFore, 1.0, kFlat, 0.0);
    g.AddAnchorKind(kBack, 1.0, kFlat, middle);
    g.AddAnchorKind(kFore, 1.0, kFlat, 1.0);
}

void AddSignPole(CGradMapMaker32& g, uint32_t between1, uint32_t between2)
{
    g.AddAnchorColor(0xFFE00000u, 1.0, kFlat, 0.0);
    g.AddAnchorColor(between1, 1.0, kFlat, 0.25);
    g.AddAnchorColor(0xFF0000E0u, 1.0, kFlat, 0.5);
    g.AddAnchorColor(between2, 1.0, kFlat, 0.75);
    g.AddAnchorColor(0xFFE00000u, 1.0, kFlat, 1.0);
}

void AddFadingForeground(CGradMapMaker32& g, uint32_t interp)
{
    // All three stops are of the same kind and only the opacity changes, so no second colour
    // enters the fade.
    g.AddAnchorKind(kFore, 0.0, interp, 0.0);
    g.AddAnchorKind(kFore, 1.0, interp, 0.5);
    g.AddAnchorKind(kFore, 0.0, interp, 1.0);
}

} // namespace

std::vector<CGradMapMaker32> MakeBuiltinGradients()
{
    std::vector<CGradMapMaker32> list;
    // The returned reference holds only until the next add, because growing the vector may move
    // its elements. Finish one gradient's stops before adding another.
    auto add = [&list](const wchar_t* name, int shape, int repeat) -> CGradMapMaker32& {
        list.emplace_back();
        list.back().Reset(name, shape, repeat);
        return list.back();
    };

    CGradMapMaker32* g = &add(L"黒～前景色～白", 0, 0);
    g->AddAnchorColor(0xFF000000u, 1.0, kLinear, 0.0);
    g->AddAnchorKind(kFore, 1.0, kLinear, 0.5);
    g->AddAnchorColor(0xFFFFFFFFu, 1.0, kLinear, 1.0);

    g = &add(L"前景色～黒～背景色", 0, 0);
    g->AddAnchorKind(kFore, 1.0, kLinear, 0.0);
    g->AddAnchorColor(0xFF000000u, 1.0, kLinear, 0.5);
    g->AddAnchorKind(kBack, 1.0, kLinear, 1.0);

    g = &add(L"前景色～白～背景色", 0, 0);
    g->AddAnchorKind(kFore, 1.0, kLinear, 0.0);
    g->AddAnchorColor(0xFFFFFFFFu, 1.0, kLinear, 0.5);
    g->AddAnchorKind(kBack, 1.0, kLinear, 1.0);

    AddSignPole(add(L"サインポール", 0, 1), 0xFFFFFFFFu, 0xFFFFFFFFu);
    // The stops in between have alpha byte 0 and the colour channels of the band before them, red
    // at 0.25 and blue at 0.75.
    AddSignPole(add(L"サインポール 2", 0, 1), 0x00E00000u, 0x000000E0u);
    AddStripe(add(L"ストライプ (50:50)", 0, 1), 0.5);
    AddStripe(add(L"ストライプ (34:66)", 0, 1), 0.34);
    AddStripe(add(L"ストライプ (25:75)", 0, 1), 0.25);
    AddStripe(add(L"ストライプ (10:90)", 0, 1), 0.1);
    AddRainbow(add(L"虹色 A", 0, 0), kCosine);
    AddRainbow(add(L"虹色 B", 0, 0), kLinear);
    AddFadingForeground(add(L"透明～前景色～透明 A", 0, 0), kCosine);
    AddFadingForeground(add(L"透明～前景色～透明 B", 0, 0), kLinear);
    AddPastel(add(L"Pastel Stripe", 0, 1));
    // Takes the same stops as the entry before it; only the shape argument differs, 1 instead of
    // 0.
    AddPastel(add(L"Pastel Stripe 2", 1, 1));
    return list;
}

} // namespace reru
