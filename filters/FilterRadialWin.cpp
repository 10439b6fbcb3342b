/*
 * Shows a radial blur on a thumbnail and runs it on the layer itself. PrepareSample picks a
 * starting centre and fills the unblurred thumbnails; DrawSample blurs a copy of them each time
 * the strength or the centre changes. The centre is held at layer size: DrawSample multiplies it
 * by scale, SetCentreFrom divides by scale, and Apply uses it as it stands. PrepareSample has to
 * run before the view can show the current layer.
 */
#include "filters/FilterRadialWin.h"

#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "filters/FilterSample.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/RadialBlur.h"
#include "image/AACircle.h"
#include "image/RectGeometry.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"

TFormFilterRadial* FormFilterRadial = nullptr;

namespace {

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

TFormFilterRadial::TFormFilterRadial(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterRadial", FilterText(L"放射状ぼかし", L"Radial Blur"), 380, 166) {
  FormFilterRadial = this;
  view.Resize(150, 150);
  PaintBox = AddPaintBox(this, L"PaintBox", 8, 8, 150, 150, &view);
  PaintBox->SetCursor(crCross);
  LabelStrength = AddLabel(this, L"LabelStrength", 168, 12, FilterText(L"強さ", L"Strength"));
  TrackBarStrength = AddTrackBar(L"TrackBarStrength", 164, 28, 170, 25, 1, 256, 25);
  // The caption repeats the bar's starting position by hand, because the handler that keeps the
  // two in step is attached only further down.
  LabelStrengthValue = AddLabel(this, L"LabelStrengthValue", 340, 32, L"25");
  AddButtons(168, 272, 133);

  TrackBarStrength->OnChange = [this](TObject* s) { TrackBarStrengthChange(s); };
  TrackBarStrength->SetTickStyle(tsAuto);
  TrackBarStrength->SetFrequency(32);
  PaintWith(PaintBox, [this] { DrawSample(); });
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseDown(s, b, sh, x, y); };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseUp(s, b, sh, x, y); };
}

TFormFilterRadial::~TFormFilterRadial() {
  // Cleared only when it still points to this form, so that destroying one form does not drop
  // another's pointer.
  if (FormFilterRadial == this) FormFilterRadial = nullptr;
}

void TFormFilterRadial::Run() {
  if (FormFilterRadial != nullptr) FormFilterRadial->RunDialog([] { FormFilterRadial->PrepareSample(); });
}

void TFormFilterRadial::PrepareSample() {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  reru::CMangaLayer* layer = CurrentLayer();
  if (document == nullptr || layer == nullptr) return;
  centreX = document->GetWidth() / 2;
  centreY = document->GetHeight() / 2;
  if (const reru::CImageTile8* mask = SelectionMask()) {
    // The middle of the selection, less the layer's offset, gives layer coordinates: bounds from x
    // = 100 with width 50 and an offset of 20 put centreX at 105.
    const reru::NRECT r = mask->ContentBounds();
    centreX = r.x + r.width / 2 - layer->OffsetX();
    centreY = r.y + r.height / 2 - layer->OffsetY();
  }
  const int w = layer->Width();
  const int h = layer->Height();
  reru::NRECT fit;
  if (w > 0 && h > 0) reru::FitAspect(view.Width(), view.Height(), w, h, fit);
  // A very long, thin layer can shrink to less than a pixel on its short side; the thumbnails keep
  // at least one.
  if (fit.width < 1) fit.width = 1;
  if (fit.height < 1) fit.height = 1;
  thumb32.Resize(fit.width, fit.height);
  thumb8.Resize(fit.width, fit.height);
  thumb32.Fill(0);
  thumb8.Fill(0);
  if (w > 0 && h > 0) layer->CopyToImage(thumb32, thumb8);
  // Centres the thumbnail in the view: a fit of 150 x 100 in the 150 x 150 view gives thumbX 0 and
  // thumbY 25.
  thumbX = view.Width() / 2 - fit.width / 2;
  thumbY = view.Height() / 2 - fit.height / 2;
  // Taken from the width alone and used for both axes, as the fit keeps the proportions. A layer
  // 600 wide shown at 150 gives 0.25.
  scale = w > 0 ? static_cast<double>(fit.width) / w : 1.0;
  DrawSample();
}

void TFormFilterRadial::DrawSample() {
  FillSampleChecker(view);
  reru::CMangaLayer* layer = CurrentLayer();
  reru::CFilterInfo info;
  info.rect = reru::NRECT(0, 0, view.Width(), view.Height());
  // The centre in thumbnail pixels. The strength is scaled by the same factor below, so that the
  // small picture resembles the full-size result: 100 at a scale of 0.25 blurs with 25.
  const int cx = Trunc(centreX * scale);
  const int cy = Trunc(centreY * scale);
  if (layer != nullptr && layer->Type() == reru::CMangaLayer::k32bpp) {
    reru::CImageTile32 tiles;
    // The engine works in place, so it gets a fresh tiled copy; blurring the thumbnail itself
    // would add up from one redraw to the next.
    if (tiles.CopyFromImage(thumb32)) {
      reru::FilterRadial32(info, tiles, Strength() * scale, cx, cy);
      DrawTilesOnSample(view, tiles, thumbX, thumbY);
    }
  } else if (layer != nullptr && layer->Type() == reru::CMangaLayer::k8bpp) {
    reru::CImageTile8 tiles;
    if (tiles.CopyFromImage(thumb8)) {
      reru::FilterRadial8(info, tiles, Strength() * scale, cx, cy);
      DrawTilesOnSample(view, tiles, thumbX, thumbY);
    }
  }
  // The centre marker: a black ring around a white one around a black dot.
  const double mx = thumbX + cx;
  const double my = thumbY + cy;
  const struct {
    double radius;
    std::uint32_t colour;
  } discs[] = {{5.8125, 0xFF000000u}, {4.3125, 0xFFFFFFFFu}, {1.3125, 0xFF000000u}};
  // Largest first, as each disc covers the middle of the one before: a black ring 1.5 pixels wide
  // and a white one 3 pixels wide remain.
  for (const auto& d : discs) {
    reru::TCircleInfo32 info32;
    info32.colour = d.colour;
    reru::FillCircle32(view, mx, my, d.radius, info32);
  }
  PresentBox(PaintBox);
}

void TFormFilterRadial::Apply() {
  // Strength and centre are copied into locals and captured by value, so the engines do not read
  // the dialog's controls or fields when they run.
  const double strength = Strength();
  const int cx = centreX;
  const int cy = centreY;
  TFilterEngines engines;
  engines.on32 = [=](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterRadial32(info, image, strength, cx, cy);
  };
  engines.on8 = [=](const reru::CFilterInfo& info, reru::CImageTile8& image, double) {
    reru::FilterRadial8(info, image, strength, cx, cy);
  };
  ApplyFilter("Filter (RadialBlur)", engines, {L"RadialBlur32: ", L"RadialBlur8: ", L""});
}

void TFormFilterRadial::TrackBarStrengthChange(TObject*) {
  LabelStrengthValue->SetCaption(std::to_wstring(TrackBarStrength->Position()));
  DrawSample();
}

void TFormFilterRadial::SetCentreFrom(int x, int y) {
  // Keeps the divisions below from dividing by zero. The result is not clamped, so a point outside
  // the thumbnail puts the centre outside the layer. With thumbX 0 and scale 0.25, x = 30 gives
  // centreX 120.
  if (scale <= 0) return;
  centreX = Trunc((x - thumbX) / scale);
  centreY = Trunc((y - thumbY) / scale);
  DrawSample();
}

void TFormFilterRadial::PaintBoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  dragging_ = true;
  SetCentreFrom(X, Y);
}

void TFormFilterRadial::PaintBoxMouseMove(TObject*, TShiftState, int X, int Y) {
  if (dragging_) SetCentreFrom(X, Y);
}

void TFormFilterRadial::PaintBoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button == mbLeft) dragging_ = false;
}
