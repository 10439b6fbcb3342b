// The project window: creation, menus, settings, the page view and its mouse handling.

#include "project/ProjectWin.h"

#include <algorithm>
#include <utility>

#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "image/ImageViewWin32.h"
#include "objects/text/FontList.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"

// Set by the constructor and cleared by the destructor, so it is null whenever no project window
// exists.
TFormProject* FormProject = nullptr;

namespace {

constexpr const char* kSection = "ProjectWindow";
// The client size holds only until ReadSettings applies the stored or default bounds.
constexpr int kDesignClientWidth = 192;
constexpr int kDesignClientHeight = 320;

// A static inside the function is built on first use, so the runner can be set from other static
// initialisers. An empty runner means that dialogs are shown with ShowModal.
TProjectModalRunner& ModalRunner() {
  static TProjectModalRunner runner;
  return runner;
}

// The owner and the parent differ in role: the form owns the item, while the parent gives it its
// place in the menu. Language 0 takes the Japanese caption and every other language the English
// one.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const wchar_t* name, const wchar_t* japanese,
                   const wchar_t* english) {
  auto* item = new TMenuItem(owner);
  item->Name = name;
  item->SetCaption(reru::GetLanguage() == 0 ? japanese : english);
  parent->Add(item);
  return item;
}

void AddLine(TComponent* owner, TMenuItem* parent) {
  auto* item = new TMenuItem(owner);
  // A caption of a single hyphen makes the menu show a separator line.
  item->SetCaption(L"-");
  parent->Add(item);
}

// Screens the stored thumbnail size, so that a number from the settings file that matches no
// offered height never reaches the view.
bool IsRowHeight(int height) {
  return std::find(std::begin(TFormProject::kRowHeights), std::end(TFormProject::kRowHeights), height) !=
         std::end(TFormProject::kRowHeights);
}

}  // namespace

// Hands back the runner that was in place, so a caller can put it back afterwards. Passing an
// empty one returns to ShowModal.
TProjectModalRunner SetProjectModalRunner(TProjectModalRunner runner) {
  return std::exchange(ModalRunner(), std::move(runner));
}

TModalResult RunProjectModal(TForm& dialog) {
  if (ModalRunner()) return ModalRunner()(dialog);
  return dialog.ShowModal();
}

// The view's scroll bar and its way to the screen, over the window's controls.
struct TFormProject::ViewLink : reru::IProjectScrollBar, reru::IProjectViewPresenter {
  explicit ViewLink(TFormProject& form) : form_(form) {}
  int GetPosition() const override { return reru::ScrollBarPosition(form_.ScrollBarY); }
  void SetRange(int count, int step, int page) override {
    reru::ScrollBarSetRange(form_.ScrollBarY, count, step, page);
    // Makes a click beside the thumb move the bar by one step instead of a whole page.
    form_.ScrollBarY->SetLargeChange(step);
  }
  void ClampPosition() override { reru::ScrollBarClampPosition(form_.ScrollBarY); }
  void Present(const reru::CImageViewWin32& image) override {
    // The paint box takes a non-const pointer, hence the cast. It keeps that pointer between
    // paints, so the picture must be taken away before the view goes, as FormDestroy and the
    // destructor do.
    if (form_.PaintBox->Picture() != &image) form_.PaintBox->SetPicture(const_cast<reru::CImageViewWin32*>(&image));
    // A paint copies the picture once its handler has drawn it; presenting from inside it would
    // start another paint.
    if (!form_.painting_) form_.PaintBox->Present();
  }

 private:
  // The link refers to the form without owning it and must not be used after the form is gone.
  TFormProject& form_;
};

TFormProject::TFormProject(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormProject = this;
  SetBorderIcons(TBorderIcons());
  Name = L"FormProject";
  SetCaption(reru::GetLanguage() == 0 ? L"プロジェクト" : L"Project");
  SetFont(L"Tahoma", 8);

  ScrollBarY = new TScrollBar(this, sbVertical);
  ScrollBarY->Name = L"ScrollBarY";
  ScrollBarY->SetParent(this);
  ScrollBarY->SetWidth(kScrollBarWidth);
  ScrollBarY->SetAlign(alRight);
  ScrollBarY->SetEnabled(false);
  ScrollBarY->OnChange = [this](TObject* s) { ScrollBarYChange(s); };

  PaintBox = new TPaintBox(this);
  PaintBox->Name = L"PaintBox";
  PaintBox->SetParent(this);
  PaintBox->SetAlign(alClient);
  PaintBox->SetSmoothAtFractionalScale(true);
  RouteMouseToForm(PaintBox, this);
  // The double-click event carries no shift state, so the one kept by the last FormMouseDown is
  // passed on.
  PaintBox->OnDblClick = [this](TObject* s) { FormDblClick(s, lastShift_); };
  PaintBox->OnPaint = [this](TObject* s) {
    // FormPaint makes the view draw, and the view may call ViewLink::Present from there. The flag
    // tells Present to hand over the picture without asking for another paint.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };
  PaintBox->OnMouseWheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
    // A negative delta means the wheel was turned towards the user, which scrolls down.
    FormMouseWheel(delta < 0);
    handled = true;
  };

  BuildMenus();
  SetClientSize(kDesignClientWidth, kDesignClientHeight);

  // Hooked after SetClientSize, so the sizing above does not reach FormResize. The view does not
  // exist until FormCreate runs, which is why the resize, paint and scroll handlers test model_.
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject*, TCloseAction&) { visibleSetting = false; };
}

TFormProject::~TFormProject() {
  // Repeats the detaching of FormDestroy for a form whose OnDestroy did not run; after FormDestroy
  // model_ is null and only the picture is cleared again. The paint box outlives the members of
  // this class, so it must not keep the view's picture.
  if (PaintBox != nullptr) PaintBox->SetPicture(nullptr);
  if (model_) {
    model_->SetScrollBar(nullptr);
    model_->SetPresenter(nullptr);
  }
  if (FormProject == this) FormProject = nullptr;
}

void TFormProject::BuildMenus() {
  MainMenu = new TMainMenu(this);
  MainMenu->Name = L"MainMenu";
  TMenuItem* root = MainMenu->Items();
  // The inner lambda copies the handler pointer, because the menu item keeps it long after
  // BuildMenus has returned.
  const auto click = [this](TMenuItem* item, void (TFormProject::*handler)(TObject*)) {
    item->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
  };

  ManageItem = AddItem(this, root, L"ManageItem", L"管理(&M)", L"&Manage");
  click(ManageItem, &TFormProject::ManageItemClick);
  ManagePropertyItem = AddItem(this, ManageItem, L"ManagePropertyItem", L"プロパティ(&P)...", L"&Property...");
  click(ManagePropertyItem, &TFormProject::ManagePropertyItemClick);
  AddLine(this, ManageItem);
  ManageExportItem = AddItem(this, ManageItem, L"ManageExportItem", L"出力(&E)", L"&Export");
  ManageExportPSDItem = AddItem(this, ManageExportItem, L"ManageExportPSDItem", L"PSD ファイル(&P)...", L"&PSD File...");
  click(ManageExportPSDItem, &TFormProject::ManageExportPSDItemClick);
  ManageExportWebItem = AddItem(this, ManageExportItem, L"ManageExportWebItem", L"ウェブ画像(&W)...", L"&Web Image...");
  click(ManageExportWebItem, &TFormProject::ManageExportWebItemClick);
  ManageExportPrintItem = AddItem(this, ManageExportItem, L"ManageExportPrintItem", L"印刷(&P)...", L"&Print...");
  click(ManageExportPrintItem, &TFormProject::ManageExportPrintItemClick);
  AddLine(this, ManageExportItem);
  ManageExportDigit3Item = AddItem(this, ManageExportItem, L"ManageExportDigit3Item",
                                   L"3 桁のファイル名 (000.xxx)(&3)", L"&3 digit File Name (000.xxx)");
  click(ManageExportDigit3Item, &TFormProject::ManageExportDigit3ItemClick);
  ManageExportDigit4Item = AddItem(this, ManageExportItem, L"ManageExportDigit4Item",
                                   L"4 桁のファイル名 (0000.xxx)(&4)", L"&4 digit File Name (0000.xxx)");
  // Four digits is the default, which agrees with ExportDigits giving 4 unless the 3-digit item is
  // checked.
  ManageExportDigit4Item->SetChecked(true);
  click(ManageExportDigit4Item, &TFormProject::ManageExportDigit4ItemClick);
  AddLine(this, ManageExportItem);
  ManageExportEmptyItem =
      AddItem(this, ManageExportItem, L"ManageExportEmptyItem", L"空ページも出力(&E)", L"Export &Empty Page");
  click(ManageExportEmptyItem, &TFormProject::ManageExportEmptyItemClick);
  ManageNombreItem = AddItem(this, ManageItem, L"ManageNombreItem", L"ノンブル設定(&N)...", L"&Nombre Settings...");
  click(ManageNombreItem, &TFormProject::ManageNombreItemClick);
  AddLine(this, ManageItem);
  ManageViewItem = AddItem(this, ManageItem, L"ManageViewItem", L"表示(&V)", L"&View");
  struct ViewRow {
    TMenuItem** item;
    const wchar_t* name;
    const wchar_t* japanese;
    const wchar_t* english;
    int height;
  };
  // Each row points at the member that receives the new item, so the loop can fill it. A height
  // added here must be in kRowHeights too, or ReadSettings would drop it at the next start.
  const ViewRow views[] = {
      {&ManageViewLarge3Item, L"ManageViewLarge3Item", L"サムネイル/特大", L"Thumbnail/Super Large", 256},
      {&ManageViewLarge2Item, L"ManageViewLarge2Item", L"サムネイル/かなり大きい", L"Thumbnail/Very Large", 200},
      {&ManageViewLargeItem, L"ManageViewLargeItem", L"サムネイル/大", L"Thumbnail/Large", 150},
      {&ManageViewMiddleItem, L"ManageViewMiddleItem", L"サムネイル/中", L"Thumbnail/Middle", 110},
      {&ManageViewSmallItem, L"ManageViewSmallItem", L"サムネイル/小", L"Thumbnail/Small", 70},
  };
  for (const ViewRow& row : views) {
    *row.item = AddItem(this, ManageViewItem, row.name, row.japanese, row.english);
    // The handler needs its own copy of the number, because the table is gone once BuildMenus
    // returns.
    const int height = row.height;
    (*row.item)->OnClick = [this, height](TObject*) { SetRowHeight(height); };
  }
  ManageFolderItem =
      AddItem(this, ManageItem, L"ManageFolderItem", L"プロジェクトフォルダを開く(&O)...", L"&Open Project Folder...");
  click(ManageFolderItem, &TFormProject::ManageFolderItemClick);
  AddLine(this, ManageItem);
  ManageCloseItem = AddItem(this, ManageItem, L"ManageCloseItem", L"閉じる(&C)", L"&Close");
  click(ManageCloseItem, &TFormProject::ManageCloseItemClick);

  PageItem = AddItem(this, root, L"PageItem", L"ページ(&P)", L"&Page");
  click(PageItem, &TFormProject::PageItemClick);
  PageCreateItem = AddItem(this, PageItem, L"PageCreateItem", L"作成(&C)...", L"&Create...");
  click(PageCreateItem, &TFormProject::PageCreateItemClick);
  AddLine(this, PageItem);
  PageSpreadItem = AddItem(this, PageItem, L"PageSpreadItem", L"見開き(&S)", L"2-Page &Spread");
  click(PageSpreadItem, &TFormProject::PageSpreadItemClick);
  PageNombreAdjustItem = AddItem(this, PageItem, L"PageNombreAdjustItem", L"ノンブル調整(&N)", L"&Nombre Adjustment");
  PageNombreDefaultItem =
      AddItem(this, PageNombreAdjustItem, L"PageNombreDefaultItem", L"標準の配置(&D)", L"&Default Placement");
  // The numbers in these handlers are the page's own placement: -1 follows the default, 0 is
  // centre, 1 outside, 2 inside and 3 hidden. The last one equals TFormProjectExport::kHidden.
  PageNombreDefaultItem->OnClick = [this](TObject*) { SetPageNombrePos(-1); };
  AddLine(this, PageNombreAdjustItem);
  PageNombreCenterItem = AddItem(this, PageNombreAdjustItem, L"PageNombreCenterItem", L"中央(&C)", L"&Center");
  PageNombreCenterItem->OnClick = [this](TObject*) { SetPageNombrePos(0); };
  PageNombreOutsideItem = AddItem(this, PageNombreAdjustItem, L"PageNombreOutsideItem", L"外側(&O)", L"&Outside");
  PageNombreOutsideItem->OnClick = [this](TObject*) { SetPageNombrePos(1); };
  PageNombreInsideItem = AddItem(this, PageNombreAdjustItem, L"PageNombreInsideItem", L"内側(&I)", L"&Inside");
  PageNombreInsideItem->OnClick = [this](TObject*) { SetPageNombrePos(2); };
  PageNombreHideItem = AddItem(this, PageNombreAdjustItem, L"PageNombreHideItem", L"隠しノンブル(&H)", L"&Hidden");
  PageNombreHideItem->OnClick = [this](TObject*) { SetPageNombrePos(3); };
  AddLine(this, PageNombreAdjustItem);
  PageNombrePageAdjustItem =
      AddItem(this, PageNombreAdjustItem, L"PageNombrePageAdjustItem", L"ページ補正(&P)", L"&Page Adjustment");
  click(PageNombrePageAdjustItem, &TFormProject::PageNombrePageAdjustItemClick);
  PageNombreDisableItem = AddItem(this, PageItem, L"PageNombreDisableItem", L"ノンブルなし(&D)", L"&Disable");
  click(PageNombreDisableItem, &TFormProject::PageNombreDisableItemClick);
  AddLine(this, PageItem);
  PageInsertItem = AddItem(this, PageItem, L"PageInsertItem", L"挿入(&I)...", L"&Insert...");
  click(PageInsertItem, &TFormProject::PageInsertItemClick);
  PageRemoveItem = AddItem(this, PageItem, L"PageRemoveItem", L"削除(&R)...", L"&Remove...");
  click(PageRemoveItem, &TFormProject::PageRemoveItemClick);
  AddLine(this, PageItem);
  PageClearItem = AddItem(this, PageItem, L"PageClearItem", L"クリア(&C)...", L"&Clear...");
  click(PageClearItem, &TFormProject::PageClearItemClick);

  SetMenu(MainMenu);
}

// --- Creation and settings ---------------------------------------------------------------------

void TFormProject::FormCreate(TObject*) {
  // The order matters: the view and its link must be in place before ReadSettings, which sets the
  // thumbnail size on the view and changes the bounds, and a resize makes the view draw through
  // the link.
  model_ = std::make_unique<reru::CMangaProjectView>();
  link_ = std::make_unique<ViewLink>(*this);
  model_->SetScrollBar(link_.get());
  model_->SetPresenter(link_.get());
  ReadSettings();
}

// "Left" decides whether a place was saved. Without it the window takes the default size at the
// left edge, level with the top of the frame as far as the host's clamping allows.
void TFormProject::ReadSettings() {
  IToolWindowHost& host = ToolWindowHost();
  const reru::CConfigFile* config = host.Settings();
  std::int32_t left = 0;
  if (config == nullptr || !config->GetNum(kSection, "Left", left)) {
    // Nothing else of the section counts without a saved place.
    SetBounds(0, host.ClampToolWindowTop(host.FrameRect().Top), kDefaultWidth, kDefaultHeight);
    return;
  }
  positionRestored = true;
  // Starting from the current bounds lets a missing key keep its present value.
  std::int32_t top = Top(), width = Width(), height = Height();
  config->GetNum(kSection, "Top", top);
  config->GetNum(kSection, "Width", width);
  config->GetNum(kSection, "Height", height);
  SetBounds(left, top, width, height);
  std::int32_t thumb = 0;
  if (config->GetNum(kSection, "ProjectThumbSize", thumb) && IsRowHeight(thumb)) model_->SetThumbSize(thumb);
  bool empty = false;
  if (config->GetBool(kSection, "ProjectEmpty", empty)) ManageExportEmptyItem->SetChecked(empty);
  std::int32_t digits = 0;
  if (config->GetNum(kSection, "ExportDigit", digits)) {
    // Exactly one of the two items ends up checked: 3 gives three digits, and any other stored
    // number, such as 7, gives four.
    ManageExportDigit3Item->SetChecked(digits == 3);
    ManageExportDigit4Item->SetChecked(digits != 3);
  }
}

// Must run while the view exists, so before FormDestroy, because the thumbnail size is read from
// it. Writing "Left" is what makes ReadSettings use the rest of the section next time.
void TFormProject::SaveSettings() {
  reru::CConfigFile* config = ToolWindowHost().Settings();
  if (config == nullptr) return;
  config->SetNum(kSection, "Left", Left());
  config->SetNum(kSection, "Top", Top());
  config->SetNum(kSection, "Width", Width());
  config->SetNum(kSection, "Height", Height());
  config->SetNum(kSection, "ProjectThumbSize", model_->GetThumbSize());
  config->SetBool(kSection, "ProjectEmpty", ManageExportEmptyItem->Checked());
  config->SetNum(kSection, "ExportDigit", ExportDigits());
}

int TFormProject::ExportDigits() const { return ManageExportDigit3Item->Checked() ? 3 : 4; }

bool TFormProject::ExportEmptyPages() const { return ManageExportEmptyItem->Checked(); }

void TFormProject::FormDestroy(TObject*) {
  // The view lets go of the bar and the presenter first, so nothing it does while being destroyed
  // can reach the window's controls.
  if (model_) {
    model_->SetScrollBar(nullptr);
    model_->SetPresenter(nullptr);
  }
  // Has to come before model_ is reset, since the paint box holds just a pointer to the view's
  // picture.
  PaintBox->SetPicture(nullptr);
  loaded_.reset();
  model_.reset();
}

const reru::CFontList& TFormProject::Fonts() {
  // Static, so the returned reference stays valid when the host has no font list.
  static const reru::CFontList empty;
  const reru::CFontList* fonts = ToolWindowHost().FontList();
  return fonts != nullptr ? *fonts : empty;
}

// --- The page view -----------------------------------------------------------------------------

void TFormProject::FormResize(TObject*) {
  if (!model_) return;
  // The bar covers the right edge, so the view gets the rest, but at least 1 pixel each way. With
  // a bar of 16, a client width of 192 leaves 176, while a width of 10 would give -6 and becomes
  // 1.
  model_->Resize(std::max(1, ClientWidth() - ScrollBarY->Width()), std::max(1, ClientHeight()));
  model_->Draw();
}

void TFormProject::FormPaint(TObject*) {
  if (model_) model_->Draw();
}

void TFormProject::ScrollBarYChange(TObject*) {
  // No position is passed along; the view can ask for it through ViewLink::GetPosition.
  if (model_) model_->Draw();
}

void TFormProject::FormActivate(TObject*) {
  // The captions are translated once, at the first activation, when the menus and controls all
  // exist.
  if (!firstActivation) return;
  firstActivation = false;
  ToolWindowHost().TranslateCaptions(*this);
}

void TFormProject::FormMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Kept even if the press is refused below, so a following double click still sees the right
  // modifier keys.
  lastShift_ = Shift;
  // If the pending edit cannot be committed, the press goes no further and pressedButton keeps its
  // old value.
  if (!ToolWindowHost().CommitPendingEdit()) return;
  // One bit for each button: 1 left, 2 right, 4 for the remaining one.
  pressedButton = Button == mbLeft ? 1 : Button == mbRight ? 2 : 4;
  // The view hears of the pointer only while a button is held: the pressed page is the one
  // under it, for the double click that may follow.
  model_->MouseMove(X, Y);
  model_->MouseDown(X, Y);
}

void TFormProject::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  model_->MouseMove(X, Y);
  model_->Draw();
}

void TFormProject::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  bool moved = false;
  model_->MouseUp(moved);
  // A release that moved nothing ends here, so a plain click starts no command and does not write
  // the project.
  if (!moved) return;
  BeginCommand();
  WriteProject();
  model_->Draw();
}

void TFormProject::FormDblClick(TObject*, TShiftState Shift) {
  // A double click with Shift, Alt or Ctrl held opens nothing.
  if (Shift.Contains(ssShift) || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)) return;
  const int index = model_->MarkDoubleClick();
  // A negative index means that the double click hit no page to open.
  if (index >= 0) OpenOrCreatePage(index);
}

void TFormProject::FormMouseWheel(bool down) {
  // A notch moves a quarter of a row, rounded down: 27 for a height of 110 and 17 for 70. The new
  // position may pass either end of the range, so it is clamped afterwards.
  const int step = model_->GetThumbSize() / 4;
  ScrollBarY->SetPosition(ScrollBarY->Position() + (down ? step : -step));
  reru::ScrollBarClampPosition(ScrollBarY);
}
