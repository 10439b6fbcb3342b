/*
 * Two number boxes with arrows feed one routine, ApplyOffsets, which writes both offsets into the
 * attached page and has the project window place the number again. Key releases, mouse releases
 * and the arrows' position changes all lead there, so the page already carries the new values
 * before OK is pressed. SetPage has to attach a page first; until then these events change
 * nothing.
 */
#include "project/NombreAdjustWin.h"

#include "forms/helpers/NumberBoxes.h"
#include "panels/brush/FormParts.h"
#include "project/DialogUpDown.h"
#include "project/ProjectWin.h"
#include "project/engine/MangaPage.h"

TFormNombreAdjust* FormNombreAdjust = nullptr;

TFormNombreAdjust::TFormNombreAdjust(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormNombreAdjust = this;
  SetUpDialog(this, L"FormNombreAdjust", L"ノンブル位置の調整 (ページ補正)", 273, 113);
  EditInsideMm = AddEdit(this, L"EditInsideMm", 16, 16, 57, L"0");
  UpDownInside = AddUpDown(this, L"UpDownInside", EditInsideMm, -1000, 1000, 0);
  LabelInside = AddLabel(this, L"LabelInside", 96, 20, L"mm 内側に調整して配置");
  EditUpperMm = AddEdit(this, L"EditUpperMm", 16, 44, 57, L"0");
  UpDownUpper = AddUpDown(this, L"UpDownUpper", EditUpperMm, -1000, 1000, 0);
  LabelUpper = AddLabel(this, L"LabelUpper", 96, 48, L"mm 上側に調整して配置");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 96, 182, 78, 75, 25);
  // BitBtnOk is null until AddDialogButtons has run and is dereferenced here, so the buttons come
  // first.
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditInsideMm, LabelInside, TNumberKind::kClampedWhole},
                                   {EditUpperMm, LabelUpper, TNumberKind::kClampedWhole}});

  EditInsideMm->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditInsideMmKeyUp(s, k, sh); };
  EditUpperMm->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditUpperMmKeyUp(s, k, sh); };
  UpDownInside->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    UpDownInsideMouseUp(s, b, sh, x, y);
  };
  UpDownUpper->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    UpDownUpperMouseUp(s, b, sh, x, y);
  };
  // The arrows report their steps here rather than as a release over the control.
  UpDownInside->OnChangePosition = [this](TObject*) { ApplyOffsets(); };
  UpDownUpper->OnChangePosition = [this](TObject*) { ApplyOffsets(); };
}

TFormNombreAdjust::~TFormNombreAdjust() {
  // Another instance may have taken over the global pointer; it is cleared only while it still
  // names this one.
  if (FormNombreAdjust == this) FormNombreAdjust = nullptr;
}

void TFormNombreAdjust::ApplyOffsets() {
  if (page == nullptr) return;
  // A number typed by hand is in the box but not yet in the arrows, so both pairs follow their
  // boxes before the positions are read.
  FollowEdit(*UpDownInside, *EditInsideMm);
  FollowEdit(*UpDownUpper, *EditUpperMm);
  page->nombreAdjustX = UpDownInside->Position();
  page->nombreAdjustY = UpDownUpper->Position();
  if (FormProject == nullptr) return;
  // The window is looked up as the current page's, not from page, so the move shows only while the
  // attached page is the current one.
  if (TForm* window = FormProject->FindCurrentPageWindow()) FormProject->RefreshNombre(*window);
}

void TFormNombreAdjust::EditInsideMmKeyUp(TObject*, std::uint16_t&, TShiftState) { ApplyOffsets(); }
void TFormNombreAdjust::EditUpperMmKeyUp(TObject*, std::uint16_t&, TShiftState) { ApplyOffsets(); }
void TFormNombreAdjust::UpDownInsideMouseUp(TObject*, TMouseButton, TShiftState, int, int) { ApplyOffsets(); }
void TFormNombreAdjust::UpDownUpperMouseUp(TObject*, TMouseButton, TShiftState, int, int) { ApplyOffsets(); }
