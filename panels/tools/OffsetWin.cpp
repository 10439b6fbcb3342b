#include "panels/tools/OffsetWin.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"

TFormOffset* FormOffset = nullptr;

namespace {

// Truncated toward zero and held within -limit .. limit (no limit below 0).
int HeldOffset(double value, int limit) {
  if (!std::isfinite(value)) return 0;
  double t = std::trunc(value);
  if (limit >= 0) t = std::clamp(t, -double(limit), double(limit));
  return static_cast<int>(std::clamp(t, -2147483647.0, 2147483647.0));
}

}  // namespace

TFormOffset::TFormOffset(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormOffset = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormOffset", japanese ? L"移動量" : L"Amount of movement", 209, 101);

  LabelX = AddLabel(this, L"LabelX", 12, 15, L"X");
  LabelY = AddLabel(this, L"LabelY", 12, 43, L"Y");
  EditX = AddEdit(this, L"EditX", 32, 12, 89, L"0");
  EditY = AddEdit(this, L"EditY", 32, 40, 89, L"0");
  ComboBoxX = AddCombo(this, L"ComboBoxX", 128, 12, 72, {L"pixel", L"cm", L"inch"});
  ComboBoxY = AddCombo(this, L"ComboBoxY", 128, 40, 72, {L"pixel", L"cm", L"inch"});
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 12, 108, 70, 89, 25);

  sizeEdit.Attach(EditX, ComboBoxX, EditY, ComboBoxY);
  Reset();

  EditX->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditXKeyUp(s, k, sh); };
  EditY->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditYKeyUp(s, k, sh); };
  ComboBoxX->OnChange = [this](TObject* s) { ComboBoxXChange(s); };
  ComboBoxY->OnChange = [this](TObject* s) { ComboBoxYChange(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormOffset::~TFormOffset() {
  if (FormOffset == this) FormOffset = nullptr;
}

int TFormOffset::Dpi() const {
  const reru::CMangaEngine* document = ToolWindowHost().Document();
  const int dpi = document != nullptr ? document->GetDpi() : 0;
  return dpi > 0 ? dpi : 600;
}

void TFormOffset::Reset() { sizeEdit.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, 0, 0, Dpi()); }

void TFormOffset::GetOffset(int& x, int& y) const {
  const reru::CMangaEngine* document = ToolWindowHost().Document();
  x = HeldOffset(sizeEdit.Width(), document != nullptr ? document->GetWidth() : -1);
  y = HeldOffset(sizeEdit.Height(), document != nullptr ? document->GetHeight() : -1);
}

void TFormOffset::FormActivate(TObject*) {
  EditX->SetFocus();
  EditX->SelectAll();
}

void TFormOffset::EditXKeyUp(TObject*, std::uint16_t&, TShiftState) { sizeEdit.EditXChanged(Dpi()); }
void TFormOffset::EditYKeyUp(TObject*, std::uint16_t&, TShiftState) { sizeEdit.EditYChanged(Dpi()); }
void TFormOffset::ComboBoxXChange(TObject*) { sizeEdit.UnitXChanged(Dpi()); }
void TFormOffset::ComboBoxYChange(TObject*) { sizeEdit.UnitYChanged(Dpi()); }
