/*
 * Sets the strength and direction of a motion blur, shown both on the canvas and on a small sample
 * that can be dragged around. The angle and the strength bar feed the sample, the dial and the
 * engines alike. The sample follows each change at once, while the canvas waits for the timer to
 * find the input at rest and different from the last timed preview. During a drag the sample is
 * drawn without blur, and releasing the button brings the blur back. SampleFocus() also serves the
 * noise dialog.
 */
#include "filters/FilterMotionWin.h"

#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "filters/FilterSample.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/MotionBlur.h"
#include "image/AACircle.h"
#include "image/AnglesAndDistances.h"
#include "image/TileLines.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"

TFormFilterMotion* FormFilterMotion = nullptr;

void SampleFocus(int& x, int& y) {
  // Cleared first, so that without a layer the caller gets the point 0, 0.
  x = 0;
  y = 0;
  const reru::CMangaLayer* layer = TFormFilter::CurrentLayer();
  if (layer == nullptr) return;
  if (const reru::CImageTile8* mask = TFormFilter::SelectionMask()) {
    const reru::NRECT r = mask->ContentBounds();
    // Moves the middle of the selection's bounds into layer coordinates: bounds starting at 100
    // and 50 wide, on a layer offset by 30, give 100 + 25 - 30 = 95.
    x = r.x + r.width / 2 - layer->OffsetX();
    y = r.y + r.height / 2 - layer->OffsetY();
    return;
  }
  layer->FirstTileCentre(x, y);
}

TFormFilterMotion::TFormFilterMotion(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterMotion", FilterText(L"移動ぼかし", L"Motion Blur"), 400, 180) {
  FormFilterMotion = this;
  sampleView.Resize(150, 150);
  // Both views have the pixel size of their boxes, so SetAngleFrom() can measure mouse positions
  // against the dial view directly.
  dialView.Resize(64, 64);
  PaintBox = AddPaintBox(this, L"PaintBox", 8, 8, 150, 150, &sampleView);
  PaintBox->SetCursor(crHandPoint);
  LabelDir = AddLabel(this, L"LabelDir", 168, 8, FilterText(L"方向", L"Direction"));
  PaintBoxDir = AddPaintBox(this, L"PaintBoxDir", 168, 26, 64, 64, &dialView);
  LabelStrength = AddLabel(this, L"LabelStrength", 168, 100, FilterText(L"強さ", L"Strength"));
  TrackBarStrength = AddTrackBar(L"TrackBarStrength", 164, 116, 180, 25, 1, 128, 4);
  LabelStrengthValue = AddLabel(this, L"LabelStrengthValue", 352, 120, L"4");
  AddPreviewCheckBox(244, 40);
  AddButtons(190, 294, 150);
  // With lastAngle equal to the starting angle as well, the timer has nothing to preview until the
  // user changes something; the first preview comes from FormShow().
  lastStrength = TrackBarStrength->Position();

  TrackBarStrength->OnChange = [this](TObject* s) { TrackBarStrengthChange(s); };
  TrackBarStrength->SetTickStyle(tsAuto);
  TrackBarStrength->SetFrequency(16);
  Timer = AddTimer(L"Timer", [this] { TimerTimer(this); });
  OnShow = [this](TObject* s) { FormShow(s); };
  PaintWith(PaintBox, [this] { DrawSample(true); });
  PaintWith(PaintBoxDir, [this] { DrawDial(); });
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseDown(s, b, sh, x, y); };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseUp(s, b, sh, x, y); };
  PaintBoxDir->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxDirMouseDown(s, b, sh, x, y); };
  PaintBoxDir->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxDirMouseMove(s, sh, x, y); };
  PaintBoxDir->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxDirMouseUp(s, b, sh, x, y); };
}

TFormFilterMotion::~TFormFilterMotion() {
  if (FormFilterMotion == this) FormFilterMotion = nullptr;
}

void TFormFilterMotion::Run() {
  // The centring is passed along with each run, since the layer or selection may have changed
  // since the dialog was last open.
  if (FormFilterMotion != nullptr) FormFilterMotion->RunDialog([] { FormFilterMotion->CenterSample(); });
}

TFilterEngines TFormFilterMotion::Engines() const {
  const double strength = Strength();
  const double a = angle;
  return {[strength, a](const reru::CFilterInfo& info, reru::CImageTile32& image, double scale) {
            // The strength is a length and shrinks with the preview, so 40 at scale 0.25 becomes
            // 10; the angle is the same at every scale.
            reru::FilterMotion32(info, image, strength * scale, a);
          },
          [strength, a](const reru::CFilterInfo& info, reru::CImageTile8& image, double scale) {
            reru::FilterMotion8(info, image, strength * scale, a);
          },
          {}};
}

void TFormFilterMotion::Preview() { RunPreview(Engines(), {.logTimes = false}); }

void TFormFilterMotion::Apply() {
  ApplyFilter("Filter (MotionBlur)", Engines(), {L"MotionBlur32: ", L"MotionBlur8: ", L""});
}

void TFormFilterMotion::CenterSample() {
  int x = 0;
  int y = 0;
  SampleFocus(x, y);
  // Chooses the origin so that the focus lands in the middle: a focus of 95 in a view 150 wide
  // gives 75 - 95 = -20, and 95 - 20 is 75 again.
  sampleX = sampleView.Width() / 2 - x;
  sampleY = sampleView.Height() / 2 - y;
}

// Redraws the whole sample from the checker up, then the dial. With blur set, the visible window
// is cut out of the layer and blurred into a second image; otherwise the layer's tiles are drawn
// directly, which keeps dragging light. Layers of other kinds show only the checker and the frame.
void TFormFilterMotion::DrawSample(bool blur) {
  FillSampleChecker(sampleView);
  reru::CMangaLayer* layer = CurrentLayer();
  const int w = sampleView.Width();
  const int h = sampleView.Height();
  reru::CFilterInfo info;
  // The rectangle is in sample coordinates, because the cut piece begins at 0, 0 whatever the pan.
  info.rect = reru::NRECT(0, 0, w, h);
  if (layer != nullptr && layer->Type() == reru::CMangaLayer::k32bpp) {
    if (blur) {
      reru::CImageTile32 cut;
      reru::CImageTile32 blurred;
      // If the cut or the resize fails, nothing is drawn over the checker.
      if (CutSample(layer->GetTile32(), sampleX, sampleY, w, h, cut) && blurred.Resize(w, h)) {
        reru::MotionBlurTiles32(info, cut, blurred, Strength(), angle);
        // Drawn at 0, 0 since the pan was already used up by the cut.
        DrawTilesOnSample(sampleView, blurred, 0, 0);
      }
    } else {
      DrawTilesOnSample(sampleView, layer->GetTile32(), sampleX, sampleY);
    }
  } else if (layer != nullptr && layer->Type() == reru::CMangaLayer::k8bpp) {
    if (blur) {
      reru::CImageTile8 cut;
      reru::CImageTile8 blurred;
      if (CutSample(layer->GetTile8(), sampleX, sampleY, w, h, cut) && blurred.Resize(w, h)) {
        reru::MotionBlurTiles8(info, cut, blurred, Strength(), angle);
        DrawTilesOnSample(sampleView, blurred, 0, 0);
      }
    } else {
      DrawTilesOnSample(sampleView, layer->GetTile8(), sampleX, sampleY);
    }
  }
  DrawSampleFrame(sampleView);
  PresentBox(PaintBox);
  // SetAngleFrom() relies on this call to turn the dial's line, as it redraws only the sample
  // itself.
  DrawDial();
}

void TFormFilterMotion::DrawDial() {
  dialView.Fill(0xFFFFFFFFu);
  const double cx = dialView.Width() / 2 + 0.5;
  const double cy = dialView.Height() / 2 + 0.5;
  // For the 64 pixel dial this gives 32 * 0.8 = 25.6, and the disc is one pixel larger so that it
  // surrounds the line.
  const double r = (dialView.Width() / 2) * 0.8;
  reru::TCircleInfo32 disc;
  disc.colour = 0xFFA0A0A0u;
  reru::FillCircle32(dialView, cx, cy, r + 1, disc);
  const double c = std::cos(angle) * r;
  const double s = std::sin(angle) * r;
  // The line runs through the centre to both sides, so opposite angles look the same. At angle 0
  // it goes from x = 58 to x = 6 at y = 32.
  reru::DrawLineAA(dialView, static_cast<int>(std::trunc(cx + c)), static_cast<int>(std::trunc(cy + s)),
                   static_cast<int>(std::trunc(cx - c)), static_cast<int>(std::trunc(cy - s)), 0xFF000000u, 255);
  DrawSampleFrame(dialView);
  PresentBox(PaintBoxDir);
}

void TFormFilterMotion::FormShow(TObject*) {
  LabelStrengthValue->SetCaption(std::to_wstring(TrackBarStrength->Position()));
  DrawSample(true);
  if (PreviewOn()) Preview();
}

void TFormFilterMotion::TrackBarStrengthChange(TObject*) {
  // Only the sample follows the bar right away; the canvas preview is left to TimerTimer().
  rest.Touch();
  DrawSample(true);
}

void TFormFilterMotion::TimerTimer(TObject*) {
  // Set before the early return, so the number follows the bar even with the preview off or the
  // input still moving.
  LabelStrengthValue->SetCaption(std::to_wstring(TrackBarStrength->Position()));
  // Comparing doubles exactly works here because the last values are plain copies, not results
  // computed again.
  if (!PreviewOn() || !rest.Rested() || (angle == lastAngle && Strength() == lastStrength)) return;
  lastAngle = angle;
  lastStrength = Strength();
  Preview();
}

void TFormFilterMotion::PaintBoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  dragging_ = true;
  lastMouseX = X;
  lastMouseY = Y;
}

void TFormFilterMotion::PaintBoxMouseMove(TObject*, TShiftState, int X, int Y) {
  if (dragging_) {
    // Pans by the distance since the previous event: from 40, 40 to 46, 37 adds 6 to sampleX and
    // takes 3 from sampleY.
    sampleX += X - lastMouseX;
    sampleY += Y - lastMouseY;
    DrawSample(false);
  }
  // Kept up to date after every move, otherwise the next step would count the same distance twice.
  lastMouseX = X;
  lastMouseY = Y;
}

void TFormFilterMotion::PaintBoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft || !dragging_) return;
  dragging_ = false;
  DrawSample(true);
}

void TFormFilterMotion::SetAngleFrom(int x, int y) {
  // Measured from the dial's centre at 32, 32, so a click at 50, 50 gives pi / 4, which points
  // down and to the right.
  angle = reru::Atan2(y - dialView.Height() / 2, x - dialView.Width() / 2);
  rest.Touch();
  DrawSample(false);
}

void TFormFilterMotion::PaintBoxDirMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  dialDragging_ = true;
  // A plain click already sets the direction, without any movement.
  SetAngleFrom(X, Y);
}

void TFormFilterMotion::PaintBoxDirMouseMove(TObject*, TShiftState, int X, int Y) {
  if (dialDragging_) SetAngleFrom(X, Y);
}

void TFormFilterMotion::PaintBoxDirMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft || !dialDragging_) return;
  dialDragging_ = false;
  // SetAngleFrom() left the sample unblurred, so the blur with the final angle is drawn here.
  DrawSample(true);
}
