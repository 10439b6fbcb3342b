/*
 * Lets the user choose how many pages to remove, counted from the project's current page, and
 * shows what that choice covers. Typing, the arrows and a mouse release all end in UpdateTarget,
 * which rebuilds the label and the list from the arrows' position. Nothing is removed here, and
 * project is only read. Activation moves the focus but does not refresh the display, so the caller
 * sets project and calls UpdateTarget itself when the contents must be current.
 */
#include "project/ProjectDeleteWin.h"

#include <cstdint>
#include <string>

#include "foundation/MessageTable.h"
#include "forms/helpers/NumberBoxes.h"
#include "panels/brush/FormParts.h"
#include "project/DialogUpDown.h"
#include "project/engine/MangaProjectView.h"

TFormProjectDelete* FormProjectDelete = nullptr;

namespace {

constexpr int kRowOnePage = 0;
constexpr int kRowPages = 1;
constexpr int kRowUncreated = 2;

}  // namespace

TFormProjectDelete::TFormProjectDelete(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormProjectDelete = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormProjectDelete", japanese ? L"ページの削除" : L"Remove Pages", 265, 225);
  EditNum = AddEdit(this, L"EditNum", 16, 16, 57, L"1");
  UpDown = AddUpDown(this, L"UpDown", EditNum, 1, 999, 1);
  LabelPage = AddLabel(this, L"LabelPage", 96, 20, japanese ? L"ページ" : L"Page");
  LabelTarget = AddLabel(this, L"LabelTarget", 16, 48, L"XXXXXXXX (XX ～ XX)");
  ListBox = new TListBox(this);
  ListBox->Name = L"ListBox";
  ListBox->SetParent(this);
  ListBox->SetBounds(16, 68, 233, 113);
  // The list is for display only; nothing can be picked in it.
  ListBox->SetEnabled(false);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 16, 174, 190, 75, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditNum, LabelPage, TNumberKind::kClampedWhole}});

  OnActivate = [this](TObject* s) { FormActivate(s); };
  EditNum->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditNumKeyUp(s, k, sh); };
  UpDown->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    UpDownMouseUp(s, b, sh, x, y);
  };
  // The arrows report their steps here rather than as a release over the control.
  UpDown->OnChangePosition = [this](TObject*) { UpdateTarget(); };
}

TFormProjectDelete::~TFormProjectDelete() {
  if (FormProjectDelete == this) FormProjectDelete = nullptr;
}

void TFormProjectDelete::FormActivate(TObject*) {
  EditNum->SetFocus();
  EditNum->SelectAll();
}

void TFormProjectDelete::EditNumKeyUp(TObject*, std::uint16_t&, TShiftState) {
  // The typed number has to reach the arrows first, because UpdateTarget reads the count from them
  // and not from the edit.
  FollowEdit(*UpDown, *EditNum);
  UpdateTarget();
}

void TFormProjectDelete::UpDownMouseUp(TObject*, TMouseButton, TShiftState, int, int) { UpdateTarget(); }

void TFormProjectDelete::Reset() {
  UpDown->SetPosition(1);
  EditNum->SetText(L"1");
}

void TFormProjectDelete::UpdateTarget() {
  ListBox->Clear();
  if (project == nullptr) {
    LabelTarget->SetCaption(L"");
    return;
  }
  const int count = UpDown->Position();
  const int current = project->GetCurrentIndex();
  // Wide enough that no begin number and count of a stored project can overflow.
  const std::int64_t first = std::int64_t(project->GetBegin()) + current;
  // With a begin number of 3, current index 4 and a count of 3, the label runs from 7 to 9 and the
  // list shows the pages at indexes 4, 5 and 6.
  const std::int64_t last = first + count - 1;
  // The arguments are set before MessageTextU is called, which builds the text from them.
  reru::SetMessageArg(0, std::to_wstring(first));
  if (count == 1) {
    LabelTarget->SetCaption(MessageTextU(kRowOnePage));
  } else {
    reru::SetMessageArg(1, std::to_wstring(last));
    LabelTarget->SetCaption(MessageTextU(kRowPages));
  }
  for (int i = 0; i < count; ++i) {
    const reru::CMangaPage* page = project->GetPage(current + i);
    // The count may reach past the last page; the list ends there, while the label still shows the
    // full range.
    if (page == nullptr) break;
    ListBox->AddItem(page->HasFile() ? page->filename : MessageTextU(kRowUncreated));
  }
}
