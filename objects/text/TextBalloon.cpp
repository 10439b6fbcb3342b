#include "objects/text/TextBalloon.h"

#include "image/Image1.h"
#include "image/Image32.h"

namespace reru {

void CTextBalloon::Render(CImage32& out, int /*dpi*/) const
{
    out.Resize(1, 1);
    out.Fill(0);
}

void CTextBalloon::RenderMask(CImage1& out, int /*dpi*/) const
{
    out.Resize(1, 1);
    out.Fill(0);
}

} // namespace reru
