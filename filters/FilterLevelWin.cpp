/*
 * Remaps tones through thumbs dragged under a histogram and previews the result live. Opening the
 * dialog counts the layer's pixels once, puts the thumbs back to the identity and draws the bars.
 * After that the mouse handlers pass the pointer to both bars, then refresh the texts, the bars
 * and the preview from wherever the thumbs stand. The thumb positions are the one source of the
 * parameters: Param reads them for the texts, the preview and the apply alike. The mid thumb
 * counts relative to black and white, so its gamma changes when either of those moves.
 */
#include "filters/FilterLevelWin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "document/MangaLayer.h"
#include "filters/engine/LutFilters.h"
#include "image/Histogram.h"
#include "panels/brush/FormParts.h"

TFormFilterLevel* FormFilterLevel = nullptr;

namespace {

// Pure blue is the bars' transparent colour in knob pictures.
constexpr std::uint32_t kKnobKey = 0xFF0000FFu;
// The histogram is counted on a level at most twice this on each side.
constexpr int kHistogramSize = 768;
constexpr std::uint32_t kHistogramBars = 0xFF000000u;

// The thumb: a grey key with a dark outline and a groove, 9 x 19.
void DrawKnob(reru::CImage32& knob) {
  knob.Resize(9, 19);
  knob.Fill(kKnobKey);
  knob.FillRect(0, 0, 9, 19, 0xFF404040u);
  knob.FillRect(1, 1, 7, 17, 0xFFD8D8D8u);
  knob.DrawVLine(4, 4, 14, 0xFF808080u, 255);
}

// Cuts toward zero, so a thumb at 127.9 counts as level 127. The texts and the engine both get
// their levels this way and therefore agree.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

void Clear(std::uint32_t (&counts)[256]) {
  for (std::uint32_t& c : counts) c = 0;
}

}  // namespace

TFormFilterLevel::TFormFilterLevel(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterLevel", FilterText(L"レベル補正", L"Levels"), 418, 194) {
  FormFilterLevel = this;
  DrawKnob(knob_);

  PaintBox3 = AddPaintBox(this, L"PaintBox3", 44, 4, 256, 100, &histogramView);
  histogramView.Resize(256, 100);

  // Input: thumbs in order at least 1 apart (the bar's default).
  inputBar.SetRect(44, 108, 256, 21);
  // The bar's rectangle must equal that of PaintBox1 below: the mouse handlers pass form
  // coordinates straight to the bar. The same holds for outputBar and PaintBox2.
  inputBar.SetRange(0.0, 255.0, 255.0);
  for (double v : {0.0, 128.0, 255.0}) {
    inputBar.AddValue(v);
    inputBar.AddKnobImage(knob_, 1);
  }
  PaintBox1 = AddPaintBox(this, L"PaintBox1", 44, 108, 256, 21, &inputBar.View());

  // Output: free thumbs over a ramp, column x showing grey level x.
  outputBar.SetKeepOrder(false);
  outputBar.SetRect(44, 136, 256, 21);
  outputBar.SetRange(0.0, 255.0, 255.0);
  for (double v : {0.0, 255.0}) {
    outputBar.AddValue(v);
    outputBar.AddKnobImage(knob_, 1);
  }
  reru::CImage32& ramp = outputBar.Background();
  for (int y = 0; y < ramp.Height(); ++y)
    for (int x = 0; x < ramp.Width(); ++x) {
      // At a width of 256 this gives x itself; the cap at 255 keeps the value within one byte
      // before it is shifted into red, green and blue.
      const std::uint32_t grey = static_cast<std::uint32_t>(std::min(x * 256 / ramp.Width(), 255));
      ramp.SetPixel(x, y, 0xFF000000u | grey << 16 | grey << 8 | grey);
    }
  PaintBox2 = AddPaintBox(this, L"PaintBox2", 44, 136, 256, 21, &outputBar.View());
  for (TPaintBox* box : {PaintBox1, PaintBox2, PaintBox3}) RouteMouseToForm(box, this);

  // The bars start at 44: the labels stand far enough left for "Output".
  LabelInput = AddLabel(this, L"LabelInput", 4, 112, FilterText(L"入力", L"Input"));
  LabelOutput = AddLabel(this, L"LabelOutput", 4, 140, FilterText(L"出力", L"Output"));
  LabelHistogram = AddLabel(this, L"LabelHistogram", 308, 6, FilterText(L"ヒストグラム表示", L"Histogram"));
  ComboBoxHist = AddCombo(this, L"ComboBoxHist", 308, 22, 104, {});
  // The order of the items matters: DrawHistogram takes index 1 as the separate red, green and
  // blue histograms and anything else as the combined one.
  ComboBoxHist->AddItem(MessageTextU(0));
  ComboBoxHist->AddItem(MessageTextU(1));
  ComboBoxHist->SetItemIndex(0);
  LabelGamma = AddLabel(this, L"LabelGamma", 308, 60, L"xxx : ");

  TEdit** edits[] = {&EditLow, &EditMid, &EditHigh, &EditLow2, &EditHigh2};
  const wchar_t* names[] = {L"EditLow", L"EditMid", L"EditHigh", L"EditLow2", L"EditHigh2"};
  const int lefts[] = {308, 344, 380, 308, 380};
  const int tops[] = {108, 108, 108, 136, 136};
  const wchar_t* texts[] = {L"0", L"128", L"255", L"0", L"255"};
  // The edits are disabled because they only display; UpdateTexts fills them from the thumbs.
  for (int i = 0; i < 5; ++i) {
    *edits[i] = AddEdit(this, names[i], lefts[i], tops[i], 34, texts[i]);
    (*edits[i])->SetEnabled(false);
  }
  AddButtons(212, 316, 164);

  PaintWith(PaintBox3, [this] { DrawHistogram(); });
  PaintWith(PaintBox1, [this] { DrawHistogram(); });
  PaintWith(PaintBox2, [this] { DrawHistogram(); });
  ComboBoxHist->OnChange = [this](TObject* s) { ComboBoxHistChange(s); };
  // Comes last because it reads both bars and writes to the edits and the gamma label, which must
  // all exist by now.
  UpdateTexts();
}

TFormFilterLevel::~TFormFilterLevel() {
  // The global is cleared only if it still points here, so destroying one form does not disconnect
  // another that has registered since.
  if (FormFilterLevel == this) FormFilterLevel = nullptr;
}

void TFormFilterLevel::Run(int channel) {
  TFormFilterLevel* form = FormFilterLevel;
  if (form == nullptr) return;
  // The counts, the thumbs and the histogram choice must all be set before DrawHistogram, which
  // reads all three.
  form->RunDialog([form, channel] {
    form->ComputeHistogram();
    form->ResetBars();
    if (channel != -1) form->ComboBoxHist->SetItemIndex(channel);
    form->DrawHistogram();
  });
}

void RunFilterLevel(int channel) { TFormFilterLevel::Run(channel); }

void TFormFilterLevel::ComputeHistogram() {
  // Cleared before the layer is looked at, so a missing layer or one of another type shows empty
  // counts and not those of the last opening. An 8-bit layer fills only histAll and leaves the
  // colour counts at zero.
  Clear(histAll);
  Clear(histR);
  Clear(histG);
  Clear(histB);
  reru::CMangaLayer* layer = CurrentLayer();
  if (layer == nullptr) return;
  if (layer->Type() == reru::CMangaLayer::k32bpp) {
    const int level = layer->GetMipmap32().LevelForSize(kHistogramSize, kHistogramSize);
    // A level of -1 or a null level falls back to the full-size tile, so the counts then cover
    // every pixel of it.
    const reru::CImageTile32* source = level != -1 ? layer->GetMipmap32().Level(level) : nullptr;
    if (source == nullptr) source = &layer->GetTile32();
    reru::HistogramRGB(histAll, *source);
    reru::HistogramRGBSeparate(histR, histG, histB, *source);
  } else if (layer->Type() == reru::CMangaLayer::k8bpp) {
    const int level = layer->GetMipmap8().LevelForSize(kHistogramSize, kHistogramSize);
    const reru::CImageTile8* source = level != -1 ? layer->GetMipmap8().Level(level) : nullptr;
    if (source == nullptr) source = &layer->GetTile8();
    reru::Histogram8(histAll, *source);
  }
}

void TFormFilterLevel::ResetBars() {
  inputBar.SetValueUnordered(0, 0.0);
  inputBar.SetValueUnordered(1, 128.0);
  inputBar.SetValueUnordered(2, 255.0);
  outputBar.SetValueUnordered(0, 0.0);
  outputBar.SetValueUnordered(1, 255.0);
  UpdateTexts();
}

// Maps the mid point's place t between black and white to a gamma in two straight pieces that meet
// at 1.0: the lower half gives 0 to 1, the upper half 1 to 5. With black 0 and white 255, mid 64
// gives t = 0.25 and gamma 0.5, and mid 192 gives t = 0.75 and gamma 3.0.
double TFormFilterLevel::Gamma() const {
  const double b = inputBar.GetValue(0);
  const double m = inputBar.GetValue(1);
  const double w = inputBar.GetValue(2);
  const double t = (m - b) / (w + 1 - b);
  // Within one level of the centre the gamma is exactly 1.0, so whole-level rounding cannot leave
  // a slight curve. With black 0 and white 255, mid levels 127 to 129 all count as centred; 129
  // would otherwise give about 1.03.
  if (std::abs(Trunc((b + w + 1) * 0.5) - Trunc(m)) <= 1) return 1.0;
  return t < 0.5 ? 2 * t : (t - 0.5) * 8 + 1;
}

reru::TLevelParam TFormFilterLevel::Param() const {
  reru::TLevelParam p;
  p.black = Trunc(inputBar.GetValue(0));
  p.mid = Trunc(inputBar.GetValue(1));
  p.white = Trunc(inputBar.GetValue(2));
  p.outBlack = Trunc(outputBar.GetValue(0));
  p.outWhite = Trunc(outputBar.GetValue(1));
  // Taken from the exact thumb positions, not from the truncated levels above.
  p.gamma = Gamma();
  return p;
}

std::wstring TFormFilterLevel::GammaText() const {
  wchar_t number[64];
  std::swprintf(number, 64, L"%.2f", Gamma());
  return MessageTextU(2) + L": " + number;
}

void TFormFilterLevel::UpdateTexts() {
  const reru::TLevelParam p = Param();
  EditLow->SetText(std::to_wstring(p.black));
  EditMid->SetText(std::to_wstring(p.mid));
  EditHigh->SetText(std::to_wstring(p.white));
  EditLow2->SetText(std::to_wstring(p.outBlack));
  EditHigh2->SetText(std::to_wstring(p.outWhite));
  LabelGamma->SetCaption(GammaText());
}

void TFormFilterLevel::KeepMidCentred() {
  // Index 1 is the mid thumb itself; dragging it must not pull it back to the centre.
  if (inputBar.IsDragging() && inputBar.DragIndex() != 1) inputBar.CenterBetween(1);
}

void TFormFilterLevel::DrawHistogram() {
  inputBar.Draw();
  outputBar.Draw();
  const int low = Trunc(inputBar.GetValue(0));
  // White plus one, as in Gamma: the default thumbs give the range 0 to 256.
  const int high = Trunc(inputBar.GetValue(2) + 1);
  if (ComboBoxHist->ItemIndex() == 1)
    reru::DrawHistogramRGB(histR, histG, histB, histogramView, 1.0, low, high);
  else
    reru::DrawHistogram(histAll, histogramView, 1.0, kHistogramBars, low, high);
  PresentBox(PaintBox1);
  PresentBox(PaintBox2);
  PresentBox(PaintBox3);
}

TFilterEngines TFormFilterLevel::Engines() const {
  const reru::TLevelParam p = Param();
  TFilterEngines engines;
  // The parameters are captured by value, so an engine keeps the values it was made with even if
  // the thumbs move later.
  engines.on32 = [p](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterLevel32(info, image, p, p, p);
  };
  engines.on8 = [p](const reru::CFilterInfo& info, reru::CImageTile8& image, double) {
    reru::FilterLevel8(info, image, p);
  };
  return engines;
}

void TFormFilterLevel::Preview() { RunPreview(Engines(), {.waitCursor = false}); }

void TFormFilterLevel::Apply() {
  const reru::CMangaLayer* layer = CurrentLayer();
  // Other kinds open no progress window at all.
  if (layer == nullptr || (layer->Type() != reru::CMangaLayer::k32bpp && layer->Type() != reru::CMangaLayer::k8bpp))
    return;
  ApplyFilter("Filter (Level)", Engines(), {L"Level: ", L"Level: ", L""});
}

void TFormFilterLevel::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  inputBar.MouseDown(X, Y);
  outputBar.MouseDown(X, Y);
  KeepMidCentred();
  UpdateTexts();
  DrawHistogram();
  Preview();
}

void TFormFilterLevel::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  inputBar.MouseMove(X, Y);
  outputBar.MouseMove(X, Y);
  KeepMidCentred();
  // Plain hovering ends here; without this check each pointer move over the form would run a
  // preview.
  if (!inputBar.IsDragging() && !outputBar.IsDragging()) return;
  UpdateTexts();
  DrawHistogram();
  Preview();
}

void TFormFilterLevel::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  inputBar.MouseUp();
  outputBar.MouseUp();
  KeepMidCentred();
  UpdateTexts();
  DrawHistogram();
  Preview();
}

void TFormFilterLevel::ComboBoxHistChange(TObject*) { DrawHistogram(); }
