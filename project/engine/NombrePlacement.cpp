/*
 * Draws a page's number as a small picture and adds it to the page's document as an overlay image.
 * RenderNombre settles the text, its look and a corner relative to the page's centre; PlaceNombre
 * turns that corner into document coordinates, using the document's own centre for a single page
 * and two page centres beside it for a spread. Overlays are cleared first, so placing again does
 * not double a number.
 */
#include "project/engine/NombrePlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "document/MangaEngine.h"
#include "image/Geometry.h"
#include "image/Image32.h"
#include "image/Units.h"
#include "objects/text/FontList.h"
#include "objects/text/TextBalloon.h"
#include "project/engine/MangaProjectView.h"

namespace reru {

namespace {

constexpr int kOutside = 1;
constexpr int kInside = 2;
constexpr int kHidden = 3;

// Millimetres to pixels at the resolution, not rounded.
double MmToPixel(int millimetres, int dpi) { return CmToPixel(0.1 * millimetres, dpi); }

// Centre plus offset is summed in 64 bits and limited only here, so an extreme adjustment stops at
// the 32-bit limit instead of wrapping round.
int32_t ClampToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

void AddOverlay(CMangaEngine& document, const CImage32& image, int64_t x, int64_t y)
{
    COverlayImage* overlay = document.GetOverlayImages()->AddImage(image);
    if (overlay != nullptr)
        overlay->SetPosition(ClampToInt32(x), ClampToInt32(y));
}

} // namespace

bool RenderNombre(const CMangaProjectView& project, const CMangaPage& page, const CMangaEngine& document,
                  int index, const CFontList& fonts, CImage32& out, int& x, int& y)
{
    if (!page.hasGuide || page.nombreDisabled)
        return false;
    const CMangaNombreInfo& info = project.nombreInfo;
    const int dpi = document.GetDpi();

    int found = -1;
    // A font the list does not have is replaced by the list's first one.
    const std::wstring face = fonts.FindFont(info.nombreFont, found) ? info.nombreFont : fonts.GetName(0);
    CTextBalloon text;
    text.SetFont(face, fonts.GetCharSet(face));
    text.SetUnit(CTextBalloon::kUnitPoint);
    text.SetCharSize(info.nombreSize);
    text.SetAntiAlias(false);
    text.SetColor(0xFF000000u);
    if (info.nombreEdgeEnabled && info.nombreEdgePixel >= 1) {
        text.SetEdgePixel(info.nombreEdgePixel);
        text.SetEdgeColor(0xFFFFFFFFu);
    }
    // Added in 64 bits, so a large first number plus the index cannot overflow.
    text.AddLine(std::to_wstring(int64_t(project.GetBegin()) + index));
    CImage32 picture;
    text.Render(picture, dpi);
    const int tw = picture.Width();
    const int th = picture.Height();

    const double w = CmToPixel(page.guide.outerWidth, dpi);
    const double h = CmToPixel(page.guide.outerHeight, dpi);
    const bool left = project.IsLeftPage(index);
    // -1 in the page's record means the project's position applies.
    const int position = page.nombrePos == -1 ? info.nombrePos : page.nombrePos;

    double px = -(tw / 2);
    // The number stands on the frame's bottom edge: with h = 1000 and th = 40, py is 460 and the
    // picture ends at 500, which is h / 2.
    double py = h / 2 - th;
    switch (position) {
    case kOutside:
        px = left ? -w / 2 : w / 2 - tw;
        break;
    case kInside:
        // The binding is at the right of a left page: with w = 800 and tw = 40, px is 360 there
        // and -400 on a right page.
        px = left ? w / 2 - tw : -w / 2;
        break;
    case kHidden:
        px = left ? w / 2 - tw : -w / 2;
        // Halfway up the binding edge; the adjustments below are left out for this position.
        py = -(th / 2);
        break;
    default: // 0, the centre, and any position a damaged setting may hold
        break;
    }
    if (position != kHidden) {
        // Towards the binding: subtracted on a right page, added on a left one.
        const double inward = MmToPixel(info.nombreAdjustX, dpi) + MmToPixel(page.nombreAdjustX, dpi);
        px += left ? inward : -inward;
        // y grows downwards, so a positive adjustment raises the number.
        py -= MmToPixel(info.nombreAdjustY, dpi) + MmToPixel(page.nombreAdjustY, dpi);
    }
    out.Copy(picture);
    x = TruncToInt(px);
    y = TruncToInt(py);
    return true;
}

void PlaceNombre(const CMangaProjectView& project, const CMangaPage& page, CMangaEngine& document, int index,
                 const CFontList& fonts)
{
    // Comes before the guide test, so a page without a guide also loses the numbers placed
    // earlier.
    document.GetOverlayImages()->Clear();
    if (!page.hasGuide)
        return;
    const int64_t centreX = document.GetWidth() / 2;
    const int64_t centreY = document.GetHeight() / 2;
    CImage32 image;
    int x = 0, y = 0;
    if (!page.spread) {
        if (RenderNombre(project, page, document, index, fonts, image, x, y))
            AddOverlay(document, image, centreX + x, centreY + y);
        return;
    }
    // The document holds both pages of the spread, side by side around its centre; the spread
    // page's record serves both numbers.
    const int partner = project.GetPartner(index);
    if (partner == -1)
        return;
    const int dpi = document.GetDpi();
    const int64_t off = TruncToInt(CmToPixel(page.guide.openOffset, dpi));
    const int64_t half = TruncToInt(CmToPixel(page.guide.outerWidth, dpi) * 0.5);
    for (const int i : {index, partner}) {
        if (!RenderNombre(project, page, document, i, fonts, image, x, y))
            continue;
        // Each page's centre lies half a frame plus the offset from the middle: 800 wide with an
        // offset of 10 gives 410 to either side.
        const int64_t pageCentreX = project.IsLeftPage(i) ? centreX - half - off : centreX + half + off;
        AddOverlay(document, image, pageCentreX + x, centreY + y);
    }
}

} // namespace reru
