#pragma once

// The frame every undoable edit follows, and its shared helpers. A command
// tests the engine's busy flag, walks from the document window's input
// handler to the current layer (visible and unlocked), pushes one undo record
// for the area it is about to change, changes it, compacts the touched tiles
// and refreshes the layer's caches and the view.
//
// Paint reaches a layer only through a coverage mask: an 8-bit tiled image of
// canvas size whose values are coverage times the tool opacity. The paste
// paints the colour through it into the current layer, inside the active
// selection when there is one; the colour 0 erases on every depth.

#include <cstdint>
#include <string>

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;
class CMangaLayer;
class CMangaSelect;
class CMangaUndo;
class CMangaVector;
class CMangaView;
class IMangaInput;
class IMangaView;

// --- Paste through a coverage mask ---------------------------------------------

// Each paints the colour (0xAARRGGBB) through the canvas-sized mask into the
// current layer's plane of its depth (the caller picks the member by the
// layer's kind), pushes one rectangle record named `name` before the change
// and returns the changed rectangle in layer coordinates: the mask's tile
// bounds moved by the layer offset, cut to the selection's tile bounds. An
// empty mask pushes nothing and returns an empty rectangle.
//   32 bits: the colour painted (protect alpha keeps the pixels' alpha);
//   8 bits:  the value 255 - (R + G + B) / 3 painted;
//   1 bit:   bits set for a colour whose luma is below 128, else cleared.
NRECT PasteMask32(uint32_t colour, const CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                  const std::string& name);
NRECT PasteMask8(uint32_t colour, const CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                 const std::string& name);
NRECT PasteMask1(uint32_t colour, const CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                 const std::string& name);
// The mask turned into round halftone dots of the ruling (lines per inch) at
// the resolution first, then set or cleared on the 1-bit layer (colour 0
// counts as dark here).
NRECT PasteMaskHalftone1(uint32_t colour, const CImageTile8& mask, int lines, int dpi, CMangaEngine* engine,
                         CMangaUndo* undo, const std::string& name);

// Whether PasteMask1 sets the bits under the mask for a colour (a colour
// other than 0 whose luma is below 128) or clears them. Whatever shows a
// 1-bit paste before it happens (the line filters' previews) asks this.
bool PasteSetsBits1(uint32_t colour);
// The 8-bit value the paste paints for a colour: 255 - mean of R, G, B.
uint8_t PasteValue8(uint32_t colour);
// Darkness by luma, 255 - luma: what gradients paint on 8- and 1-bit layers.
uint8_t LumaDarkness(uint32_t colour);

// --- Refresh after a change --------------------------------------------------------
// RefreshLayerRect and RefreshLayer are the document's (document/LayerRefresh.h).

// After the layer's pixels were replaced wholesale: rebuilt levels, the
// working copy retaken, the view's caches dropped, modified marks.
void RefreshLayerPixels(IMangaView* view, CMangaLayer* layer);
// After a change of the selection mask inside a rectangle: mask compacted,
// levels and outline rebuilt there, the working copy updated there.
void RefreshSelectRect(IMangaView* view, CMangaSelect* select, int x, int y, int w, int h);
// After the mask was replaced: levels reset and rebuilt for the rectangle.
void RefreshSelectReplaced(IMangaView* view, CMangaSelect* select, int x, int y, int w, int h);
// After the mask was emptied, and after it was filled with 255.
void RefreshSelectCleared(IMangaView* view, CMangaSelect* select);
void RefreshSelectFilled(IMangaView* view, CMangaSelect* select);
// After objects of a vector layer changed; the object (or null) gets a new
// thumbnail. The second form redraws only a canvas rectangle.
void RefreshVectorLayer(IMangaInput* event, CMangaLayer* layer, CMangaVector* object);
void RefreshVectorLayerRect(IMangaInput* event, CMangaLayer* layer, CMangaVector* object, int x, int y, int w,
                            int h);

// --- Layer edit bracket ---------------------------------------------------------------

// Around code that changes the current raster layer's pixels itself: Begin
// records the area about to change (the whole layer, or the selection's tile
// bounds), End compacts the layer and refreshes that area. Both do nothing
// on other kinds of layer.
void BeginLayerEdit(IMangaInput* event, const std::string& name);
void EndLayerEdit(IMangaInput* event);

// --- Copies through a mask ------------------------------------------------------------

// For every pixel (x, y) of the rectangle (destination coordinates) whose
// mask value at (x + dx, y + dy) is 128 or more, the destination bit takes
// the source bit.
void CopyMaskedPixels1(const NRECT& rect, const CImageTile1& src, CImageTile1& dst, const CImageTile8& mask, int dx,
                       int dy);
// For every pixel whose mask value a there is not 0, the source value is
// mixed into the destination at opacity a.
void BlendMaskedPixels8(const NRECT& rect, const CImageTile8& src, CImageTile8& dst, const CImageTile8& mask,
                        int dx, int dy);

// The view's rotation in the unit the shape builders take; 0 without a view.
double ViewAngleOf(const CMangaView* view);

// Fills a rectangle of an 8-bit mask with the value, mixed over the old
// pixels by the opacity (255 stores it). False when nothing of it lies in the
// mask.
bool FillMaskRect(CImageTile8& mask, int x, int y, int w, int h, uint8_t value, uint8_t opacity);

} // namespace reru
