#pragma once
// The comic page of ComicPage.h as a nine-layer document: inks, tones and colour layers in that
// order from the bottom, the first layer current. With `screens` the tones get a circle screen of
// 60 lines, as the native file benchmarks save them.

#include <memory>

#include "bench/fileformats/ComicPage.h"
#include "document/MangaEngine.h"
#include "fileformats/native/DocumentSteps.h"

namespace tvbench {

inline std::unique_ptr<reru::CMangaEngine> PageDocument(bool screens) {
  using reru::CMangaLayer;
  const Page& page = ThePage();
  auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
  engine->Reset(kWidth, kHeight);
  engine->SetDpi(350);
  for (const auto& ink : page.inks) AddLayerAbove(*engine, CMangaLayer::k1bpp)->GetTile1().Copy(*ink);
  for (const auto& tone : page.tones) {
    CMangaLayer* layer = AddLayerAbove(*engine, CMangaLayer::k8bpp);
    layer->GetTile8().Copy(*tone);
    if (screens) reru::ApplyLayerHalftone(*layer, 1, 60);
  }
  for (const auto& colour : page.colours) {
    AddLayerAbove(*engine, CMangaLayer::k32bpp)->GetTile32().Copy(*colour);
  }
  engine->SetCurrentLayer(0);
  return engine;
}

}  // namespace tvbench
