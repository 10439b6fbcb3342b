#include "brush/StrokeComposite.h"

#include "image/BltRect.h"

namespace reru {

void ComposeCoverage32Plain(CImageTile32& layer, const CImageTile32& startCopy, const CImageTile8& coverage, int ox,
                            int oy, const NRECT& r, uint32_t colour, int mode)
{
    TDrawMode copy;
    copy.mode = 0;
    layer.BltExRect(copy, r.x, r.y, startCopy, r.x, r.y, r.width, r.height);
    TDrawMode m;
    m.mode = mode;
    m.color = colour;
    BltRect(m, layer, r.x, r.y, coverage, r.x + ox, r.y + oy, r.width, r.height);
}

void ComposeCoverage8Plain(CImageTile8& layer, const CImageTile8& startCopy, const CImageTile8& coverage, int ox,
                           int oy, const NRECT& r, uint8_t value, int mode)
{
    TDrawMode8 copy;
    copy.mode = 0;
    layer.BltExRect(copy, r.x, r.y, startCopy, r.x, r.y, r.width, r.height);
    TDrawMode8 m;
    m.mode = mode;
    m.value = value;
    BltRect(m, layer, r.x, r.y, coverage, r.x + ox, r.y + oy, r.width, r.height);
}

void ComposeCoverage32(CImageTile32& layer, const CImageTile32& startCopy, const CImageTile8& coverage, int ox, int oy,
                       const NRECT& r, uint32_t colour, int mode)
{
    ComposeCoverage32Plain(layer, startCopy, coverage, ox, oy, r, colour, mode);
}

void ComposeCoverage8(CImageTile8& layer, const CImageTile8& startCopy, const CImageTile8& coverage, int ox, int oy,
                      const NRECT& r, uint8_t value, int mode)
{
    ComposeCoverage8Plain(layer, startCopy, coverage, ox, oy, r, value, mode);
}

} // namespace reru
