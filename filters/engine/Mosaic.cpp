#include "filters/engine/Mosaic.h"

#include <algorithm>
#include <cstdint>

#include "filters/engine/PixelMix.h"

namespace reru {

namespace {

// The cell grid over the record's rectangle: rows outer, each cell handed to
// cell(x, y) with its top-left corner; progress after each cell row.
template <class TCell>
void ForEachCell(const CFilterInfo& info, int cw, int ch, TCell cell)
{
    const NRECT& r = info.rect;
    const int64_t y0 = int64_t(r.y / ch) * ch;
    const int64_t yEnd = int64_t(r.y) + r.height + ch;
    const int64_t x0 = int64_t(r.x / cw) * cw;
    const int64_t xEnd = int64_t(r.x) + r.width + cw;
    for (int64_t y = y0; y < yEnd; y += ch) {
        for (int64_t x = x0; x < xEnd; x += cw)
            cell(int(x), int(y));
        ProgressStep(info.progress, int(y - y0), int(yEnd - y0));
    }
}

// Type 1: 255 when the cell's mean mask value over all its positions is at
// least 1, else 0.
uint8_t CellOpacity(const CFilterInfo& info, int x0, int y0, int cw, int ch)
{
    int64_t sum = 0;
    for (int y = y0; y < y0 + ch; ++y)
        for (int x = x0; x < x0 + cw; ++x)
            sum += info.MaskAt(x, y);
    return sum / (int64_t(cw) * ch) >= 1 ? 255 : 0;
}

// The part of a cell inside the image.
struct TSpan {
    int x0, x1, y0, y1;
};

TSpan InsideImage(int x, int y, int cw, int ch, int width, int height)
{
    return {std::max(x, 0), std::min(x + cw, width), std::max(y, 0), std::min(y + ch, height)};
}

template <class TTile, class TPixel, class TMix>
void WriteCell(const CFilterInfo& info, const TTile& source, TTile& target, int x0, int y0, int cw, int ch, int type,
               TPixel cell, TMix mix)
{
    // Pixels outside the image would be dropped by SetPixel; they are not visited.
    const TSpan s = InsideImage(x0, y0, cw, ch, target.Width(), target.Height());
    if (!info.mask) {
        for (int y = s.y0; y < s.y1; ++y)
            for (int x = s.x0; x < s.x1; ++x)
                target.SetPixel(x, y, cell);
        return;
    }
    const bool whole = type == 1;
    const uint8_t cellOpacity = whole ? CellOpacity(info, x0, y0, cw, ch) : 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const uint32_t e = whole ? cellOpacity : info.MaskAt(x, y);
            target.SetPixel(x, y, e == 255 ? cell : mix(cell, source.GetPixel(x, y), e));
        }
}

} // namespace

void FilterMosaic32(const CFilterInfo& info, const CImageTile32& source, CImageTile32& target, int cellWidth,
                    int cellHeight, int type)
{
    if (cellWidth < 1 || cellHeight < 1)
        return;
    const int cw = cellWidth, ch = cellHeight;
    ForEachCell(info, cw, ch, [&](int x0, int y0) {
        const TSpan s = InsideImage(x0, y0, cw, ch, source.Width(), source.Height());
        int64_t n = 0, sa = 0, sr = 0, sg = 0, sb = 0;
        for (int y = s.y0; y < s.y1; ++y)
            for (int x = s.x0; x < s.x1; ++x) {
                ++n;
                const uint32_t p = source.GetPixel(x, y);
                const uint32_t a = p >> 24;
                if (a == 0)
                    continue;
                sa += a;
                sr += ((p >> 16) & 0xFF) * a;
                sg += ((p >> 8) & 0xFF) * a;
                sb += (p & 0xFF) * a;
            }
        uint32_t cell = 0;
        if (sa != 0)
            cell = uint32_t(sa / n) << 24 | uint32_t(sr / sa) << 16 | uint32_t(sg / sa) << 8 | uint32_t(sb / sa);
        WriteCell(info, source, target, x0, y0, cw, ch, type, cell,
                  [](uint32_t c, uint32_t src, uint32_t e) { return MixPixel(c, src, e); });
    });
}

void FilterMosaic8(const CFilterInfo& info, const CImageTile8& source, CImageTile8& target, int cellWidth,
                   int cellHeight, int type)
{
    if (cellWidth < 1 || cellHeight < 1)
        return;
    const int cw = cellWidth, ch = cellHeight;
    ForEachCell(info, cw, ch, [&](int x0, int y0) {
        const TSpan s = InsideImage(x0, y0, cw, ch, source.Width(), source.Height());
        int64_t n = 0, sum = 0;
        for (int y = s.y0; y < s.y1; ++y)
            for (int x = s.x0; x < s.x1; ++x) {
                ++n;
                sum += source.GetPixel(x, y);
            }
        const uint8_t cell = n ? uint8_t(sum / n) : 0;
        WriteCell(info, source, target, x0, y0, cw, ch, type, cell,
                  [](uint8_t c, uint8_t src, uint32_t e) { return uint8_t(MixByte(c, src, e)); });
    });
}

} // namespace reru
