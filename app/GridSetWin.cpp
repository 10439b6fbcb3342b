/*
 * Builds the grid settings dialog in code and carries the grid's pitches and emphasis step into it
 * and back. TMainForm::GridSettings copies the grid's values into the controls, runs the dialog
 * modally and, on OK, stores the pitches of the page shown together with the emphasis step. The
 * number check tied to the OK button picks its edits by the same ActivePageIndex. While noPage_ is
 * set neither page counts as active: the pitch controls are hidden and OK stores the emphasis step
 * alone.
 */
#include "app/GridSetWin.h"

#include <algorithm>

#include "app/CommandText.h"
#include "app/MainCommandSupport.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "forms/ControlBuilder.h"
#include "forms/helpers/NumberBoxes.h"

// Set by the constructor and cleared by the destructor if it still points at that instance;
// GridSettings does nothing while it is null.
TFormGridSet* FormGridSet = nullptr;

namespace {

// The texts the edits start with and the reset buttons put back. GridSettings replaces them with
// the grid's own values before the dialog is shown.
constexpr const wchar_t* kPixelDefault = L"100";
constexpr const wchar_t* kCmDefault = L"1.0";

// One page of pitches: the width and height edits with their labels and units, and the reset.
void BuildPitchPage(TFormGridSet& form, TControl* page, const wchar_t* const names[7], const wchar_t* unit,
                    TLabel*& labelWidth, TEdit*& editWidth, TLabel*& unitWidth, TLabel*& labelHeight,
                    TEdit*& editHeight, TLabel*& unitHeight, TButton*& reset) {
  const bool japanese = reru::GetLanguage() == 0;
  // The names are taken in the order width label, edit and unit, then height label, edit and unit,
  // then the reset button. The reference parameters follow the same order, so a call must keep all
  // three lists in step.
  labelWidth = MakeLabel(form, page, names[0], 8, 7, japanese ? L"幅" : L"Width");
  editWidth = MakeControl<TEdit>(form, page, names[1], 56, 4, 57, 21);
  unitWidth = MakeLabel(form, page, names[2], 118, 7, unit);
  labelHeight = MakeLabel(form, page, names[3], 8, 31, japanese ? L"高さ" : L"Height");
  editHeight = MakeControl<TEdit>(form, page, names[4], 56, 28, 57, 21);
  unitHeight = MakeLabel(form, page, names[5], 118, 31, unit);
  reset = MakeControl<TButton>(form, page, names[6], 154, 15, 57, 25);
  reset->SetCaption(japanese ? L"リセット" : L"Reset");
}

}  // namespace

TFormGridSet::TFormGridSet(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormGridSet = this;
  Name = L"FormGridSet";
  Position = poScreenCenter;
  // The English texts stand in for the translation of the whole interface.
  const bool japanese = reru::GetLanguage() == 0;
  SetCaption(japanese ? L"グリッド設定" : L"Grid Settings");
  SetClientSize(226, 171);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetAlign(alBottom);

  PageControl = MakeControl<TPageControl>(*this, this, L"PageControl", 0, 0, 226, 81);
  // The pixel sheet joins the page control first and so becomes page 0, the centimetre sheet page
  // 1. ActivePageIndex, the OK check and GridSettings all rely on these numbers.
  TabSheetPixel = new TTabSheet(this);
  TabSheetPixel->Name = L"TabSheetPixel";
  TabSheetPixel->SetCaption(L"Pixel");
  TabSheetPixel->SetPageControl(PageControl);
  TabSheetCm = new TTabSheet(this);
  TabSheetCm->Name = L"TabSheetCm";
  TabSheetCm->SetCaption(L"cm");
  TabSheetCm->SetPageControl(PageControl);
  PageControl->SetActivePageIndex(0);

  const wchar_t* const pixelNames[7] = {L"LabelWidth",  L"EditWidthPixel",  L"LabelWidthUnit", L"LabelHeight",
                                         L"EditHeightPixel", L"LabelHeightUnit", L"ButtonResetPixel"};
  BuildPitchPage(*this, TabSheetPixel, pixelNames, L"pixel", LabelWidth, EditWidthPixel, LabelWidthUnit,
                 LabelHeight, EditHeightPixel, LabelHeightUnit, ButtonResetPixel);
  const wchar_t* const cmNames[7] = {L"LabelWidth2",  L"EditWidthCm",  L"LabelWidthUnit2", L"LabelHeight2",
                                     L"EditHeightCm", L"LabelHeightUnit2", L"ButtonResetCm"};
  BuildPitchPage(*this, TabSheetCm, cmNames, L"cm", LabelWidth2, EditWidthCm, LabelWidthUnit2, LabelHeight2,
                 EditHeightCm, LabelHeightUnit2, ButtonResetCm);

  EditWidthPixel->SetText(kPixelDefault);
  EditHeightPixel->SetText(kPixelDefault);
  EditWidthCm->SetText(kCmDefault);
  EditHeightCm->SetText(kCmDefault);

  LabelZoom = MakeLabel(*this, this, L"LabelZoom", 8, 92, japanese ? L"拡大時の強調単位" : L"Emphasis Unit");
  EditZoom = MakeControl<TEdit>(*this, this, L"EditZoom", 124, 88, 41, 21);
  UpDownZoom = MakeControl<TUpDown>(*this, this, L"UpDownZoom", 165, 88, 16, 21);
  // ZoomPosition clamps a typed number to this same range, so changing it here changes what OK can
  // store.
  UpDownZoom->Min = 2;
  UpDownZoom->Max = 256;
  UpDownZoom->SetAssociate(EditZoom);
  UpDownZoom->SetPosition(8);
  LabelPixel = MakeLabel(*this, this, L"LabelPixel", 186, 92, L"px");

  BitBtnOk = MakeControl<TBitBtn>(*this, this, L"BitBtnOk", 38, 118, 75, 25);
  BitBtnOk->SetCaption(L"OK");
  // A button with a ModalResult closes a modal form with that value; GridSettings stores nothing
  // unless it is mrOk.
  BitBtnOk->ModalResult = mrOk;
  BitBtnOk->SetDefault(true);
  BitBtnCancel = MakeControl<TBitBtn>(*this, this, L"BitBtnCancel", 120, 118, 75, 25);
  BitBtnCancel->SetCaption(japanese ? L"キャンセル" : L"Cancel");
  BitBtnCancel->ModalResult = mrCancel;
  // OK takes the pitches of the page shown, within what the grid can draw, and the emphasis unit.
  RefuseNonNumbersAtOk(*BitBtnOk, [this] {
    using reru::TMangaGrid;
    std::vector<TNumberBox> boxes;
    // The list depends on the page shown, which the user can change while the dialog is open,
    // hence a function instead of a fixed list. With no page active it holds only the emphasis
    // edit, so numbers in hidden edits are not asked about.
    if (ActivePageIndex() == 0) {
      boxes = {{EditWidthPixel, LabelWidth, TNumberKind::kWhole, TMangaGrid::kPixelMin, TMangaGrid::kPixelMax},
               {EditHeightPixel, LabelHeight, TNumberKind::kWhole, TMangaGrid::kPixelMin, TMangaGrid::kPixelMax}};
    } else if (ActivePageIndex() == 1) {
      boxes = {{EditWidthCm, LabelWidth2, TNumberKind::kDecimal, TMangaGrid::kCmMin, TMangaGrid::kCmMax},
               {EditHeightCm, LabelHeight2, TNumberKind::kDecimal, TMangaGrid::kCmMin, TMangaGrid::kCmMax}};
    }
    boxes.push_back({EditZoom, LabelZoom, TNumberKind::kClampedWhole});
    return boxes;
  });

  // With the input method off, digits go straight into these number edits instead of through a
  // composition.
  for (TEdit* edit : {EditWidthPixel, EditHeightPixel, EditWidthCm, EditHeightCm, EditZoom}) {
    edit->SetImeMode(imDisable);
  }
  SetBorderIcons(TBorderIcons());
  OnActivate = [this](TObject* s) { FormActivate(s); };
  ButtonResetPixel->OnClick = [this](TObject* s) { ButtonResetPixelClick(s); };
  ButtonResetCm->OnClick = [this](TObject* s) { ButtonResetCmClick(s); };
  PageControl->OnChange = [this](TObject*) {
    // Picking a tab ends "no page".
    if (noPage_) {
      noPage_ = false;
      ShowPages(true);
    }
  };
}

TFormGridSet::~TFormGridSet() {
  // The sheets go one by one from here on; the tab changes their going causes must not show
  // the pages again over controls already gone.
  PageControl->OnChange = nullptr;
  if (FormGridSet == this) FormGridSet = nullptr;
}

// Selects the whole width text of the page shown, so that typing replaces it. With no page active
// the edits are hidden and cannot take the focus, hence the early return.
void TFormGridSet::FormActivate(TObject*) {
  TEdit* first = nullptr;
  switch (ActivePageIndex()) {
    case 0: first = EditWidthPixel; break;
    case 1: first = EditWidthCm; break;
    default: return;
  }
  first->SetFocus();
  first->SelectAll();
}

// Only the texts change; the grid keeps its pitch until OK stores them.
void TFormGridSet::ButtonResetPixelClick(TObject*) {
  EditWidthPixel->SetText(kPixelDefault);
  EditHeightPixel->SetText(kPixelDefault);
}

void TFormGridSet::ButtonResetCmClick(TObject*) {
  EditWidthCm->SetText(kCmDefault);
  EditHeightCm->SetText(kCmDefault);
}

// The page control still has a sheet selected while noPage_ is set, so the flag has to be asked
// first.
int TFormGridSet::ActivePageIndex() const { return noPage_ ? -1 : PageControl->ActivePageIndex(); }

void TFormGridSet::SetActivePageIndex(int index) {
  // With two sheets, -1 and 2 both set noPage_. The page control then keeps the sheet it had, and
  // only the controls on the sheets disappear.
  noPage_ = index < 0 || index >= PageControl->PageCount();
  if (!noPage_) PageControl->SetActivePageIndex(index);
  ShowPages(!noPage_);
}

int TFormGridSet::ZoomPosition() const {
  int typed = 0;
  // With the range 2 to 256, a typed 300 gives 256 and a typed 1 gives 2. Text that does not parse
  // falls back to the up-down's position.
  if (TextToInt(EditZoom->Text(), typed)) return std::clamp(typed, UpDownZoom->Min, UpDownZoom->Max);
  return UpDownZoom->Position();
}

// Hides the controls on both sheets but leaves the tabs, because picking a tab is how the user
// gets out of the state without a page. The casts give the braced list a single element type.
void TFormGridSet::ShowPages(bool shown) {
  for (TControl* control : {static_cast<TControl*>(LabelWidth), static_cast<TControl*>(EditWidthPixel),
                            static_cast<TControl*>(LabelWidthUnit), static_cast<TControl*>(LabelHeight),
                            static_cast<TControl*>(EditHeightPixel), static_cast<TControl*>(LabelHeightUnit),
                            static_cast<TControl*>(ButtonResetPixel), static_cast<TControl*>(LabelWidth2),
                            static_cast<TControl*>(EditWidthCm), static_cast<TControl*>(LabelWidthUnit2),
                            static_cast<TControl*>(LabelHeight2), static_cast<TControl*>(EditHeightCm),
                            static_cast<TControl*>(LabelHeightUnit2), static_cast<TControl*>(ButtonResetCm)})
    control->SetVisible(shown);
}

// --- The frame's command -----------------------------------------------------------------------

void TMainForm::GridSettings() {
  TFormGridSet* dialog = FormGridSet;
  reru::CMangaSystem* system = ShellHooks().system;
  if (dialog == nullptr || system == nullptr) return;
  reru::TMangaGrid& grid = system->GetGrid();
  // The same dialog object serves every call, so both pages are filled anew each time; otherwise
  // texts left from a cancelled run would show up again.
  dialog->UpDownZoom->SetPosition(grid.GridZoom);
  dialog->EditWidthPixel->SetText(std::to_wstring(grid.GridPixelX));
  dialog->EditHeightPixel->SetText(std::to_wstring(grid.GridPixelY));
  dialog->EditWidthCm->SetText(FixedText(grid.GridCmX, 2));
  dialog->EditHeightCm->SetText(FixedText(grid.GridCmY, 2));
  // A grid unit of 2 is passed on as index 2, which has no sheet, so the dialog opens without a
  // page. Units other than that and kUnitCm open the pixel page.
  dialog->SetActivePageIndex(grid.GridUnit == reru::TMangaGrid::kUnitCm ? 1 : grid.GridUnit == 2 ? 2 : 0);
  if (dialog->ShowModal() == mrOk) {
    switch (dialog->ActivePageIndex()) {
      case 0: {
        int x = 0;
        int y = 0;
        // Both numbers must parse before either is stored, so the grid never gets a new width with
        // an old height.
        if (TextToInt(dialog->EditWidthPixel->Text(), x) && TextToInt(dialog->EditHeightPixel->Text(), y))
          grid.SetPixelPitch(x, y);
        break;
      }
      case 1: {
        double x = 0;
        double y = 0;
        if (TextToDouble(dialog->EditWidthCm->Text(), x) && TextToDouble(dialog->EditHeightCm->Text(), y))
          grid.SetCmPitch(x, y);
        break;
      }
      // No page was active: the pitches stay as they were.
      default: break;
    }
    // Outside the switch, so the emphasis step is stored whichever page is shown, or none.
    grid.GridZoom = dialog->ZoomPosition();
  }
  // Reached after Cancel as well as after OK.
  if (TMDIChild* child = ActiveChild()) child->Redraw();
}
