/*
 * Lets the user choose a mosaic cell's width, height and edge handling, and runs the filter on the
 * canvas as a preview or for good. The two up-downs hold the sizes that count; typed text only
 * feeds them. Engines() copies the current choices into one function per pixel format, and both
 * Preview() and Apply() go through it. Size changes only mark the time through rest, and the timer
 * starts the preview later, when the sizes have settled and differ from lastX and lastY.
 */
#include "filters/FilterMosaicWin.h"

#include <algorithm>
#include <cmath>

#include "filters/engine/Mosaic.h"
#include "foundation/Progress.h"
#include "foundation/WaitCursor.h"
#include "image/PulledCopy.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/FormParts.h"

TFormFilterMosaic* FormFilterMosaic = nullptr;

namespace {

constexpr int kCellMin = 2;
constexpr int kCellMax = 255;

// A size in canvas pixels at the preview's scale, at least 1.
int ScaledCell(int size, double scale) { return std::max(1, static_cast<int>(std::trunc(size * scale))); }

// A typed size inside the range goes to the up-down; anything else (no number, a first digit
// of a longer one) leaves it as it was, so typing is not overwritten half-way.
void TakeTypedSize(TEdit* edit, TUpDown* upDown) {
  int value = 0;
  // While 120 is typed, 1 is refused as below the minimum, 12 is taken, and then 120 replaces it.
  if (ParseDialogInt(edit->Text(), value) && value >= upDown->Min && value <= upDown->Max &&
      value != upDown->Position())
    upDown->SetPosition(value);
}

}  // namespace

TFormFilterMosaic::TFormFilterMosaic(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterMosaic", FilterText(L"モザイク", L"Mosaic"), 209, 183) {
  FormFilterMosaic = this;
  LabelWidth = AddLabel(this, L"LabelWidth", 8, 12, FilterText(L"幅", L"Width"));
  EditX = AddEdit(this, L"EditX", 56, 8, 56, L"2");
  UpDownX = AddUpDown(this, L"UpDownX", EditX, kCellMin, kCellMax, 2);
  LabelPixelX = AddLabel(this, L"LabelPixelX", 136, 12, L"pixel");
  LabelHeight = AddLabel(this, L"LabelHeight", 8, 40, FilterText(L"高さ", L"Height"));
  EditY = AddEdit(this, L"EditY", 56, 36, 56, L"2");
  UpDownY = AddUpDown(this, L"UpDownY", EditY, kCellMin, kCellMax, 2);
  AddNumberBox(EditX, LabelWidth, TNumberKind::kClampedWhole);
  AddNumberBox(EditY, LabelHeight, TNumberKind::kClampedWhole);
  LabelPixelY = AddLabel(this, L"LabelPixelY", 136, 40, L"pixel");
  CheckBoxSync = AddCheckBox(this, L"CheckBoxSync", 8, 64, 190, FilterText(L"幅と高さを一致", L"Same width and height"), true);
  LabelShape = AddLabel(this, L"LabelShape", 8, 92, FilterText(L"形状", L"Shape"));
  // As wide as the window allows, for "Prioritize Selected Area".
  ComboBoxType = AddCombo(this, L"ComboBoxType", 48, 88, 158, {});
  // The order of the items matters: the item's index is what Engines() hands to the mosaic engine
  // as its type.
  ComboBoxType->AddItem(MessageText(0));
  ComboBoxType->AddItem(MessageText(1));
  ComboBoxType->SetItemIndex(1);
  AddPreviewCheckBox(8, 120);
  AddButtons(4, 106, 150);

  // Connected only after all controls exist, because each handler reads the check box and both
  // up-downs.
  UpDownX->OnChangePosition = [this](TObject* s) { UpDownXClick(s); };
  UpDownY->OnChangePosition = [this](TObject* s) { UpDownYClick(s); };
  for (TEdit* edit : {EditX, EditY}) edit->SetImeMode(imDisable);
  EditX->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditXKeyUp(s, k, sh); };
  EditY->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditYKeyUp(s, k, sh); };
  TimerUpdate = AddTimer(L"TimerUpdate", [this] { TimerUpdateTimer(this); });
  OnShow = [this](TObject* s) { FormShow(s); };
}

TFormFilterMosaic::~TFormFilterMosaic() {
  // If a newer form has taken over the global pointer, destroying this one must not clear it.
  if (FormFilterMosaic == this) FormFilterMosaic = nullptr;
}

std::wstring TFormFilterMosaic::MessageText(int index) { return FilterMosaicMessageText(index); }

void TFormFilterMosaic::Run() {
  if (FormFilterMosaic == nullptr) return;
  FormFilterMosaic->RunDialog([] {
    // Keeping cells whole means something only where a selection cuts them.
    const bool selection = SelectionMask() != nullptr;
    // Disabling the combo does not change its index, and Engines() still passes that index on
    // without a selection.
    FormFilterMosaic->LabelShape->SetEnabled(selection);
    FormFilterMosaic->ComboBoxType->SetEnabled(selection);
  });
}

// The functions capture plain copies of the sizes and type, not the form, so a control changed
// later cannot alter a set already built. The third slot stays empty.
TFilterEngines TFormFilterMosaic::Engines() const {
  const int cw = CellWidth();
  const int ch = CellHeight();
  const int type = ComboBoxType->ItemIndex();
  return {[=](const reru::CFilterInfo& info, reru::CImageTile32& image, double scale) {
            // The engine reads from a separate copy while it writes to image, so finished cells do
            // not feed into later ones. If the copy returns false, image is left as it came.
            reru::CImageTile32 source;
            if (!reru::CopyTilesPulled(image, source, &reru::ProgressPulse)) return;
            // Cells shrink with the preview: 20 at scale 0.5 becomes 10, while 3 at 0.25 truncates
            // to 0 and is raised to 1.
            reru::FilterMosaic32(info, source, image, ScaledCell(cw, scale), ScaledCell(ch, scale), type);
          },
          [=](const reru::CFilterInfo& info, reru::CImageTile8& image, double scale) {
            reru::CImageTile8 source;
            if (!reru::CopyTilesPulled(image, source, &reru::ProgressPulse)) return;
            reru::FilterMosaic8(info, source, image, ScaledCell(cw, scale), ScaledCell(ch, scale), type);
          },
          {}};
}

void TFormFilterMosaic::Preview() { RunPreview(Engines(), {.logTimes = false}); }

void TFormFilterMosaic::Apply() { ApplyFilter("Filter (Mosaic)", Engines(), {}); }

void TFormFilterMosaic::FormShow(TObject*) { Preview(); }

void TFormFilterMosaic::UpDownXClick(TObject*) {
  rest.Touch();
  // Each handler copies its own value to the other side, so once both agree a copy back carries
  // the same number.
  if (CheckBoxSync->Checked()) UpDownY->SetPosition(UpDownX->Position());
}

void TFormFilterMosaic::UpDownYClick(TObject*) {
  rest.Touch();
  if (CheckBoxSync->Checked()) UpDownX->SetPosition(UpDownY->Position());
}

void TFormFilterMosaic::EditXKeyUp(TObject* Sender, std::uint16_t&, TShiftState) {
  // The typed size must be taken before the sync below, which copies the up-down and not the text.
  // Refused text still restarts the wait and syncs the old size.
  TakeTypedSize(EditX, UpDownX);
  UpDownXClick(Sender);
}

void TFormFilterMosaic::EditYKeyUp(TObject* Sender, std::uint16_t&, TShiftState) {
  TakeTypedSize(EditY, UpDownY);
  UpDownYClick(Sender);
}

void TFormFilterMosaic::TimerUpdateTimer(TObject*) {
  // lastX and lastY start at 0, which no allowed size equals, so the first tick to pass the other
  // two tests does preview.
  if (!PreviewOn() || !rest.Rested() || (CellWidth() == lastX && CellHeight() == lastY)) return;
  reru::CWaitCursorScope wait;
  // Stored before the preview runs, so later ticks at the same sizes stop at the test above.
  lastX = CellWidth();
  lastY = CellHeight();
  Preview();
}
