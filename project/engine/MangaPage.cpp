/*
 * Gives a page its empty state; the constructor alone zeroes the guide record, because Reset
 * leaves it alone.
 */
#include "project/engine/MangaPage.h"

namespace reru {

CMangaPage::CMangaPage() : guide{0.0, 0.0, 0.0, 0.0, 0.0, false, 0.0}
{
    Reset();
}

void CMangaPage::Reset()
{
    filename.clear();
    thumbnail.reset();
    spread = false;
    nombreDisabled = false;
    hasGuide = false;
    pixelWidth = 1;
    pixelHeight = 1;
    pageDpi = 600;
    nombrePos = -1;
    ClearAdjust();
}

} // namespace reru
