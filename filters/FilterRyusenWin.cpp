/*
 * Draws speed lines from the settings of the dialog, with an arrow that shows their direction. The
 * text of the angle box is the one source of the direction: dragging on the arrow writes it, and
 * both the arrow and the line generator read it back through Angle. Changes to the box, the taper
 * or the preset take a Snapshot and preview at once, while a drag stamps lastChange instead. The
 * shared bars, the preview and the final drawing come from TFormFilterLine, which reaches this
 * code through DrawLines and Values.
 */
#include "filters/FilterRyusenWin.h"

#include <cmath>

#include "document/MangaLayer.h"
#include "filters/engine/RyusenLine.h"
#include "foundation/SystemServices.h"
#include "image/AnglesAndDistances.h"
#include "image/TileLines.h"
#include "panels/brush/FormParts.h"

TFormFilterRyusen* FormFilterRyusen = nullptr;

namespace {

// The bars start 8 pixels to the right of the left column, which ends at 8 + 124 = 132.
constexpr int kRight = 140;
constexpr int kRow = 28;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

TFormFilterRyusen::TFormFilterRyusen(TComponent* Owner)
    : TFormFilterLine(Owner, L"FormFilterRyusen", FilterText(L"流線", L"Speed Lines"), 552, 300) {
  FormFilterRyusen = this;
  ComboBoxType = AddCombo(this, L"ComboBoxType", 8, 8, 124, {});
  ComboBoxType->AddItem(FilterText(L"デフォルト設定", L"Default"));
  ComboBoxType->AddItem(FilterText(L"万線設定", L"Even Lines"));
  // The order of the items matters: ButtonResetClick takes index 1 as the even lines and every
  // other index as the default.
  ComboBoxType->SetItemIndex(0);
  paintView.Resize(124, 124);
  PaintBox = AddPaintBox(this, L"PaintBox", 8, 38, 124, 124, &paintView);
  PaintBox->SetCursor(crCross);
  LabelAngle = AddLabel(this, L"LabelAngle", 8, 174, FilterText(L"角度", L"Angle"));
  ComboBoxRad = AddCombo(this, L"ComboBoxRad", 48, 170, 64,
                         {L"-180", L"-135", L"-90", L"-45", L"0", L"45", L"90", L"135", L"180"}, true);
  ComboBoxRad->SetMaxVisibleItems(20);
  ComboBoxRad->SetText(L"90");
  AddNumberBox(ComboBoxRad, LabelAngle, TNumberKind::kWhole);
  LabelDeg = AddLabel(this, L"LabelDeg", 116, 174, FilterText(L"度", L"deg"));
  CheckBoxNuki = AddCheckBox(this, L"CheckBoxNuki", 8, 200, 124, FilterText(L"抜き", L"Taper"), true);
  CheckBoxHalftone = AddCheckBox(this, L"CheckBoxHalftone", 8, 222, 124, FilterText(L"ハーフトーン", L"Halftone"), false);
  AddCommonBars(kRight, 8, kRow, 75);
  AddCommonControls(8, 244, 342, 200, 446, 200);
  AddButtons(342, 446, 236);

  // The preset changes only by a choice from the list, not by the wheel or the keys.
  typeHook_.Hook(this, ComboBoxType, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  ComboBoxType->OnSelect = [this](TObject* s) { ComboBoxTypeSelect(s); };
  ComboBoxRad->OnSelect = [this](TObject* s) { ComboBoxRadSelect(s); };
  ComboBoxRad->OnKeyUp = [this](TObject* s, std::uint16_t& key, TShiftState shift) { ComboBoxRadKeyUp(s, key, shift); };
  CheckBoxNuki->OnClick = [this](TObject* s) { CheckBoxNukiClick(s); };
  // The hint follows the box's new state, so it is written once the click has toggled it.
  CheckBoxHalftone->OnClick = [this](TObject* s) { CheckBoxHalftoneMouseUp(s); };
  PaintWith(PaintBox, [this] { DrawPaintBox(); });
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseDown(s, b, sh, x, y); };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PaintBoxMouseUp(s, b, sh, x, y); };
  // Called once the controls exist, since the labels take their text from them.
  UpdateLabels();
  DrawPaintBox();
}

TFormFilterRyusen::~TFormFilterRyusen() {
  if (FormFilterRyusen == this) FormFilterRyusen = nullptr;
}

void TFormFilterRyusen::Run() {
  if (FormFilterRyusen == nullptr) return;
  FormFilterRyusen->RunLines([] {
    const reru::CMangaLayer* layer = CurrentLayer();
    // The halftone choice is offered for 1-bit layers only, so it is set again at each opening for
    // the layer that is current then.
    FormFilterRyusen->CheckBoxHalftone->SetEnabled(layer != nullptr && layer->Type() == reru::CMangaLayer::k1bpp);
    FormFilterRyusen->DrawPaintBox();
  });
}

double TFormFilterRyusen::Angle() const {
  int degrees = 0;
  if (!ParseDialogInt(ComboBoxRad->Text(), degrees)) return 0.0;
  return reru::DegToRad(degrees);
}

void TFormFilterRyusen::ReadParams(reru::CRyusenLine& g) const {
  ReadCommon(g);
  g.taper = CheckBoxNuki->Checked();
  g.angle = Angle();
}

void TFormFilterRyusen::DrawLines(const std::function<void(reru::CLineGenerator&)>& prepare, reru::NRECT& area,
                                  double scale) {
  // Each call builds its own generator, so nothing carries over from one drawing to the next.
  // prepare runs after ReadParams and can therefore override what the controls gave; it must come
  // before Draw.
  reru::CRyusenLine g;
  ReadParams(g);
  prepare(g);
  g.Draw(area, scale);
}

std::vector<int> TFormFilterRyusen::Values() const {
  // The angle and the boxes preview at once when they change; only the bars wait for rest.
  return {TrackBarLen->Position(),       TrackBarWidth->Position(),         TrackBarDensity->Position(),
          TrackBarLenRandom->Position(), TrackBarDensityRandom->Position(), TrackBarWidthRandom->Position()};
}

void TFormFilterRyusen::Snapshot() {
  TFormFilterLine::Snapshot();
  int degrees = 0;
  // Text that is no whole number leaves lastAngle at the last valid angle, although Angle gives 0
  // for the same text.
  if (ParseDialogInt(ComboBoxRad->Text(), degrees)) lastAngle = degrees;
  // Also removes the halftone hint, which stays only until the next Snapshot.
  StatusBar->SetSimpleText(L"");
}

void TFormFilterRyusen::DrawPaintBox() {
  paintView.FillCheckerOffset(0xFFFFFFFFu, 0xFFE8E8E8u, 5, 0, 0);
  const double angle = Angle();
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double cx = paintView.Width() / 2;
  const double cy = paintView.Height() / 2;
  // A narrow triangle around the origin, with its tip at (50, 0) and its base at x = -50. The loop
  // below turns it by the angle: at 90 degrees the tip moves to (0, 50), which is downward on the
  // screen, as y grows down.
  const double arrow[3][2] = {{50, 0}, {-50, 5}, {-50, -5}};
  double px[3];
  double py[3];
  for (int i = 0; i < 3; ++i) {
    px[i] = arrow[i][0] * c - arrow[i][1] * s;
    py[i] = arrow[i][0] * s + arrow[i][1] * c;
  }
  const struct {
    double shift;
    std::uint32_t colour;
  } passes[] = {{0, 0xFFFFFFFFu}, {1, 0xFFFF0000u}};
  // The outline is drawn twice, white first and then in the second colour one pixel right and
  // down, so that it stands out from the checkerboard.
  for (const auto& pass : passes) {
    const double ox = cx + pass.shift;
    const double oy = cy + pass.shift;
    for (int i = 0; i < 3; ++i) {
      // Wraps from the last corner to the first and so closes the triangle.
      const int j = (i + 1) % 3;
      reru::DrawLineAA(paintView, Trunc(ox + px[i]), Trunc(oy + py[i]), Trunc(ox + px[j]), Trunc(oy + py[j]),
                       pass.colour, 255);
    }
  }
  PresentBox(PaintBox);
}

void TFormFilterRyusen::ButtonResetClick(TObject*) {
  const bool even = ComboBoxType->ItemIndex() == 1;
  // While this is set, the click handlers of the boxes return early. Without it, SetChecked could
  // start a preview with only part of the preset in place.
  resetting = true;
  TrackBarLen->SetPosition(even ? 100 : 75);
  TrackBarWidth->SetPosition(even ? 25 : 33);
  TrackBarDensity->SetPosition(25);
  // Even lines have no randomness: length, density and width random are all 0, so the bands come
  // out alike.
  TrackBarLenRandom->SetPosition(even ? 0 : 20);
  TrackBarDensityRandom->SetPosition(even ? 0 : 20);
  TrackBarWidthRandom->SetPosition(0);
  ComboBoxRad->SetText(even ? L"0" : L"90");
  CheckBoxNuki->SetChecked(!even);
  resetting = false;
  // One preview for the whole preset, run after resetting is cleared. The Snapshot at the end then
  // sees the new angle, 0 or 90.
  Preview(false);
  DrawPaintBox();
  Snapshot();
}

void TFormFilterRyusen::CheckBoxAADrawClick(TObject*) {
  if (resetting) return;
  Snapshot();
  Preview(false);
}

void TFormFilterRyusen::CheckBoxNukiClick(TObject*) {
  if (resetting) return;
  Snapshot();
  Preview(false);
}

void TFormFilterRyusen::CheckBoxHalftoneMouseUp(TObject*) {
  // Only the hint changes here; no preview is started. The state of the box itself is read through
  // HalftonePaste.
  StatusBar->SetSimpleText(CheckBoxHalftone->Checked()
                               ? FilterText(L"ハーフトーン処理で線の抜きを滑らかに出します (600dpi 以上推奨)",
                                            L"Halftone processing smooths the line ends (600 dpi or more recommended)")
                               : FilterText(L"ハーフトーン処理OFF", L"Halftone processing OFF"));
}

void TFormFilterRyusen::ComboBoxRadSelect(TObject*) {
  Snapshot();
  Preview(false);
  DrawPaintBox();
}

// Each key release in the angle box counts as a choice, so a typed angle previews without Enter.
void TFormFilterRyusen::ComboBoxRadKeyUp(TObject* Sender, std::uint16_t&, TShiftState) { ComboBoxRadSelect(Sender); }

// Choosing a preset is the same as a reset, because the reset reads the chosen index.
void TFormFilterRyusen::ComboBoxTypeSelect(TObject* Sender) { ButtonResetClick(Sender); }

void TFormFilterRyusen::AngleFrom(int X, int Y) {
  // The direction from the middle of the box to the pointer, cut to whole degrees. In the
  // 124-pixel box the middle is (62, 62), so a pointer at (62, 100) gives 90, the same downward
  // direction the arrow shows.
  const int degrees = Trunc(reru::RadToDeg(reru::Atan2(Y - PaintBox->Height() / 2, X - PaintBox->Width() / 2)));
  // The text has to be set first, as DrawPaintBox and the preview's ReadParams both take the angle
  // from it.
  ComboBoxRad->SetText(std::to_wstring(degrees));
  DrawPaintBox();
  Preview(true);
  lastChange = reru::GetTickMs();
}

void TFormFilterRyusen::PaintBoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  dragging_ = true;
  AngleFrom(X, Y);
}

void TFormFilterRyusen::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  // The button state is tested as well, so the arrow also follows a held left button when this box
  // has not seen the press.
  if (dragging_ || Shift.Contains(ssLeft)) AngleFrom(X, Y);
}

void TFormFilterRyusen::PaintBoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  dragging_ = false;
  // The angle was already set by the last press or move; the release only marks the end of the
  // drag and stamps its time for the base class.
  released = true;
  lastChange = reru::GetTickMs();
}
