/*
 * Edits a colour balance with three hand-drawn bars whose values are the only record of the
 * setting; the edit boxes just display them. The paint boxes pass their mouse events to the form,
 * and each handler there offers the event to the bars in turn. A press or a move changes bars and
 * texts only, and the filter itself runs on release or Reset. GetParam() turns the signed bar
 * values into the engine's parameters for both preview and apply.
 */
#include "filters/FilterBalanceWin.h"

#include <cmath>

#include "panels/brush/FormParts.h"

TFormFilterBalance* FormFilterBalance = nullptr;

namespace {

// The bars run from -255 to 255 with 0 in the middle.
constexpr double kBalanceLimit = 255.0;
// Pure blue is the bars' transparent colour in knob pictures.
constexpr std::uint32_t kKnobKey = 0xFF0000FFu;

// The thumb: a grey key with a dark outline and a groove, 9 x 19.
void DrawKnob(reru::CImage32& knob) {
  knob.Resize(9, 19);
  knob.Fill(kKnobKey);
  // The light 7 x 17 area, inset by one pixel, leaves a one-pixel dark edge of this fill, and
  // column 4 is the middle of the nine.
  knob.FillRect(0, 0, 9, 19, 0xFF404040u);
  knob.FillRect(1, 1, 7, 17, 0xFFD8D8D8u);
  knob.DrawVLine(4, 4, 14, 0xFF808080u, 255);
}

// Cuts toward zero, so both directions behave alike: 12.7 gives 12 and -12.7 gives -12.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

TFormFilterBalance::TFormFilterBalance(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterBalance", FilterText(L"カラーバランス", L"Color Balance"), 376, 172) {
  FormFilterBalance = this;
  // The knob has to be drawn before the loop below hands it to the bars.
  DrawKnob(knob_);
  const wchar_t* lefts[3][2] = {{L"シアン", L"Cyan"}, {L"マゼンダ", L"Magenta"}, {L"イエロー", L"Yellow"}};
  const wchar_t* rights[3][2] = {{L"レッド", L"Red"}, {L"グリーン", L"Green"}, {L"ブルー", L"Blue"}};
  TLabel** leftLabels[3] = {&LabelCyan, &LabelMazenda, &LabelYellow};
  TLabel** rightLabels[3] = {&LabelRed, &LabelGreen, &LabelBlue};
  const wchar_t* leftNames[3] = {L"LabelCyan", L"LabelMazenda", L"LabelYellow"};
  const wchar_t* rightNames[3] = {L"LabelRed", L"LabelGreen", L"LabelBlue"};
  TPaintBox** boxes[3] = {&PaintBox1, &PaintBox2, &PaintBox3};
  const wchar_t* boxNames[3] = {L"PaintBox1", L"PaintBox2", L"PaintBox3"};
  TEdit** edits[3] = {&Edit1, &Edit2, &Edit3};
  const wchar_t* editNames[3] = {L"Edit1", L"Edit2", L"Edit3"};
  // The arrays above run in parallel: index i picks the labels, box and edit of the bar that
  // Bars(i) returns, so their orders must agree.
  for (int i = 0; i < 3; ++i) {
    const int top = 12 + 28 * i;
    *leftLabels[i] = AddLabel(this, leftNames[i], 8, top + 4, FilterText(lefts[i][0], lefts[i][1]));
    *rightLabels[i] = AddLabel(this, rightNames[i], 272, top + 4, FilterText(rights[i][0], rights[i][1]));
    reru::CMultiTrackBar& bar = *Bars(i);
    // The same rectangle as the paint box below, in form coordinates. If the two differ, the mouse
    // no longer meets the bar where it is drawn.
    bar.SetRect(64, top, 201, 21);
    bar.SetRange(-kBalanceLimit, kBalanceLimit, kBalanceLimit);
    bar.AddValue(0);
    bar.AddKnobImage(knob_, 1);
    // The middle mark: no tint.
    bar.Background().DrawVLine(100, 2, 18, 0xFFB0B0B0u, 255);
    *boxes[i] = AddPaintBox(this, boxNames[i], 64, top, 201, 21, &bar.View());
    RouteMouseToForm(*boxes[i], this);
    *edits[i] = AddEdit(this, editNames[i], 328, top, 40, L"0");
    (*edits[i])->SetReadOnly(true);
    (*edits[i])->SetEnabled(false);
  }
  CheckBox = AddCheckBox(this, L"CheckBox", 8, 100, 200, FilterText(L"多チャンネル操作", L"Multi-channel"), false);
  ButtonReset = AddButton(this, L"ButtonReset", 280, 96, 88, 25, FilterText(L"リセット", L"Reset"));
  AddButtons(168, 272, 124);
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  ButtonReset->OnClick = [this](TObject* s) { ButtonResetClick(s); };
  // Wrapped by PaintWith because PaintBars also runs outside paint events and then has to present
  // the boxes itself.
  for (int i = 0; i < 3; ++i) PaintWith(Box(i), [this] { PaintBars(); });
}

TFormFilterBalance::~TFormFilterBalance() {
  if (FormFilterBalance == this) FormFilterBalance = nullptr;
}

// Index 0 is cyan-red, 1 magenta-green and anything else yellow-blue; Box() follows the same
// order.
reru::CMultiTrackBar* TFormFilterBalance::Bars(int i) {
  return i == 0 ? &barCyanRed : i == 1 ? &barMagentaGreen : &barYellowBlue;
}

TPaintBox* TFormFilterBalance::Box(int i) const { return i == 0 ? PaintBox1 : i == 1 ? PaintBox2 : PaintBox3; }

void TFormFilterBalance::Run() {
  // Each opening starts from 0. No preview runs here, as the user has not yet chosen any shift.
  if (FormFilterBalance != nullptr) FormFilterBalance->RunDialog([] { FormFilterBalance->ResetBars(); });
}

void TFormFilterBalance::ResetBars() {
  for (int i = 0; i < 3; ++i) Bars(i)->SetValueUnordered(0, 0);
  UpdateTexts();
  PaintBars();
}

void TFormFilterBalance::PaintBars() {
  for (int i = 0; i < 3; ++i) {
    Bars(i)->Draw();
    // A box pointer is null until the constructor has made that box.
    if (Box(i) != nullptr) PresentBox(Box(i));
  }
}

// At most one field of each pair is written; the other, or both at 0, keeps its default. A
// cyan-red value of -40.6 sets cyan to 40 and leaves red alone, while +40.6 sets red to 40.
reru::TBalanceParam TFormFilterBalance::GetParam() const {
  reru::TBalanceParam p;
  const double cr = barCyanRed.GetValue(0);
  const double mg = barMagentaGreen.GetValue(0);
  const double yb = barYellowBlue.GetValue(0);
  if (cr < 0) p.cyan = Trunc(-cr);
  if (cr > 0) p.red = Trunc(cr);
  if (mg < 0) p.magenta = Trunc(-mg);
  if (mg > 0) p.green = Trunc(mg);
  if (yb < 0) p.yellow = Trunc(-yb);
  if (yb > 0) p.blue = Trunc(yb);
  return p;
}

void TFormFilterBalance::UpdateTexts() {
  Edit1->SetText(std::to_wstring(Trunc(barCyanRed.GetValue(0))));
  Edit2->SetText(std::to_wstring(Trunc(barMagentaGreen.GetValue(0))));
  Edit3->SetText(std::to_wstring(Trunc(barYellowBlue.GetValue(0))));
}

TFilterEngines TFormFilterBalance::Engines() const {
  // Read once here and captured by value, so the engine does not depend on the bars while it
  // works.
  const reru::TBalanceParam param = GetParam();
  TFilterEngines engines;
  engines.on32 = [param](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterBalance32(info, image, param);
  };
  return engines;
}

void TFormFilterBalance::Preview() { RunPreview(Engines(), {.cutToSelection = false, .logTimes = false}); }

void TFormFilterBalance::Apply() { ApplyFilter("Filter (Balance)", Engines(), {L"Balance: ", L"", L""}); }

void TFormFilterBalance::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  // The bars must see the press first: KeepOneChannel finds the one that took it by its dragging
  // state.
  for (int i = 0; i < 3; ++i) Bars(i)->MouseDown(X, Y);
  // A press alone moves the thumb too, so the rule holds from the press on.
  KeepOneChannel();
  PaintBars();
  UpdateTexts();
}

void TFormFilterBalance::KeepOneChannel() {
  if (CheckBox->Checked()) return;
  // One channel at a time: the bar being dragged puts the other two back to 0.
  for (int i = 0; i < 3; ++i) {
    // With no bar dragged the loop changes nothing, so merely moving the mouse over the form keeps
    // all values. If the second bar is dragged while the first stands at 40, the first goes to 0.
    if (!Bars(i)->IsDragging()) continue;
    for (int j = 0; j < 3; ++j)
      if (j != i) Bars(j)->SetValueUnordered(0, 0);
    return;
  }
}

void TFormFilterBalance::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  KeepOneChannel();
  for (int i = 0; i < 3; ++i) Bars(i)->MouseMove(X, Y);
  PaintBars();
  UpdateTexts();
}

void TFormFilterBalance::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  for (int i = 0; i < 3; ++i) Bars(i)->MouseUp();
  PaintBars();
  // The filter runs here, once per release, and not at every mouse move.
  Preview();
}

void TFormFilterBalance::ButtonResetClick(TObject*) {
  ResetBars();
  UpdateTexts();
  // ResetBars does not preview, since Run also uses it as its set-up step, so the click has to do
  // it.
  Preview();
}
