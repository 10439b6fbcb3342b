/*
 * Lets the user shape tone curves with the mouse and turns them into lookup tables for the
 * engines. Mouse positions arrive in form coordinates, are converted by CurveX and CurveY, and
 * change the curve of the chosen channel. SyncRGB then carries an RGB edit into the red, green and
 * blue curves, and releasing the button starts the preview. Preview and Apply each build their
 * engines anew from the curves as they are at that moment.
 */
#include "filters/FilterTonecurveWin.h"

#include <array>
#include <memory>

#include "document/MangaLayer.h"
#include "filters/engine/LutFilters.h"
#include "panels/brush/FormParts.h"

TFormFilterTonecurve* FormFilterTonecurve = nullptr;

namespace {

constexpr int kCurveSize = 256;
using TCurveTable = std::array<double, 256>;

std::shared_ptr<TCurveTable> TableOf(const reru::CToneCurveData& data) {
  // Copies the curve's 256 values into a table of its own. The engines share ownership of it, so
  // it lives as long as they do and later edits of the curve do not reach it.
  auto table = std::make_shared<TCurveTable>();
  for (int i = 0; i < 256; ++i) (*table)[static_cast<std::size_t>(i)] = data.Table()[i];
  return table;
}

}  // namespace

TFormFilterTonecurve::TFormFilterTonecurve(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterTonecurve", FilterText(L"トーンカーブ", L"Tone Curve"), 379, 283) {
  FormFilterTonecurve = this;
  curveView.Resize(kCurveSize, kCurveSize);
  PaintBoxView = AddPaintBox(this, L"PaintBoxView", 4, 4, kCurveSize, kCurveSize, &curveView);
  // The form's handlers receive the mouse events of the box, which is why their coordinates have
  // to be shifted by the box's position.
  RouteMouseToForm(PaintBoxView, this);
  LabelEdit = AddLabel(this, L"LabelEdit", 268, 8, FilterText(L"操作チャンネル", L"Channel"));
  ComboBoxCh = AddCombo(this, L"ComboBoxCh", 268, 26, 104, {L"RGB", L"R", L"G", L"B"});
  AddButtons(268, 268, 196);
  BitBtnCancel->SetTop(228);
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  ComboBoxCh->OnSelect = [this](TObject* s) { ComboBoxChSelect(s); };
  PaintWith(PaintBoxView, [this] { Paint(); });
  OnResize = [this](TObject*) { Paint(); };
  Paint();
}

TFormFilterTonecurve::~TFormFilterTonecurve() {
  if (FormFilterTonecurve == this) FormFilterTonecurve = nullptr;
}

void TFormFilterTonecurve::Run() {
  TFormFilterTonecurve* form = FormFilterTonecurve;
  if (form == nullptr) return;
  form->RunDialog([form] {
    // The curves start straight at every opening.
    form->curve.Reset();
    // The channel is set in the curve and in the list alike, so that the list names the curve
    // being edited. With the list disabled on an 8-bit layer, it stays at RGB.
    form->curve.SetChannel(0);
    form->ComboBoxCh->SetItemIndex(0);
    // An 8-bit layer has one channel: the RGB curve alone applies.
    const reru::CMangaLayer* layer = CurrentLayer();
    const bool colour = layer != nullptr && layer->Type() == reru::CMangaLayer::k32bpp;
    form->ComboBoxCh->SetEnabled(colour);
    form->LabelEdit->SetEnabled(colour);
    form->Paint();
  });
}

void TFormFilterTonecurve::Paint() {
  curve.Draw(curveView);
  PresentBox(PaintBoxView);
}

void TFormFilterTonecurve::SyncRGB() {
  // An edit of a single colour must not touch the others. An edit of RGB replaces all three, so an
  // earlier change to red alone is lost then.
  if (curve.Channel() != 0) return;
  for (int channel = 1; channel <= 3; ++channel) curve.Curve(channel).Copy(curve.Curve(0));
}

int TFormFilterTonecurve::CurveX(int X) const { return X - PaintBoxView->Left(); }

// Turns the axis over: with the box at Top 4, Y = 4 gives 255 and Y = 259 gives 0.
int TFormFilterTonecurve::CurveY(int Y) const { return PaintBoxView->Top() + kCurveSize - 1 - Y; }

void TFormFilterTonecurve::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  curve.MouseDown(CurveX(X), CurveY(Y), Button == mbLeft ? 1 : 2);
  Paint();
}

void TFormFilterTonecurve::FormMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  const int x = CurveX(X), y = CurveY(Y);
  // The curve moves before the hit tests below, so the cursor matches its new shape. Points are
  // tested before the line, as a point lies on the line and would otherwise get the line's cursor.
  curve.MouseMove(x, y);
  Paint();
  int index = 0, segment = 0;
  double t = 0;
  reru::CToneCurveData& current = curve.CurrentCurve();
  if (current.HitPoint(x, y, index))
    PaintBoxView->SetCursor(crSizeAll);
  else if (current.HitCurve(x, y, segment, t))
    PaintBoxView->SetCursor(crCross);
  else
    PaintBoxView->SetCursor(crDefault);
  if (Shift.Contains(ssLeft)) SyncRGB();
  if (!StatusBar->SimpleText().empty()) StatusBar->SetSimpleText(L"");
}

void TFormFilterTonecurve::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  curve.EndDrag();
  // Has to come before Preview, because the 32-bit engine reads only the red, green and blue
  // tables.
  SyncRGB();
  Paint();
  Preview();
}

void TFormFilterTonecurve::ComboBoxChSelect(TObject*) {
  curve.SetChannel(ComboBoxCh->ItemIndex());
  Paint();
}

TFilterEngines TFormFilterTonecurve::Engines() {
  const auto red = TableOf(curve.Curve(1));
  const auto green = TableOf(curve.Curve(2));
  const auto blue = TableOf(curve.Curve(3));
  const auto all = TableOf(curve.Curve(0));
  TFilterEngines engines;
  // The RGB curve is not applied here as a fourth table; on a 32-bit layer it acts only through
  // the copies SyncRGB makes.
  engines.on32 = [red, green, blue](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterToneCurve32(info, image, red->data(), green->data(), blue->data());
  };
  engines.on8 = [all](const reru::CFilterInfo& info, reru::CImageTile8& image, double) {
    reru::FilterToneCurve8(info, image, all->data());
  };
  return engines;
}

void TFormFilterTonecurve::Preview() {
  RunPreview(Engines(), {.cutToSelection = false, .waitCursor = false, .logTimes = false});
}

void TFormFilterTonecurve::Apply() { ApplyFilter("Filter (Tonecurve)", Engines(), {}); }
