#pragma once
// The calls the description reader and writer make into the document model for work the model
// owns: adding layers, repairing ids, re-tiling, halftone screens, colour settings and the
// whole-document picture of the thumbnail. Kept in one place so that each becomes a plain call of
// the model's own member where the model provides it.

#include <cstdint>
#include <vector>

namespace reru {

class CImage32;
class CMangaEngine;
class CMangaLayer;

// The canvas size (clamped to 1 .. 32760) with every selection mask sized to it; a document
// without a mask gets one.
void SetDocumentCanvas(CMangaEngine& engine, int width, int height);
// A new canvas-sized layer of the kind above the current one (never into a folder), made
// current; null when the stack is full or the kind is unknown.
CMangaLayer* AddLayerAbove(CMangaEngine& engine, int kind);
// While two layers share an id, the later one gets a free id and every layer nested under the
// repeated id is detached.
void RepairDuplicateIds(CMangaEngine& engine);
// A layer whose offset is off the 128-pixel tile grid, re-tiled to its content.
void RetileToContent(CMangaLayer& layer);
// A layer with an offset or a size other than the canvas, re-tiled to cover the canvas.
void FitLayerToCanvas(CMangaLayer& layer, int width, int height);
// The screen of an 8-bit layer set and rendered for the document's resolution; without `levels`
// its reduced levels are left out.
void ApplyLayerHalftone(CMangaLayer& layer, std::int32_t type, std::int32_t line, bool levels = true);
// The whole document drawn into the image, which keeps its size: the visible layers over the
// background colour, or over transparency when the document shows a transparent background.
void RenderThumbnail(const CMangaEngine& engine, CImage32& image);
// The document's merged picture marked for re-composition.
void RefreshMergedPicture(CMangaEngine& engine);

// The colour-management settings a description stores.
struct TColourSettings {
  bool enabled = false;
  bool cmykView = false;
  bool blackPoint = true;
  // 0 .. 3; a negative value keeps the document's intent.
  std::int32_t intent = 0;
  std::vector<std::uint8_t> rgbProfile;
  std::vector<std::uint8_t> cmykProfile;
};
void GetColourSettings(const CMangaEngine& engine, TColourSettings& settings);
// The four settings; a profile is loaded only when its bytes are not empty.
void SetColourSettings(CMangaEngine& engine, const TColourSettings& settings);

}  // namespace reru
