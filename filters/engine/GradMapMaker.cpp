#include "filters/engine/GradMapMaker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/ColorModels.h"

namespace reru {

namespace {

double Unit(double v) { return v > 0.0 ? std::min(v, 1.0) : 0.0; }

int RampIndex(double pos) { return int(Unit(pos) * 65535.0); }

// The stop's colour with its opacity folded into the alpha: a foreground or
// background stop takes the opacity as its alpha, a colour stop scales its
// own alpha by it.
uint32_t StopColour(const CGradMapMaker32::Anchor& a, uint32_t foreground, uint32_t background)
{
    const uint32_t c = CGradMapMaker32::ResolveColor(a, foreground, background);
    const double opacity = Unit(a.opacity);
    const uint32_t alpha = a.kind == 2 ? uint32_t(double(c >> 24) * opacity) : uint32_t(opacity * 255.0);
    return alpha << 24 | (c & 0x00FFFFFFu);
}

double Shape(uint32_t interp, double t)
{
    switch (interp) {
    case 0:
        return 0.0;
    case 2:
        return (1.0 - std::cos(std::numbers::pi * t)) * 0.5;
    case 3: {
        const double d = (1.0 - t) * (1.0 - t) + t * t;
        return d != 0.0 ? t * t / d : t * t;
    }
    default:
        return t;
    }
}

uint32_t Mix(uint32_t c0, uint32_t c1, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((c0 >> shift) & 0xFF);
        const int b = int((c1 >> shift) & 0xFF);
        out |= uint32_t(a + int(double(b - a) * t)) << shift;
    }
    return out;
}

// The hue of a coloured entry turned by `degrees` (0 .. 359); greys stay.
uint32_t ShiftHue(uint32_t entry, int degrees)
{
    double h, s, v;
    RGBToHSV(entry, h, s, v);
    if (s == 0.0 || h < 0.0)
        return entry;
    h += degrees;
    if (h >= 360.0)
        h -= 360.0;
    HSVToRGB(h, s, v, reinterpret_cast<uint8_t*>(&entry));
    return entry;
}

} // namespace

void CGradMapMaker32::Reset(const std::wstring& gradientName, int gradientShape, int gradientRepeat)
{
    name = gradientName;
    shape = gradientShape;
    repeat = gradientRepeat;
    anchors.clear();
}

const CGradMapMaker32::Anchor* CGradMapMaker32::GetAnchor(int i) const
{
    return i >= 0 && i < GetAnchorCount() ? &anchors[size_t(i)] : nullptr;
}

CGradMapMaker32::Anchor* CGradMapMaker32::GetAnchor(int i)
{
    return i >= 0 && i < GetAnchorCount() ? &anchors[size_t(i)] : nullptr;
}

void CGradMapMaker32::AddAnchorKind(uint32_t kind, double opacity, uint32_t interp, double pos)
{
    anchors.push_back(Anchor{kind, opacity, 0xFF000000u, interp, pos});
}

void CGradMapMaker32::AddAnchorColor(uint32_t color, double opacity, uint32_t interp, double pos)
{
    anchors.push_back(Anchor{2, opacity, color, interp, pos});
}

void CGradMapMaker32::InsertAnchor(int i, uint32_t foreground, uint32_t background)
{
    // Stop i + 1 is read too, so the last stop has nothing to insert after.
    if (i < 0 || i >= GetAnchorCount() - 1)
        return;
    const Anchor& p = anchors[size_t(i)];
    const Anchor& q = anchors[size_t(i) + 1];
    const uint32_t a = ResolveColor(p, foreground, background);
    const uint32_t b = ResolveColor(q, foreground, background);
    uint32_t mean = 0;
    for (int shift = 0; shift < 32; shift += 8)
        mean |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) >> 1) << shift;
    const Anchor inserted{2, (p.opacity + q.opacity) * 0.5, mean, p.interp, (p.pos + q.pos) * 0.5};
    anchors.insert(anchors.begin() + i + 1, inserted);
}

void CGradMapMaker32::RemoveAnchor(int i)
{
    if (i >= 0 && i < GetAnchorCount())
        anchors.erase(anchors.begin() + i);
}

uint32_t CGradMapMaker32::ResolveColor(const Anchor& anchor, uint32_t foreground, uint32_t background)
{
    switch (anchor.kind) {
    case 0: return foreground;
    case 1: return background;
    default: return anchor.color;
    }
}

bool CGradMapMaker32::Make(CGradMap<TBpp32>& ramp, uint32_t foreground, uint32_t background) const
{
    if (anchors.size() < 2) {
        ramp.SetTwoColors(0xFF000000u, 0xFFFFFFFFu);
        return ramp.table != nullptr;
    }
    uint32_t* table = ramp.GetTable();
    if (!table)
        return false;
    const int shift = ((hueShift % 360) + 360) % 360;
    auto finish = [shift](uint32_t entry) { return shift != 0 ? ShiftHue(entry, shift) : entry; };

    int last = -1;
    for (size_t k = 0; k + 1 < anchors.size(); ++k) {
        const Anchor& p = anchors[k];
        const Anchor& q = anchors[k + 1];
        const int a = RampIndex(p.pos);
        const int b = RampIndex(q.pos);
        if (a >= b)
            continue;
        const uint32_t c0 = StopColour(p, foreground, background);
        const uint32_t c1 = StopColour(q, foreground, background);
        for (int j = a; j < b; ++j) {
            const double t = Shape(p.interp, double(j - a) / double(b - a));
            table[j] = finish(Mix(c0, c1, t));
        }
        last = b - 1;
    }
    const int first = RampIndex(anchors[0].pos);
    if (last < 0) {
        // Every stop on one index: no segment, so the first stop colours it all.
        std::fill(table, table + CGradMap<TBpp32>::kEntries, finish(StopColour(anchors[0], foreground, background)));
        return true;
    }
    // A segment that starts later than the first stop (stops out of order) has
    // written its entries; the range below the first stop reads the first
    // written colour at or after it.
    const uint32_t head = table[std::min(first, last)];
    std::fill(table, table + std::min(first, last), head);
    std::fill(table + last + 1, table + CGradMap<TBpp32>::kEntries, table[last]);
    return true;
}

} // namespace reru
