/*
 * Runs the dialog that asks for a horizontal and a vertical distance and hands them back as whole
 * pixels. The constructor builds the rows and zeroes them, and the key and unit handlers pass each
 * change to sizeEdit together with the resolution current at that moment. GetOffset then reads
 * sizeEdit, not the edit fields, and limits the result by the active document's size.
 */
#include "panels/tools/OffsetWin.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/AmountRows.h"
#include "panels/tools/ToolWindowHost.h"

TFormOffset* FormOffset = nullptr;

namespace {

// Truncated toward zero and held within -limit .. limit (no limit below 0).
int HeldOffset(double value, int limit) {
  // NaN and infinities become 0, since converting them to int would be undefined.
  if (!std::isfinite(value)) return 0;
  double t = std::trunc(value);
  if (limit >= 0) t = std::clamp(t, -double(limit), double(limit));
  // Even without a limit the value must fit an int before the cast. With a limit of 800, -950.7 is
  // truncated to -950 and then held at -800.
  return static_cast<int>(std::clamp(t, -2147483647.0, 2147483647.0));
}

}  // namespace

TFormOffset::TFormOffset(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormOffset = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormOffset", japanese ? L"移動量" : L"Amount of movement", 209, 101);

  // The translated row labels run to "Column" and "垂直方向".
  AddAmountRows(this, 66);
  Reset();
  // EditX and EditY are null until AddAmountRows has made them, so this loop has to come after it.
  for (TEdit* edit : {EditX, EditY}) edit->SetImeMode(imDisable);
  RouteAmountRowEvents(this);
}

TFormOffset::~TFormOffset() {
  // Cleared only if it still points here, so destroying an older form does not unregister a newer
  // one.
  if (FormOffset == this) FormOffset = nullptr;
}

int TFormOffset::Dpi() const {
  const reru::CMangaEngine* document = ToolWindowHost().Document();
  const int dpi = document != nullptr ? document->GetDpi() : 0;
  // A document that reports a resolution of 0 or less also gets 600, so callers always receive a
  // positive value.
  return dpi > 0 ? dpi : 600;
}

void TFormOffset::Reset() { sizeEdit.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, 0, 0, Dpi()); }

void TFormOffset::GetOffset(int& x, int& y) const {
  const reru::CMangaEngine* document = ToolWindowHost().Document();
  // The limit of -1 tells HeldOffset that there is no document to hold the value to.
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
