#include "project/engine/MangaPage.h"

namespace reru {

CMangaPage::CMangaPage()
    : fullThumbnail(1, 1), guide{0.0, 0.0, 0.0, 0.0, 0.0, false, 0.0}
{
    fullThumbnail.Fill(0);
    Reset();
}

CMangaPage::CMangaPage(const CMangaPage& other)
    : filename(other.filename), rect(other.rect), thumbnail(other.thumbnail),
      fullThumbnail(other.fullThumbnail), pixelWidth(other.pixelWidth), pixelHeight(other.pixelHeight),
      pageDpi(other.pageDpi), spread(other.spread), nombreDisabled(other.nombreDisabled),
      nombrePos(other.nombrePos), nombreAdjustX(other.nombreAdjustX), nombreAdjustY(other.nombreAdjustY),
      hasGuide(other.hasGuide), guide(other.guide)
{
}

CMangaPage& CMangaPage::operator=(const CMangaPage& other)
{
    if (this == &other)
        return *this;
    filename = other.filename;
    rect = other.rect;
    thumbnail.Copy(other.thumbnail);
    fullThumbnail.Copy(other.fullThumbnail);
    pixelWidth = other.pixelWidth;
    pixelHeight = other.pixelHeight;
    pageDpi = other.pageDpi;
    spread = other.spread;
    nombreDisabled = other.nombreDisabled;
    nombrePos = other.nombrePos;
    nombreAdjustX = other.nombreAdjustX;
    nombreAdjustY = other.nombreAdjustY;
    hasGuide = other.hasGuide;
    guide = other.guide;
    return *this;
}

void CMangaPage::Reset()
{
    filename.clear();
    thumbnail.Resize(1, 1);
    thumbnail.Fill(0);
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
