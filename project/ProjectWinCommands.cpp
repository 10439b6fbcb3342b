// The project window's menus: their states when they open, and the project and page commands.

#include <string>
#include <vector>

#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "foundation/WaitCursor.h"
#include "objects/text/FontList.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/OpenUrl.h"
#include "project/NewProjectWin.h"
#include "project/NombreAdjustWin.h"
#include "project/ProjectDeleteWin.h"
#include "project/ProjectExportWin.h"
#include "project/ProjectInsertWin.h"
#include "project/ProjectWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"

namespace {

constexpr int kMsgProjectSettings = 3;
constexpr int kMsgRemoveFromProject = 4;
constexpr int kIconInformation = 1;
constexpr int kButtonsOkCancel = 1;
constexpr int kAnswerOk = 1;
// The same value as the fourth entry of the positions array in PageItemClick, so a page or project
// position can be compared with it directly.
constexpr int kHidden = 3;

}  // namespace

// --- Menu states -------------------------------------------------------------------------------

void TFormProject::ManageItemClick(TObject*) {
  ToolWindowHost().UpdateAfterEdit();
  ManageNombreItem->SetEnabled(model_->GetNombre());
  // The project can't be closed while the progress window shows.
  ManageCloseItem->SetEnabled(!ProjectWindowHost().ProgressVisible());
  const int height = model_->GetThumbSize();
  // The marks compare exact heights, so a height other than these five leaves all of them
  // unchecked.
  ManageViewLarge3Item->SetChecked(height == 256);
  ManageViewLarge2Item->SetChecked(height == 200);
  ManageViewLargeItem->SetChecked(height == 150);
  ManageViewMiddleItem->SetChecked(height == 110);
  ManageViewSmallItem->SetChecked(height == 70);
}

void TFormProject::PageItemClick(TObject*) {
  ToolWindowHost().UpdateAfterEdit();
  const int index = model_->GetCurrentIndex();
  const reru::CMangaPage* page = model_->GetPage(index);
  // With no current page the items keep the states they had before.
  if (page == nullptr) return;
  const int own = page->nombrePos;
  const int project = model_->nombreInfo.nombrePos;

  // Numbers count for this page only when the project has them on and the page has a guide;
  // adjusting them also needs a document and numbers not disabled on the page.
  const bool numbers = model_->GetNombre() && page->hasGuide;
  PageNombreAdjustItem->SetEnabled(numbers && !page->nombreDisabled && page->HasFile());
  PageNombreDisableItem->SetEnabled(numbers);

  // A page follows the project either by holding -1 or by holding the same position as the
  // project; both count as the default, and choosing it again would change nothing.
  PageNombreDefaultItem->SetEnabled(own != -1 && own != project);
  PageNombreDefaultItem->SetChecked(own == -1 || own == project);
  TMenuItem* positions[] = {PageNombreCenterItem, PageNombreOutsideItem, PageNombreInsideItem, PageNombreHideItem};
  // The project's own position is disabled here because the default item stands for it. With
  // project 1 and own 2, the default item is enabled and unchecked, the outside item is disabled
  // and the inside item is checked.
  for (int p = 0; p < 4; ++p) {
    positions[p]->SetEnabled(project != p);
    positions[p]->SetChecked(own == p);
  }
  // Resolves -1 to the project's position first, so a page that inherits "hidden" can't be
  // adjusted either.
  const int effective = own == -1 ? project : own;
  PageNombrePageAdjustItem->SetEnabled(effective != kHidden);

  PageCreateItem->SetEnabled(!page->HasFile());
  PageClearItem->SetEnabled(page->HasFile());
  PageSpreadItem->SetChecked(page->spread);
  PageNombreDisableItem->SetChecked(page->nombreDisabled);
  PageRemoveItem->SetEnabled(model_->GetPageCount() > 1);

  // This must come after the create item was set from HasFile above, as it overrides that state.
  // When the facing page is already a spread, this page can neither become one nor be given a
  // document. Without a partner (-1) the page can't be a spread.
  const int partner = model_->GetPartner(index);
  const reru::CMangaPage* other = model_->GetPage(partner);
  if (other != nullptr && other->spread) {
    PageSpreadItem->SetEnabled(false);
    PageCreateItem->SetEnabled(false);
  } else {
    PageSpreadItem->SetEnabled(partner != -1);
  }
}

// --- Page commands -----------------------------------------------------------------------------

void TFormProject::PageCreateItemClick(TObject*) {
  if (model_->GetCurrentPage() == nullptr) return;
  OpenOrCreatePage(model_->GetCurrentIndex());
}

// Only the current page's flag changes. The handler doesn't look at the facing page; PageItemClick
// keeps both from being set by disabling the item.
void TFormProject::PageSpreadItemClick(TObject*) {
  reru::CMangaPage* page = model_->GetCurrentPage();
  if (page == nullptr) return;
  // Rearms the failure message, so that a failed write in this command is told even if an earlier
  // command already told one.
  BeginCommand();
  page->spread = !page->spread;
  WriteProject();
  model_->Draw();
}

void TFormProject::SetPageNombrePos(int position) {
  reru::CMangaPage* page = model_->GetCurrentPage();
  if (page == nullptr) return;
  BeginCommand();
  page->ClearAdjust();
  page->nombrePos = position < 0 ? model_->nombreInfo.nombrePos : position;
  NombreChanged();
}

void TFormProject::PageNombreDisableItemClick(TObject*) {
  reru::CMangaPage* page = model_->GetCurrentPage();
  if (page == nullptr) return;
  BeginCommand();
  page->nombreDisabled = !page->nombreDisabled;
  NombreChanged();
  WriteProject();
  model_->Draw();
}

// Shared end of the number commands: refreshes the current page's window if one is open, then
// writes the file. It doesn't call BeginCommand, so its callers must do that first.
void TFormProject::NombreChanged() {
  if (TForm* window = FindCurrentPageWindow()) RefreshNombre(*window);
  WriteProject();
}

void TFormProject::PageNombrePageAdjustItemClick(TObject*) {
  reru::CMangaPage* page = model_->GetCurrentPage();
  if (page == nullptr || FormNombreAdjust == nullptr) return;
  BeginCommand();
  // The dialog is handed the live page, not a copy, so the whole page is kept here; cancelling
  // puts every field back and then refreshes the open window to match.
  const reru::CMangaPage kept(*page);
  TFormNombreAdjust& dialog = *FormNombreAdjust;
  dialog.SetPage(page);
  dialog.UpDownInside->SetPosition(page->nombreAdjustX);
  dialog.UpDownUpper->SetPosition(page->nombreAdjustY);
  if (RunProjectModal(dialog) == mrOk) {
    page->nombreAdjustX = dialog.UpDownInside->Position();
    page->nombreAdjustY = dialog.UpDownUpper->Position();
    WriteProject();
  } else {
    *page = kept;
    if (TForm* window = FindCurrentPageWindow()) RefreshNombre(*window);
  }
}

void TFormProject::PageInsertItemClick(TObject*) {
  if (model_->GetCurrentPage() == nullptr || FormProjectInsert == nullptr) return;
  BeginCommand();
  TFormProjectInsert& dialog = *FormProjectInsert;
  dialog.Reset();
  if (RunProjectModal(dialog) != mrOk) return;
  model_->InsertPagesAtCurrent(dialog.UpDown->Position());
  WriteProject();
  // The page count changed without the window changing size, so the layout is asked for directly.
  FormResize(this);
}

void TFormProject::PageRemoveItemClick(TObject*) {
  if (model_->GetCurrentPage() == nullptr || FormProjectDelete == nullptr) return;
  BeginCommand();
  TFormProjectDelete& dialog = *FormProjectDelete;
  // The dialog only borrows the model, which this window goes on owning; it is set before
  // UpdateTarget so that the dialog works on the shown project.
  dialog.project = model_.get();
  dialog.Reset();
  dialog.UpdateTarget();
  if (RunProjectModal(dialog) != mrOk) return;
  model_->RemovePagesAtCurrent(dialog.UpDown->Position());
  WriteProject();
  FormResize(this);
}

void TFormProject::PageClearItemClick(TObject*) {
  reru::CMangaPage* page = model_->GetCurrentPage();
  if (page == nullptr) return;
  BeginCommand();
  const std::wstring text = MessageTextU(kMsgRemoveFromProject) + L"\n\n" + page->filename;
  if (reru::MsgBox(this, text, kIconInformation, kButtonsOkCancel) != kAnswerOk) return;
  // The page's entry stays in the list, so the page count holds and a redraw is enough, unlike
  // after a removal.
  page->Reset();
  WriteProject();
  model_->Draw();
}

// --- Project commands --------------------------------------------------------------------------

void TFormProject::ManagePropertyItemClick(TObject*) {
  if (FormNewProject == nullptr) return;
  BeginCommand();
  TFormNewProject& dialog = *FormNewProject;
  dialog.PrepareProperties(MessageTextU(kMsgProjectSettings), *model_);
  if (RunProjectModal(dialog) != mrOk) return;
  // The model is touched only after OK, so cancelling has nothing to put back.
  dialog.StoreToProject(false, *model_);
  WriteProject();
  FormResize(this);
  // Project settings bear on every page, so all open page windows are refreshed, not just the
  // current one.
  std::vector<TForm*> windows;
  CollectPageWindows(windows);
  for (TForm* window : windows) RefreshNombre(*window);
}

void TFormProject::ManageNombreItemClick(TObject*) {
  if (FormProjectExport == nullptr) return;
  BeginCommand();
  // A copy to restore on cancel, while info below refers to the live settings that the dialog gets
  // through the model.
  const reru::CMangaNombreInfo kept = model_->nombreInfo;
  const reru::CMangaNombreInfo& info = model_->nombreInfo;
  TFormProjectExport& dialog = *FormProjectExport;
  dialog.SetProject(model_.get());
  int face = -1;
  // The font is selected by name; when it isn't in the font list, the combo box selection is left
  // alone here.
  if (Fonts().FindFont(info.nombreFont, face)) {
    dialog.Prepare();
    for (int i = 0; i < dialog.ComboBoxFont->Count(); ++i) {
      if (dialog.ComboBoxFont->Item(i) == info.nombreFont) {
        dialog.ComboBoxFont->SetItemIndex(i);
        break;
      }
    }
  }
  dialog.ComboBoxAlign->SetItemIndex(info.nombrePos);
  dialog.ComboBoxPt->SetText(std::to_wstring(static_cast<long long>(info.nombreSize)));
  dialog.CheckBoxEdge->SetChecked(info.nombreEdgeEnabled);
  dialog.ComboBoxEdge->SetText(std::to_wstring(info.nombreEdgePixel));
  dialog.UpDownInside->SetPosition(info.nombreAdjustX);
  dialog.UpDownUpper->SetPosition(info.nombreAdjustY);
  dialog.UpdateEnabled();
  if (RunProjectModal(dialog) != mrOk) {
    model_->nombreInfo = kept;
    if (TForm* window = FindCurrentPageWindow()) RefreshNombre(*window);
    return;
  }
  // Read once more as OK takes them: what does not convert keeps its value, and an outline
  // width such as "3.7" counts by its whole part.
  dialog.ApplyOnOk();
  WriteProject();
}

void TFormProject::ManageExportEmptyItemClick(TObject*) {
  ManageExportEmptyItem->SetChecked(!ManageExportEmptyItem->Checked());
}

// The two digit items are switched by hand so that exactly one is checked after either click.
void TFormProject::ManageExportDigit3ItemClick(TObject*) {
  ManageExportDigit3Item->SetChecked(true);
  ManageExportDigit4Item->SetChecked(false);
}

void TFormProject::ManageExportDigit4ItemClick(TObject*) {
  ManageExportDigit3Item->SetChecked(false);
  ManageExportDigit4Item->SetChecked(true);
}

void TFormProject::SetRowHeight(int height) {
  reru::CWaitCursorScope wait;
  // The height must be set before the rebuild, so that the thumbnails are made for the new row
  // height.
  model_->SetThumbSize(height);
  model_->RebuildThumbnails();
  FormResize(this);
}

void TFormProject::ManageFolderItemClick(TObject*) {
  const std::wstring folder = reru::GetFolderPart(model_->GetPath());
  // A path without a folder part gives nothing to open.
  if (folder.empty()) return;
  reru::CWaitCursorScope wait;
  plat::OpenUrl(reru::WideToUtf8(folder));
}

void TFormProject::ManageCloseItemClick(TObject*) {
  BeginCommand();
  // Must run before ClearPages, or the project file would be written without its pages.
  WriteProject();
  model_->ClearPages();
  // With no current page, the page commands return early until a project is shown again.
  model_->SetCurrentIndex(-1);
  // Keeps the Tab key from bringing back the window of a closed project.
  visibleSetting = false;
  Hide();
}
