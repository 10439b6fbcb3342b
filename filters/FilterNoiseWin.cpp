/*
 * Adds noise of a chosen strength to a layer and shows the result only on a sample inside the
 * dialog, with no canvas preview and no timer. Prepare() sets the seed, the mode box and the pan
 * for each run. After that, every change of a control redraws the sample from the layer's own
 * pixels, so noise never piles up. Dragging shows the bare layer until the button is released.
 * Apply() runs the same engines as the sample, and unlike the blur it also covers 1-bit layers.
 */
#include "filters/FilterNoiseWin.h"

#include "document/MangaLayer.h"
#include "filters/FilterMotionWin.h"
#include "filters/FilterSample.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/Noise.h"
#include "foundation/SystemServices.h"
#include "panels/brush/FormParts.h"

TFormFilterNoise* FormFilterNoise = nullptr;

TFormFilterNoise::TFormFilterNoise(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterNoise", FilterText(L"ノイズ", L"Noise"), 432, 166) {
  FormFilterNoise = this;
  sampleView.Resize(150, 150);
  PaintBox = AddPaintBox(this, L"PaintBox", 8, 8, 150, 150, &sampleView);
  PaintBox->SetCursor(crHandPoint);
  LabelStrength = AddLabel(this, L"LabelStrength", 172, 12, FilterText(L"強度", L"Strength"));
  TrackBar = AddTrackBar(L"TrackBar", 168, 28, 210, 25, 1, 512, 32);
  // Must match the bar's starting position, because the caption is rewritten only when the bar
  // changes.
  LabelValue = AddLabel(this, L"LabelValue", 384, 32, L"32");
  ComboBox = AddCombo(this, L"ComboBox", 172, 64, 120, {});
  ComboBox->AddItem(L"RGB");
  ComboBox->AddItem(FilterText(L"グレースケール", L"Grayscale"));
  ComboBox->SetItemIndex(0);
  AddButtons(222, 326, 133);

  TrackBar->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBar->SetTickStyle(tsAuto);
  TrackBar->SetFrequency(16);
  ComboBox->OnChange = [this](TObject* s) { ComboBoxChange(s); };
  PaintWith(PaintBox, [this] { DrawSample(true); });
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseDown(s, b, sh, x, y); };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseUp(s, b, sh, x, y); };
}

TFormFilterNoise::~TFormFilterNoise() {
  // Cleared only while it still points here, so a form created later keeps its place in the
  // global.
  if (FormFilterNoise == this) FormFilterNoise = nullptr;
}

void TFormFilterNoise::Run() {
  if (FormFilterNoise != nullptr) FormFilterNoise->RunDialog([] { FormFilterNoise->Prepare(); });
}

void TFormFilterNoise::Prepare() {
  // Seeding belongs here and not in DrawSample(), where every redraw would bring a new seed and
  // the sample would no longer stand for what Apply() draws.
  reru::SetNoiseSeed(reru::GetTickMs());
  const reru::CMangaLayer* layer = CurrentLayer();
  // Only the 32-bit engine takes a mode; the calls for 8-bit and 1-bit layers pass the strength
  // alone.
  ComboBox->SetEnabled(layer != nullptr && layer->Type() == reru::CMangaLayer::k32bpp);
  int x = 0;
  int y = 0;
  SampleFocus(x, y);
  // Puts the focus in the middle of the view: with a view 150 wide and a focus of 200, the pan is
  // 75 - 200 = -125.
  panX = sampleView.Width() / 2 - x;
  panY = sampleView.Height() / 2 - y;
  // Comes last because it uses the seed and the pan set above.
  DrawSample(true);
}

// Each layer type follows the same path: with noise, the visible window is cut into a temporary
// image, changed there and drawn; without it, the layer's tiles are drawn at the pan.
void TFormFilterNoise::DrawSample(bool noise) {
  FillSampleChecker(sampleView);
  reru::CMangaLayer* layer = CurrentLayer();
  const int w = sampleView.Width();
  const int h = sampleView.Height();
  reru::CFilterInfo info;
  info.rect = reru::NRECT(0, 0, w, h);
  if (layer != nullptr) {
    switch (layer->Type()) {
      case reru::CMangaLayer::k32bpp:
        // The cut is a copy that the engine changes in place, so the layer keeps its pixels. When
        // noise is wanted but the cut fails, neither branch draws and the checker stays visible.
        if (reru::CImageTile32 cut; noise && CutSample(layer->GetTile32(), panX, panY, w, h, cut)) {
          reru::FilterNoise32(info, cut, Strength(), ComboBox->ItemIndex());
          DrawTilesOnSample(sampleView, cut, 0, 0);
        } else if (!noise) {
          DrawTilesOnSample(sampleView, layer->GetTile32(), panX, panY);
        }
        break;
      case reru::CMangaLayer::k8bpp:
        if (reru::CImageTile8 cut; noise && CutSample(layer->GetTile8(), panX, panY, w, h, cut)) {
          reru::FilterNoise8(info, cut, Strength());
          DrawTilesOnSample(sampleView, cut, 0, 0);
        } else if (!noise) {
          DrawTilesOnSample(sampleView, layer->GetTile8(), panX, panY);
        }
        break;
      case reru::CMangaLayer::k1bpp:
        // The 1-bit layer needs its own tile type and engine, but the fallback to the bare checker
        // is the same.
        if (reru::CImageTile1 cut; noise && CutSample(layer->GetTile1(), panX, panY, w, h, cut)) {
          reru::FilterNoise1(info, cut, Strength());
          DrawTilesOnSample(sampleView, cut, 0, 0);
        } else if (!noise) {
          DrawTilesOnSample(sampleView, layer->GetTile1(), panX, panY);
        }
        break;
      default: break;
    }
  }
  DrawSampleFrame(sampleView);
  PresentBox(PaintBox);
}

void TFormFilterNoise::Apply() {
  const double strength = Strength();
  // Read even while the box is disabled, which does no harm to other layer types since only the
  // 32-bit function uses it.
  const int mode = ComboBox->ItemIndex();
  TFilterEngines engines;
  // The scale argument is left unnamed because the strength is used unscaled, just as in the
  // sample.
  engines.on32 = [=](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterNoise32(info, image, strength, mode);
  };
  engines.on8 = [=](const reru::CFilterInfo& info, reru::CImageTile8& image, double) {
    reru::FilterNoise8(info, image, strength);
  };
  engines.on1 = [=](const reru::CFilterInfo& info, reru::CImageTile1& image, double) {
    reru::FilterNoise1(info, image, strength);
  };
  ApplyFilter("Filter (Noise)", engines, {});
}

void TFormFilterNoise::TrackBarChange(TObject*) {
  LabelValue->SetCaption(std::to_wstring(TrackBar->Position()));
  DrawSample(true);
}

void TFormFilterNoise::ComboBoxChange(TObject*) { DrawSample(true); }

void TFormFilterNoise::PaintBoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button == mbLeft) dragging_ = true;
  // Stored for any button, though only the left one starts a drag, so the first move is measured
  // from the press.
  lastMouseX = X;
  lastMouseY = Y;
}

void TFormFilterNoise::PaintBoxMouseMove(TObject*, TShiftState, int X, int Y) {
  if (dragging_) {
    // A move from x = 30 to x = 42 shifts the layer 12 pixels to the right under the mouse.
    panX += X - lastMouseX;
    panY += Y - lastMouseY;
    DrawSample(false);
  }
  lastMouseX = X;
  lastMouseY = Y;
}

void TFormFilterNoise::PaintBoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  dragging_ = false;
  // Replaces the bare layer shown during the drag; a left click without movement ends here as
  // well.
  DrawSample(true);
}
