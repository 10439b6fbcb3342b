#include "document/MangaLayer.h"

namespace reru {

// The refresh of reduced levels, edge effect, thumbnails, halftone screen and
// histograms is built with the layer refresh; until then the derived data
// stay as the last sizing or copy left them.

void CMangaLayer::Update() {}

void CMangaLayer::UpdateRect(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}

void CMangaLayer::UpdateHistogram() {}

} // namespace reru
