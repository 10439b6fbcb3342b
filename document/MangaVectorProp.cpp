/*
 * Restores the property record to its defaults, where the comic template always starts from the
 * first of two fixed page geometries.
 */
#include "document/MangaVectorProp.h"

namespace reru {

void TMangaVectorProp::Reset()
{
    type = 0;
    visible = true;
    name.clear();
    color = 0xFF000000;
    alpha = 255;
    antiAlias = false;
    oddEven = false;
    lineWidth = 1;
    round = false;
    roundRate = 1.0;
    strokeMinRate = 0.0;
    strokePressure = true;
    dpi = 600;
    zoomX = 1.0;
    zoomY = 1.0;
    repeatX = 1;
    repeatY = 1;
    SetComicPresetA();
    cutMark = false;
}

void TMangaVectorProp::SetComicPresetA()
{
    comic = TComicTemplate{18.0, 27.0, 22.0, 31.0, 0.5, false, 0.0};
}

void TMangaVectorProp::SetComicPresetB()
{
    // Only the four page sizes differ from preset A; the bleed stays 0.5 and the spread stays
    // closed.
    comic = TComicTemplate{15.0, 22.0, 18.2, 25.7, 0.5, false, 0.0};
}

} // namespace reru
