// The two ruler strips beside the canvas: millimetre ticks counted both ways
// from the canvas origin, centimetre labels and a marker at the pointer. A
// mirrored view shows the top ruler inverted (black, counting leftward).

#include <cmath>
#include <cstdlib>
#include <string>

#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "image/Geometry.h"
#include "image/Units.h"
#include "objects/text/TextRender.h"
#include "view/MangaView.h"
#include "view/MangaViewAux.h"

namespace reru {

namespace {

// Ticks closer than this to the last one are left out (but label ticks).
constexpr int kTickGap = 4;
// Labels closer than this to the last one are left out.
constexpr int kLabelGap = 20;
// Below this many screen pixels per centimetre only centimetre ticks show,
// below the second no labels.
constexpr double kMillimetreTicks = 50.0;
constexpr double kLabels = 12.0;
constexpr int kTextHeight = 12;

struct TRulerColours {
    uint32_t ink;
    uint32_t marker;
};

struct TRulerScale {
    int64_t n = 0;       // millimetres to mark each way
    double perCm = 0.0;  // screen pixels per centimetre
    int64_t step = 10;   // label every step millimetres
};

TRulerScale ScaleOf(double lengthPixels, int dpi, double zoom, bool transformed)
{
    TRulerScale r;
    const double mm = std::trunc(PixelToCm(lengthPixels, dpi) * 10.0);
    // A turned or mirrored view can show more of the canvas along one side.
    const double n = transformed ? std::trunc(mm * 1.5) : mm;
    r.n = n < 1e9 ? int64_t(n) : int64_t(1e9);
    r.perCm = CmToPixel(1.0, dpi) * zoom;
    if (r.n / 10 >= 1000)
        r.step = 1000;
    else if (r.n / 10 >= 100)
        r.step = 100;
    return r;
}

// One ruler along its length from the canvas origin's position: ticks drawn
// by `tick` (position, length, doubled), labels by `label` (position,
// centimetres).
template <class TTick, class TLabel>
void WalkRuler(const TRulerScale& r, double origin, int extent, bool mirrored, TTick tick, TLabel label)
{
    if (!(r.perCm > 0) || !std::isfinite(origin))
        return;
    // Past both ends of the strip a tick shows nothing: the walk stops there.
    const double reach = std::fabs(origin) + extent + kLabelGap * 2;
    for (int pass = 0; pass < 2; ++pass) {
        const double sign = (pass == 0 ? 1.0 : -1.0) * (mirrored ? -1.0 : 1.0);
        int lastTick = 0;
        int lastLabel = 0;
        for (int64_t i = 0; i <= r.n; ++i) {
            const double offset = double(i) * r.perCm * 0.1;
            if (offset > reach)
                break;
            const int x = TruncToInt(std::floor(sign * offset + origin));
            const int length = i % 10 == 0 ? 15 : i % 5 == 0 ? 10 : 5;
            const bool labelTick = i % r.step == 0;
            bool drawn = i == 0 || std::abs(x - lastTick) > kTickGap || labelTick;
            if (r.perCm < kMillimetreTicks && length != 15)
                drawn = false;
            if (drawn) {
                tick(x, length, i % (10 * r.step) == 0);
                lastTick = x;
            }
            if (r.perCm >= kLabels && labelTick && (i == 0 || std::abs(x - lastLabel) > kLabelGap)) {
                lastLabel = x;
                if (x >= -kLabelGap && x <= extent + kLabelGap)
                    label(x, i / 10);
            }
        }
    }
}

void DrawLabel(CImage32& image, int x, int y, int64_t cm, uint32_t colour)
{
    CTextRender text;
    text.SetHeight(kTextHeight);
    text.SetColor(colour);
    text.SetBold(cm == 0);
    const std::wstring s = std::to_wstring(cm);
    NRECT out;
    text.DrawString(CTextDC(image), s.c_str(), x, y, out, true);
}

} // namespace

void CMangaViewAux::DrawRulers()
{
    const bool mirrored = view_->GetInfo()->IsMirrored();
    rulerH_.Fill(mirrored ? kBlack : kWhite);
    rulerV_.Fill(kWhite);
    if (view_->System().GetRulerSuppress() != 0 || !view_->GetEngine())
        return;
    DrawHorizontalRuler();
    DrawVerticalRuler();
}

void CMangaViewAux::DrawHorizontalRuler()
{
    const CMangaEngine& engine = *view_->GetEngine();
    const CMangaViewInfo& info = *view_->GetInfo();
    const bool mirrored = info.IsMirrored();
    const TRulerColours c = mirrored ? TRulerColours{kWhite, kWhite} : TRulerColours{kBlack, kRed};
    CImage32& image = rulerH_;
    const int w = image.Width();
    image.DrawHLine(0, w - 1, kRulerDepth, c.ink, 255);
    image.DrawHLine(0, w - 1, kRulerDepth - 1, c.ink, 255);
    const TRulerScale r = ScaleOf(engine.GetWidth(), engine.GetDpi(), info.Zoom(), info.IsTransformed());
    const NPOINT o = view_->CanvasToScreen(0, 0);
    WalkRuler(
        r, o.x, w, mirrored,
        [&](int x, int length, bool bold) {
            image.DrawVLine(x, kRulerDepth - length, kRulerDepth, c.ink, 255);
            if (bold)
                image.DrawVLine(x + 1, kRulerDepth - length, kRulerDepth, c.ink, 255);
        },
        [&](int x, int64_t cm) { DrawLabel(image, x + 2, 1, cm, c.ink); });
    const int px = view_->GetViewEvent()->LastX();
    image.DrawVLine(px, 0, kRulerSize, c.marker, 128);
}

void CMangaViewAux::DrawVerticalRuler()
{
    const CMangaEngine& engine = *view_->GetEngine();
    const CMangaViewInfo& info = *view_->GetInfo();
    CImage32& image = rulerV_;
    const int h = image.Height();
    image.DrawVLine(kRulerDepth, 0, h - 1, kBlack, 255);
    image.DrawVLine(kRulerDepth - 1, 0, h - 1, kBlack, 255);
    const TRulerScale r = ScaleOf(engine.GetHeight(), engine.GetDpi(), info.Zoom(), info.IsTransformed());
    const NPOINT o = view_->CanvasToScreen(0, 0);
    WalkRuler(
        r, o.y, h, false,
        [&](int y, int length, bool bold) {
            image.DrawHLine(kRulerDepth - length, kRulerDepth, y, kBlack, 255);
            if (bold)
                image.DrawHLine(kRulerDepth - length, kRulerDepth, y + 1, kBlack, 255);
        },
        [&](int y, int64_t cm) { DrawLabel(image, 1, y + 2, cm, kBlack); });
    const int py = view_->GetViewEvent()->LastY();
    image.DrawHLine(0, kRulerSize, py, kRed, 128);
}

} // namespace reru
