/*
 * Lets the user choose how grey is turned into dots and passes the choice to the dither record
 * that the tool window host's system holds. LoadFromRecord copies the record into the controls
 * before the dialog is shown; TakeLineCount writes the typed line count back and Apply the style,
 * both fitting the screen to the document's resolution. The dialog keeps no settings of its own
 * beyond its controls.
 */
#include "panels/tools/DitherWin.h"

#include <string>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "imaging/MangaSystem.h"
#include "i18n/messages/MessageTables.h"
#include "image/Dither.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormDither* FormDither = nullptr;

namespace {

constexpr int kMaxLines = 1000;

// A document without a positive resolution is treated as 600 dpi, so the screen is not built for
// zero.
int DocumentDpi(const reru::CMangaEngine& engine) { return engine.GetDpi() > 0 ? engine.GetDpi() : 600; }

}  // namespace

TFormDither::TFormDither(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormDither = this;
  SetBorderIcons(TBorderIcons());
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormDither", japanese ? L"2値化設定" : L"Binarization Settings", 254, 122);

  LabelStyle = AddLabel(this, L"LabelStyle", 8, 11, japanese ? L"スタイル" : L"Style");
  // Wide enough for the longest style ("Horizontal Line (4x4 Dither)").
  ComboBoxStyle = AddCombo(this, L"ComboBoxStyle", 64, 8, 182, {});
  // The item index is used directly as the record's mode number, so the order of these messages
  // must follow the modes.
  for (int i = 0; i < 5; ++i) ComboBoxStyle->AddItem(DitherMessageText(i));
  ComboBoxStyle->SetItemIndex(0);
  LabelLine = AddLabel(this, L"LabelLine", 8, 39, japanese ? L"線数" : L"Lines");
  ComboBoxHalftoneLine = AddCombo(this, L"ComboBoxHalftoneLine", 64, 36, 73,
                                  {L"80", L"70", L"60", L"50", L"40", L"30", L"20", L"10"}, true);
  ComboBoxHalftoneLine->SetText(L"60");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 8, 130, 68, 116, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{ComboBoxHalftoneLine, LabelLine, TNumberKind::kWhole}});
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");
  StatusBar->SetSimpleText(japanese ? L"グラデーション、パターンに適用" : L"Apply to Gradient,Pattern");

  ComboBoxStyle->OnChange = [this](TObject* s) { ComboBoxStyleChange(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormDither::~TFormDither() {
  if (FormDither == this) FormDither = nullptr;
}

bool TFormDither::Apply(const reru::CMangaEngine& engine, bool force) {
  reru::CDither& dither = ToolWindowHost().System().GetDither();
  // With nothing selected the index is -1, which is taken as style 0.
  const int style = ComboBoxStyle->ItemIndex() < 0 ? 0 : ComboBoxStyle->ItemIndex();
  const int dpi = DocumentDpi(engine);
  // Only style 0 can be skipped. If the record has mode 0 at 600 dpi, a 600 dpi document returns
  // false here, while a 350 dpi one goes on to a new screen. Other styles are set again on each
  // call.
  if (!force && style == 0 && style == dither.Mode() && dpi == dither.Resolution()) return false;
  reru::CWaitCursorScope wait;
  // The record's own line count is passed back in, so only the resolution changes here.
  dither.SetScreen(dither.Ruling(), dpi);
  dither.SetMode(style);
  return true;
}

void TFormDither::LoadFromRecord() {
  const reru::CDither& dither = ToolWindowHost().System().GetDither();
  ComboBoxStyle->SetItemIndex(dither.Mode());
  ComboBoxHalftoneLine->SetText(std::to_wstring(dither.Ruling()));
  // Called directly so that the line count's enabled state fits the loaded style without relying
  // on a change event.
  ComboBoxStyleChange(this);
}

void TFormDither::TakeLineCount(const reru::CMangaEngine& engine) {
  reru::CDither& dither = ToolWindowHost().System().GetDither();
  int lines = 0;
  if (!ParseDialogInt(ComboBoxHalftoneLine->Text(), lines) || lines < 1 || lines > kMaxLines) return;
  dither.SetScreen(lines, DocumentDpi(engine));
}

void TFormDither::FormActivate(TObject*) {
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormDither::ComboBoxStyleChange(TObject*) {
  // The line count applies to the first style only, so its box and label are greyed out for the
  // others.
  const bool halftone = ComboBoxStyle->ItemIndex() == 0;
  ComboBoxHalftoneLine->SetEnabled(halftone);
  LabelLine->SetEnabled(halftone);
}
