#include "fileformats/native/DocumentSteps.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/MangaEngine.h"
#include "document/CompositePlan.h"
#include "document/MangaEngineRaster.h"
#include "image/ParallelRunner.h"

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

void RetileToContent(CMangaLayer& layer) { layer.Trim(0, 0); }

void FitLayerToCanvas(CMangaLayer& layer, int width, int height) { layer.FitToCanvas(width, height); }

void ApplyLayerHalftone(CMangaLayer& layer, std::int32_t type, std::int32_t line, bool levels) {
  layer.SetHalftone(type, line, true);
  layer.UpdateHalftone(levels);
}

namespace {

// One strip of the canvas and the sums of the thumbnail rows it reaches (rows firstRow onwards):
// each strip is composited on its own worker slot, and the integer sums are added up afterwards,
// so the thumbnail is the same whatever the order the strips ran in.
struct TThumbnailStrip {
  CMangaEngineRaster* raster = nullptr;
  const CCompositePlan* plan = nullptr;
  const TRasterInfo* info = nullptr;
  const std::vector<int>* column = nullptr;
  int strip = 0;
  int canvasWidth = 0, canvasHeight = 0, thumbWidth = 0, thumbHeight = 0;
  int firstRow = 0;
  std::vector<std::uint64_t> sums;
  std::vector<std::uint32_t> counts;
};

constexpr int kStrip = CMangaEngineRaster::kStripHeight;

int ThumbnailRowOf(int y, const TThumbnailStrip& s) {
  return static_cast<int>(std::int64_t(y) * s.thumbHeight / s.canvasHeight);
}

std::uint32_t SumThumbnailStrip(TWorkRecord* work) {
  std::int32_t slot = 0;
  auto* s = static_cast<TThumbnailStrip*>(UnpackWorkItem(work, &slot, nullptr, nullptr));
  CImage32 strip;
  if (!strip.Resize(s->canvasWidth, kStrip)) return 0;
  s->raster->Render(*s->plan, strip, *s->info, s->strip, 0, slot);
  const int top = s->strip * kStrip;
  const int bottom = std::min(s->canvasHeight, top + kStrip);
  s->firstRow = ThumbnailRowOf(top, *s);
  const int rows = ThumbnailRowOf(bottom - 1, *s) - s->firstRow + 1;
  const std::size_t w = static_cast<std::size_t>(s->thumbWidth);
  s->sums.assign(w * static_cast<std::size_t>(rows) * 4, 0);
  s->counts.assign(w * static_cast<std::size_t>(rows), 0);
  for (int y = top; y < bottom; ++y) {
    const std::size_t ty = static_cast<std::size_t>(ThumbnailRowOf(y, *s) - s->firstRow);
    const std::uint32_t* row = strip.GetLine(0, y - top);
    for (int x = 0; x < s->canvasWidth; ++x) {
      const std::uint32_t c = row[x];
      const std::uint32_t a = c >> 24;
      const std::size_t t = ty * w + static_cast<std::size_t>((*s->column)[static_cast<std::size_t>(x)]);
      std::uint64_t* sum = &s->sums[t * 4];
      sum[0] += a;
      sum[1] += ((c >> 16) & 0xFF) * a;
      sum[2] += ((c >> 8) & 0xFF) * a;
      sum[3] += (c & 0xFF) * a;
      ++s->counts[t];
    }
  }
  return 0;
}

}  // namespace

void RenderThumbnail(const CMangaEngine& engine, CImage32& image) {
  const std::uint32_t background = engine.IsTransBG() ? 0u : (engine.BgColor() | 0xFF000000u);
  image.Fill(background);
  const int width = engine.GetWidth();
  const int height = engine.GetHeight();
  const int w = image.Width();
  const int h = image.Height();
  CMangaEngineRaster* raster = engine.GetRaster();
  if (raster == nullptr || width < 1 || height < 1 || w < 1 || h < 1) return;
  // The canvas is composited one strip at a time, the strips side by side on the worker
  // threads, and each thumbnail pixel is the mean of the canvas pixels it covers (colours
  // weighted by their alpha), so a large page needs no full-size picture and the auto-save
  // that writes it keeps the window waiting as little as it can.
  TRasterInfo info;
  info.background = background;
  CCompositePlan plan;
  raster->MakePlan(plan, info);
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) column[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t(x) * w / width);
  const int strips = (height + kStrip - 1) / kStrip;
  std::vector<TThumbnailStrip> parts(static_cast<std::size_t>(strips));
  std::vector<void*> items;
  for (int s = 0; s < strips; ++s) {
    TThumbnailStrip& part = parts[static_cast<std::size_t>(s)];
    part.raster = raster;
    part.plan = &plan;
    part.info = &info;
    part.column = &column;
    part.strip = s;
    part.canvasWidth = width;
    part.canvasHeight = height;
    part.thumbWidth = w;
    part.thumbHeight = h;
    items.push_back(&part);
  }
  RunParallel(&SumThumbnailStrip, items, nullptr);

  std::vector<std::uint64_t> sums(static_cast<std::size_t>(w) * h * 4, 0);
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(w) * h, 0);
  for (const TThumbnailStrip& part : parts) {
    const std::size_t base = static_cast<std::size_t>(part.firstRow) * static_cast<std::size_t>(w);
    for (std::size_t t = 0; t < part.counts.size() && base + t < counts.size(); ++t) {
      counts[base + t] += part.counts[t];
      for (int k = 0; k < 4; ++k) sums[(base + t) * 4 + k] += part.sums[t * 4 + k];
    }
  }
  // Along an axis where the thumbnail is larger than the canvas, most thumbnail pixels get no
  // canvas pixel at all; each of them shows the canvas pixel under its centre instead. That pixel
  // was added, alone, into the thumbnail pixel it maps to, so the sums there are its colour. An
  // axis that is reduced keeps its own sums, so a reduced thumbnail stays as it was.
  std::vector<int> sourceColumn(static_cast<std::size_t>(w));
  for (int tx = 0; tx < w; ++tx) {
    sourceColumn[static_cast<std::size_t>(tx)] =
        w > width ? column[static_cast<std::size_t>((2 * std::int64_t(tx) + 1) * width / (2 * std::int64_t(w)))] : tx;
  }
  std::vector<int> sourceRow(static_cast<std::size_t>(h));
  for (int ty = 0; ty < h; ++ty) {
    sourceRow[static_cast<std::size_t>(ty)] =
        h > height
            ? static_cast<int>(((2 * std::int64_t(ty) + 1) * height / (2 * std::int64_t(h))) * h / height)
            : ty;
  }
  for (int ty = 0; ty < h; ++ty) {
    std::uint32_t* out = image.GetLine(0, ty);
    const std::size_t row = static_cast<std::size_t>(sourceRow[static_cast<std::size_t>(ty)]) * static_cast<std::size_t>(w);
    for (int tx = 0; tx < w; ++tx) {
      const std::size_t t = row + static_cast<std::size_t>(sourceColumn[static_cast<std::size_t>(tx)]);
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
