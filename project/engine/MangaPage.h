#pragma once
// One page of a comic project: the name of its document, its spread flag, its own page-number
// overrides, and what was last read from its document (thumbnail, size, resolution, guide).

#include <string>

#include "document/MangaVectorProp.h"
#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

class CMangaPage {
public:
    CMangaPage();
    // Every field is copied, the images and the guide record included.
    CMangaPage(const CMangaPage& other);
    CMangaPage& operator=(const CMangaPage& other);

    // Back to an empty page; the guide record and the full thumbnail keep their content.
    void Reset();
    bool HasFile() const { return !filename.empty(); }
    void ClearAdjust()
    {
        nombreAdjustX = 0;
        nombreAdjustY = 0;
    }

    std::wstring filename; // relative to the project folder; empty for a page without a document
    NRECT rect;            // where the page view last drew it (hit testing)
    CImage32 thumbnail;    // scaled to the page view
    CImage32 fullThumbnail; // as read from the document
    int pixelWidth;
    int pixelHeight;
    int pageDpi;
    bool spread;           // the document holds this page and its partner
    bool nombreDisabled;
    int nombrePos;         // -1 the project's position, else 0 to 3
    int nombreAdjustX;     // millimetres added to the project's adjustments
    int nombreAdjustY;
    bool hasGuide;         // the document holds exactly one comic guide
    TComicTemplate guide;  // that guide's frame settings
};

} // namespace reru
