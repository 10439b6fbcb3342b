/*
 * Draws concentration lines around a centre that the user sets on a thumbnail of the document.
 * Prepare renders the thumbnail, works out its scale and chooses the first centre; DrawPaintBox
 * then places thumbnail and mark, and MoveCentre uses that same scale and place to turn a mouse
 * position back into canvas pixels. Moving the centre gives a quick preview at once and stamps the
 * time for the full one. The base class supplies the shared bars, while this class adds the aspect
 * bar, the centre and the reset values.
 */
#include "filters/FilterConcentWin.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "foundation/SystemServices.h"
#include "filters/engine/ConcentLine.h"
#include "image/RectGeometry.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/RenderDocument.h"

TFormFilterConcent* FormFilterConcent = nullptr;

namespace {

// The left edge of the control column, ten pixels past the paint box, which ends at 8 + 200 = 208.
constexpr int kRight = 218;
constexpr int kRow = 28;

}  // namespace

TFormFilterConcent::TFormFilterConcent(TComponent* Owner)
    : TFormFilterLine(Owner, L"FormFilterConcent", FilterText(L"集中線", L"Concentration Lines"), 632, 386) {
  FormFilterConcent = this;
  paintView.Resize(200, 293);
  PaintBox = AddPaintBox(this, L"PaintBox", 8, 8, 200, 293, &paintView);
  PaintBox->SetCursor(crCross);
  AddCommonBars(kRight, 8, kRow, 50);
  // Row 6 lies at y = 8 + 6 * 28 = 176, and the wave rows follow from row 7 at 204.
  TrackBarAspect = AddBarRow(LabelAspect, L"LabelAspect", FilterText(L"縦横比", L"Aspect Ratio"), L"TrackBarAspect",
                             -100, 100, 0, &LabelAspectValue, L"LabelAspectValue", kRight, 8 + 6 * kRow);
  AddWaveRows(kRight, 8 + 7 * kRow, kRow);
  AddCommonControls(kRight, 300, 412, 296, 516, 296);
  AddButtons(412, 516, 330);

  PaintWith(PaintBox, [this] { DrawPaintBox(); });
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseDown(s, b, sh, x, y); };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseUp(s, b, sh, x, y); };
  // Only now, because the override also reads the aspect bar, which the base class does not know.
  UpdateLabels();
}

TFormFilterConcent::~TFormFilterConcent() {
  if (FormFilterConcent == this) FormFilterConcent = nullptr;
}

void TFormFilterConcent::Run() {
  if (FormFilterConcent != nullptr) FormFilterConcent->RunLines([] { FormFilterConcent->Prepare(); });
}

void TFormFilterConcent::Prepare() {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  if (document == nullptr) return;
  const int w = document->GetWidth();
  const int h = document->GetHeight();
  reru::NRECT fit;
  // Without a canvas area there is nothing to fit; the checks below then keep the thumbnail at one
  // pixel or more and the scale above 0.
  if (w > 0 && h > 0) reru::FitAspect(paintView.Width(), paintView.Height(), w, h, fit);
  thumbnail.Resize(std::max(fit.width, 1), std::max(fit.height, 1));
  // White shows through wherever the document is transparent.
  thumbnail.Fill(0xFFFFFFFFu);
  // Thumbnail pixels per canvas pixel: a canvas 2000 wide shown 200 wide gives 0.1. The one factor
  // serves both axes, since the fit keeps the aspect.
  thumbScale = w > 0 ? static_cast<double>(thumbnail.Width()) / w : 1.0;
  if (fit.width > 0 && fit.height > 0) reru::RenderDocument(*document, thumbnail);
  StartCentre(*document, centreX, centreY);
  DrawPaintBox();
}

void TFormFilterConcent::ReadParams(reru::CConcentLine& g) const {
  ReadCommon(g);
  // The bar's -100 to 100 becomes -1.0 to 1.0.
  g.aspect = TrackBarAspect->Position() / 100.0;
}

void TFormFilterConcent::DrawLines(const std::function<void(reru::CLineGenerator&)>& prepare, reru::NRECT& area,
                                   double scale) {
  reru::CConcentLine g;
  ReadParams(g);
  // After ReadParams, so that what the caller sets on the generator wins over the bars, and before
  // Draw uses it.
  prepare(g);
  g.Draw(area, scale, centreX, centreY);
}

// The centre is not among these values; MoveCentre previews it and stamps its change itself.
std::vector<int> TFormFilterConcent::Values() const {
  return {TrackBarLen->Position(),        TrackBarWidth->Position(),         TrackBarDensity->Position(),
          TrackBarLenRandom->Position(),  TrackBarDensityRandom->Position(), TrackBarWidthRandom->Position(),
          TrackBarAspect->Position(),     TrackBarWavePower->Position(),     TrackBarWavePhase->Position(),
          WaveCount()};
}

void TFormFilterConcent::UpdateLabels() {
  TFormFilterLine::UpdateLabels();
  ShowPosition(LabelAspectValue, TrackBarAspect);
}

void TFormFilterConcent::DrawPaintBox() {
  paintView.FillCheckerOffset(0xFFFFFFFFu, 0xFFE8E8E8u, 5, 0, 0);
  // Centres the thumbnail, and MoveCentre needs both offsets later. A canvas of 1000 x 2930 is
  // shown as 100 x 293, so thumbX is 100 - 50 = 50, and a centre at 500 is marked at 50 + 500 *
  // 0.1 = 100.
  thumbX = paintView.Width() / 2 - thumbnail.Width() / 2;
  thumbY = paintView.Height() / 2 - thumbnail.Height() / 2;
  paintView.Blt(thumbX, thumbY, thumbnail);
  const int x = static_cast<int>(std::trunc(thumbX + centreX * thumbScale));
  const int y = static_cast<int>(std::trunc(thumbY + centreY * thumbScale));
  // The white 4 x 4 square inside the red 6 x 6 one leaves a one-pixel red frame around the
  // centre, visible on dark and light pictures.
  paintView.BlendRect(x - 3, y - 3, 6, 6, 0xFFFF0000u, 255);
  paintView.BlendRect(x - 2, y - 2, 4, 4, 0xFFFFFFFFu, 255);
  PresentBox(PaintBox);
}

// Restores the bars but leaves the centre where the user put it.
void TFormFilterConcent::ButtonResetClick(TObject*) {
  resetting = true;
  TrackBarLen->SetPosition(50);
  TrackBarWidth->SetPosition(33);
  TrackBarDensity->SetPosition(25);
  TrackBarLenRandom->SetPosition(20);
  TrackBarDensityRandom->SetPosition(20);
  TrackBarWidthRandom->SetPosition(0);
  TrackBarAspect->SetPosition(0);
  UpDownWaveNum->SetPosition(0);
  TrackBarWavePower->SetPosition(10);
  TrackBarWavePhase->SetPosition(0);
  // The wave rows, the preview and the snapshot follow only when all positions are final.
  resetting = false;
  EnableWaveRows();
  Preview(false);
  Snapshot();
}

void TFormFilterConcent::MoveCentre(int X, int Y) {
  // Guards the divisions below against a scale of 0.
  if (!(thumbScale > 0)) return;
  // The reverse of the placing in DrawPaintBox: with thumbX 50 and scale 0.1, a click at 120 gives
  // 700. The result is not clamped.
  centreX = (X - thumbX) / thumbScale;
  centreY = (Y - thumbY) / thumbScale;
  DrawPaintBox();
  Preview(true);
  // The full preview waits for the mouse to rest, as for the bars.
  lastChange = reru::GetTickMs();
}

void TFormFilterConcent::PaintBoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  dragging_ = true;
  MoveCentre(X, Y);
}

void TFormFilterConcent::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  // A move with the left button held counts even when this box did not get the press.
  if (dragging_ || Shift.Contains(ssLeft)) MoveCentre(X, Y);
}

void TFormFilterConcent::PaintBoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  dragging_ = false;
  released = true;
  // The waiting time for the full preview counts anew from the release.
  lastChange = reru::GetTickMs();
}
