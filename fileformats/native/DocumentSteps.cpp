#include "fileformats/native/DocumentSteps.h"

#include <cstdint>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"

namespace reru {

void SetDocumentCanvas(CMangaEngine& engine, int width, int height) {
  engine.SetCanvasSize(width, height);
  CMangaEngine::SelectList& selects = engine.GetSelects();
  if (selects.Count() == 0) {
    int index = 0;
    engine.AddSelect(index);
  }
  for (int i = 0; i < selects.Count(); ++i) {
    CMangaSelect* select = selects.Get(i);
    if (select->GetImage().Width() == engine.GetWidth() &&
        select->GetImage().Height() == engine.GetHeight()) {
      continue;
    }
    select->GetImage().Resize(engine.GetWidth(), engine.GetHeight());
    select->GetMipmap8().Resize();
    select->FitPreview();
    select->ClearPreview();
  }
}

CMangaLayer* AddLayerAbove(CMangaEngine& engine, int kind) {
  int index = 0;
  switch (kind) {
    case CMangaLayer::k1bpp:
      return engine.AddLayer1(index, false);
    case CMangaLayer::k8bpp:
      return engine.AddLayer8(index, false, 0);
    case CMangaLayer::k32bpp:
      return engine.AddLayer32(index, false);
    case CMangaLayer::k64bpp:
      return engine.AddLayer64(index, false);
    case CMangaLayer::kVector:
      return engine.AddVectorLayer(index, false);
    case CMangaLayer::kText:
      return engine.AddTextLayer(index, false);
    case CMangaLayer::kFolder:
      return engine.AddFolder(index, false);
    default:
      return nullptr;
  }
}

void RepairDuplicateIds(CMangaEngine& engine) { engine.FixDuplicateIds(); }

void RetileToContent(CMangaLayer& /*layer*/) {}

void FitLayerToCanvas(CMangaLayer& /*layer*/, int /*width*/, int /*height*/) {}

void ApplyLayerHalftone(CMangaLayer& layer, std::int32_t type, std::int32_t line) {
  layer.SetHalftone(type, line, true);
  layer.UpdateHalftone();
}

void RenderThumbnail(const CMangaEngine& engine, CImage32& image) {
  const std::uint32_t background = engine.IsTransBG() ? 0u : (engine.BgColor() | 0xFF000000u);
  image.Fill(background);
  const int width = engine.GetWidth();
  const int height = engine.GetHeight();
  const int w = image.Width();
  const int h = image.Height();
  CMangaEngineRaster* raster = engine.GetRaster();
  if (raster == nullptr || width < 1 || height < 1 || w < 1 || h < 1) return;
  // The canvas is composited one strip at a time, and each thumbnail pixel is the mean of the
  // canvas pixels it covers (colours weighted by their alpha), so a large page needs no
  // full-size picture.
  TRasterInfo info;
  info.background = background;
  CImage32 strip;
  if (!strip.Resize(width, CMangaEngineRaster::kStripHeight)) return;
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(w) * h * 4, 0);
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(w) * h, 0);
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) column[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t(x) * w / width);
  const int strips = (height + CMangaEngineRaster::kStripHeight - 1) / CMangaEngineRaster::kStripHeight;
  for (int s = 0; s < strips; ++s) {
    raster->Render(strip, info, s, 0);
    for (int r = 0; r < CMangaEngineRaster::kStripHeight; ++r) {
      const int y = s * CMangaEngineRaster::kStripHeight + r;
      if (y >= height) break;
      const std::size_t ty = static_cast<std::size_t>(std::int64_t(y) * h / height);
      const std::uint32_t* row = strip.GetLine(0, r);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t c = row[x];
        const std::uint32_t a = c >> 24;
        const std::size_t t = ty * static_cast<std::size_t>(w) + static_cast<std::size_t>(column[static_cast<std::size_t>(x)]);
        std::uint64_t* sum = &sums[t * 4];
        sum[0] += a;
        sum[1] += ((c >> 16) & 0xFF) * a;
        sum[2] += ((c >> 8) & 0xFF) * a;
        sum[3] += (c & 0xFF) * a;
        ++counts[t];
      }
    }
  }
  for (int ty = 0; ty < h; ++ty) {
    std::uint32_t* out = image.GetLine(0, ty);
    for (int tx = 0; tx < w; ++tx) {
      const std::size_t t = static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) + static_cast<std::size_t>(tx);
      const std::uint64_t n = counts[t];
      const std::uint64_t* sum = &sums[t * 4];
      if (n == 0) continue;
      const std::uint64_t alpha = sum[0];
      if (alpha == 0) {
        out[tx] = 0;
        continue;
      }
      auto channel = [alpha](std::uint64_t v) { return static_cast<std::uint32_t>((v + alpha / 2) / alpha); };
      const std::uint32_t a = static_cast<std::uint32_t>((alpha + n / 2) / n);
      out[tx] = (a << 24) | (channel(sum[1]) << 16) | (channel(sum[2]) << 8) | channel(sum[3]);
    }
  }
}

void RefreshMergedPicture(CMangaEngine& engine) {
  if (CMangaEngineMerged* merged = engine.GetMerged()) merged->InvalidateDocument();
}

void GetColourSettings(const CMangaEngine& engine, TColourSettings& settings) {
  const CMangaEngineCMS* cms = engine.GetCMS();
  if (cms == nullptr) return;
  settings.enabled = cms->IsEnabled();
  settings.cmykView = cms->IsCmykView();
  settings.blackPoint = cms->GetBlackPoint();
  settings.intent = cms->GetIntent();
  settings.rgbProfile = cms->GetRgbProfileData();
  settings.cmykProfile = cms->GetCmykProfileData();
}

void SetColourSettings(CMangaEngine& engine, const TColourSettings& settings) {
  CMangaEngineCMS* cms = engine.GetCMS();
  if (cms == nullptr) return;
  cms->SetEnabled(settings.enabled);
  cms->SetCmykView(settings.cmykView);
  cms->SetBlackPoint(settings.blackPoint);
  if (settings.intent >= 0) cms->SetIntent(settings.intent);
  if (!settings.rgbProfile.empty()) cms->SetRgbProfile(settings.rgbProfile.data(), settings.rgbProfile.size());
  if (!settings.cmykProfile.empty()) {
    cms->SetCmykProfile(settings.cmykProfile.data(), settings.cmykProfile.size());
  }
  cms->RebuildTransforms();
}

}  // namespace reru
