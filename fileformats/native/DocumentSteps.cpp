#include "fileformats/native/DocumentSteps.h"

#include "document/MangaEngine.h"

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
  image.Fill(engine.IsTransBG() ? 0u : (engine.BgColor() | 0xFF000000u));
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
