#include "fileformats/native/DocumentSteps.h"

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"

namespace reru {
namespace {

// Message naming new layers ("Layer").
constexpr int kMsgLayer = 28;

}  // namespace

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
  CMangaEngine::LayerList& layers = engine.GetLayers();
  if (layers.Count() >= CMangaEngine::kMaxLayers) return nullptr;
  const int id = engine.GetNextId();
  const int at = layers.ActiveIndex() + 1;
  CMangaLayer* layer = layers.Insert(at);
  if (layer == nullptr) return nullptr;
  layers.SelectSingle(layers.ActiveIndex());
  layer->SetEngine(&engine);
  layer->SetType(kind);
  layer->SetSize(engine.GetWidth(), engine.GetHeight());
  layer->SetId(id);
  layer->SetName(GetMessageText(kMsgLayer) + std::to_wstring(id));
  layer->ResizeThumbnails();
  layer->ClearThumbnails();
  return layer;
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
