/*
 * Runs a modal dialog in which four combo boxes each pick the source for one output channel. The
 * combo indices are its only settings: Engines() copies them into a lambda for FilterChannelOp32,
 * and that one engine set serves both the preview and the apply. A new choice refreshes the Reset
 * button and previews at once, while Reset first puts the choices 0, 1, 2, 3 back. Only the 32-bit
 * engine is set, so layers of other depths are left as they are.
 */
#include "filters/FilterARGBWin.h"

#include "filters/engine/ChannelShift.h"
#include "panels/brush/FormParts.h"

TFormFilterARGB* FormFilterARGB = nullptr;

namespace {

// A text's position is the number the engine receives: choosing 255 - R passes 5. The first four
// must stay A, R, G, B, because ResetCombos and UpdateReset take 0 to 3 as the starting choice.
constexpr const wchar_t* kSourceTexts[reru::kChannelSourceCount] = {
    L"A", L"R", L"G", L"B", L"255 - A", L"255 - R", L"255 - G", L"255 - B",
    L"0", L"255", L"(R + G + B) / 3", L"255 - (R + G + B) / 3"};

}  // namespace

TFormFilterARGB::TFormFilterARGB(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterARGB", FilterText(L"ARGB変換", L"ARGB Conversion"), 208, 246) {
  FormFilterARGB = this;
  const wchar_t* captions[4] = {L"A = ", L"R = ", L"G = ", L"B ="};
  const wchar_t* labelNames[4] = {L"LabelA", L"LabelR", L"LabelG", L"LabelB"};
  const wchar_t* comboNames[4] = {L"ComboBoxA", L"ComboBoxR", L"ComboBoxG", L"ComboBoxB"};
  TLabel** labels[4] = {&LabelA, &LabelR, &LabelG, &LabelB};
  TComboBox** combos[4] = {&ComboBoxA, &ComboBoxR, &ComboBoxG, &ComboBoxB};
  for (int i = 0; i < 4; ++i) {
    *labels[i] = AddLabel(this, labelNames[i], 12, 16 + 32 * i, captions[i]);
    TComboBox* combo = AddCombo(this, comboNames[i], 48, 12 + 32 * i, 148, {});
    *combos[i] = combo;
    FillCombo(combo);
    combo->SetMaxVisibleItems(12);
    combo->OnChange = [this](TObject* s) { ComboChange(s); };
  }
  ButtonReset = AddButton(this, L"ButtonReset", 108, 144, 88, 25, FilterText(L"リセット", L"Reset"));
  AddButtons(4, 106, 212);
  ButtonReset->OnClick = [this](TObject* s) { ButtonResetClick(s); };
  // Last, because it needs all four combos and the Reset button to exist.
  ResetCombos();
}

TFormFilterARGB::~TFormFilterARGB() {
  // A newer form may have taken the pointer over; only the form it still names clears it.
  if (FormFilterARGB == this) FormFilterARGB = nullptr;
}

void TFormFilterARGB::Run() {
  // The first preview runs as the set-up step, before the dialog is shown.
  if (FormFilterARGB != nullptr) FormFilterARGB->RunDialog([] { FormFilterARGB->Preview(); });
}

void TFormFilterARGB::FillCombo(TComboBox* combo) {
  combo->Clear();
  for (const wchar_t* text : kSourceTexts) combo->AddItem(text);
}

void TFormFilterARGB::ResetCombos() {
  ComboBoxA->SetItemIndex(0);
  ComboBoxR->SetItemIndex(1);
  ComboBoxG->SetItemIndex(2);
  ComboBoxB->SetItemIndex(3);
  UpdateReset();
}

void TFormFilterARGB::UpdateReset() {
  ButtonReset->SetEnabled(!(ComboBoxA->ItemIndex() == 0 && ComboBoxR->ItemIndex() == 1 &&
                            ComboBoxG->ItemIndex() == 2 && ComboBoxB->ItemIndex() == 3));
}

TFilterEngines TFormFilterARGB::Engines() const {
  const int a = ComboBoxA->ItemIndex();
  const int r = ComboBoxR->ItemIndex();
  const int g = ComboBoxG->ItemIndex();
  const int b = ComboBoxB->ItemIndex();
  TFilterEngines engines;
  engines.on32 = [=](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    reru::FilterChannelOp32(info, image, a, r, g, b);
  };
  return engines;
}

void TFormFilterARGB::Preview() { RunPreview(Engines(), {.cutToSelection = false, .waitCursor = false, .logTimes = false}); }

void TFormFilterARGB::Apply() { ApplyFilter("Filter (ARGB)", Engines(), {L"ChannelOp: ", L"", L""}); }

void TFormFilterARGB::ComboChange(TObject*) {
  UpdateReset();
  Preview();
}

void TFormFilterARGB::ButtonResetClick(TObject*) {
  ResetCombos();
  Preview();
}
