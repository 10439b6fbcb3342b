#pragma once
// Page numbers shown as overlay images of a page's document: rendered from the project's
// page-number settings and the page's own overrides, placed relative to the page's comic guide
// frame and its side in the spread. The layers are never touched; the numbers show on the canvas
// and are part of every flattening of the document (export, print).

namespace reru {

class CFontList;
class CImage32;
class CMangaEngine;
class CMangaPage;
class CMangaProjectView;

// The number begin + index rendered into `out` (black, not smoothed, optionally outlined in
// white) at the document's resolution, and its top-left corner (x, y) relative to the centre of
// the page at `index`, truncated toward zero. `page` is the record whose switches, position,
// adjustments and guide apply; `index` gives the number and the side. False, `out` untouched,
// when the page has no guide or its number is disabled.
bool RenderNombre(const CMangaProjectView& project, const CMangaPage& page, const CMangaEngine& document,
                  int index, const CFontList& fonts, CImage32& out, int& x, int& y);

// Removes every overlay image of the document, then adds the number of the page at `index` (both
// numbers, from this page's record, when the page holds a spread with its partner).
void PlaceNombre(const CMangaProjectView& project, const CMangaPage& page, CMangaEngine& document, int index,
                 const CFontList& fonts);

} // namespace reru
