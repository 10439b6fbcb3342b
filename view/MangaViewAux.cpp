#include "view/MangaViewAux.h"

namespace reru {

bool CMangaViewAux::ResizeRulers(int width, int height)
{
    const bool h = rulerH_.Resize(width, kRulerSize);
    const bool v = rulerV_.Resize(kRulerSize, height);
    return h && v;
}

void CMangaViewAux::DrawRulers()
{
    (void)view_;
    rulerH_.Fill(0xFFFFFFFFu);
    rulerV_.Fill(0xFFFFFFFFu);
}

} // namespace reru
