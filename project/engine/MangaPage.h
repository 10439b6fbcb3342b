#pragma once
// One page of a comic project: the name of its document, its spread flag, its own page-number
// overrides, and what was last read from its document (size, resolution, guide, and the thumbnail
// at the size the page view shows it).

#include <memory>
#include <string>

#include "document/MangaVectorProp.h"
#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

class CMangaPage {
public:
    CMangaPage();
    // Every field is copied, the guide record included; the thumbnail is shared.
    CMangaPage(const CMangaPage& other) = default;
    CMangaPage& operator=(const CMangaPage& other) = default;

    // Back to an empty page; the guide record keeps its content.
    void Reset();
    bool HasFile() const { return !filename.empty(); }
    void ClearAdjust()
    {
        nombreAdjustX = 0;
        nombreAdjustY = 0;
    }

    std::wstring filename; // relative to the project folder; empty for a page without a document
    NRECT rect;            // where the page view last drew it (hit testing)
    // Scaled to the page view and shared by every page of the same document. Null until the page
    // view needs it (it is read from the document then) and again once its row has scrolled far
    // out of sight: a project's memory does not grow with pages nobody looks at.
    std::shared_ptr<const CImage32> thumbnail;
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
