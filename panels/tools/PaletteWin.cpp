/*
 * Shows a paged grid of colour swatches and turns clicks on it into the foreground or background
 * colour. Mouse events go to the view, which answers with an action that HandleAction applies to
 * the shared control state, the colour window and the tool previews. The view works on one page at
 * a time through a pointer, so the page given to its Init and the combo box's index must stay in
 * step. Handlers change state first and then call Redraw and UpdateTexts, which rebuild the
 * pictures and captions from it. FormCreate reads the pages and SaveSettings writes them back.
 */
#include "panels/tools/PaletteWin.h"

#include "document/MangaEngine.h"
#include "foundation/ConfigFile.h"
#include "foundation/FileHelpers.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/ControlDrawing.h"
#include "input/state/MangaControl.h"
#include "panels/brush/FormParts.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "panels/brush/StackedWindows.h"
#include "panels/brush/WindowPlace.h"
#include "panels/tools/PalettePropWin.h"
#include "forms/Screen.h"

TFormPalette* FormPalette = nullptr;

namespace {

constexpr const char* kSection = "PaletteWindow";
constexpr int kScrollBarWidth = 17;
// Below this desk height the palette goes beside the colour window rather than under it.
constexpr int kTallDesk = 1000;

}  // namespace

TFormPalette::TFormPalette(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormPalette = this;
  Name = L"FormPalette";
  SetCaption(MessageTextU(0));
  SetFont(L"MS UI Gothic", 9);
  SetClientSize(205, 74);

  ScrollBar = new TScrollBar(this, sbVertical);
  ScrollBar->Name = L"ScrollBar";
  ScrollBar->SetParent(this);
  ScrollBar->SetWidth(kScrollBarWidth);
  ScrollBar->SetAlign(alRight);
  ScrollBar->SetEnabled(false);
  ScrollBar->OnScroll = [this](TObject* s) { ScrollBarScroll(s); };

  Panel = new TPanel(this);
  Panel->Name = L"Panel";
  Panel->SetParent(this);
  Panel->SetBevel(false);
  Panel->SetHeight(kPanelHeight);
  Panel->SetAlign(alTop);

  const bool japanese = reru::GetLanguage() == 0;
  SpeedButtonAdd = new TSpeedButton(this);
  SpeedButtonAdd->Name = L"SpeedButtonAdd";
  SpeedButtonAdd->SetParent(Panel);
  SpeedButtonAdd->SetBounds(2, 2, 20, 20);
  SpeedButtonAdd->SetCaption(L"+");
  SpeedButtonAdd->SetHint(japanese ? L"現在の色をパレットに追加します" : L"Adds the current colour to the palette");
  SpeedButtonAdd->OnClick = [this](TObject* s) { SpeedButtonAddClick(s); };
  SpeedButtonDelete = new TSpeedButton(this);
  SpeedButtonDelete->Name = L"SpeedButtonDelete";
  SpeedButtonDelete->SetParent(Panel);
  SpeedButtonDelete->SetBounds(22, 2, 20, 20);
  SpeedButtonDelete->SetCaption(L"-");
  SpeedButtonDelete->SetHint(japanese ? L"アクティブなパレットを削除します" : L"Deletes the selected swatch");
  SpeedButtonDelete->OnClick = [this](TObject* s) { SpeedButtonDeleteClick(s); };

  PaintBox = new TPaintBox(this);
  PaintBox->Name = L"PaintBox";
  PaintBox->SetParent(Panel);
  PaintBox->SetBounds(44, 4, 18, 18);
  PaintBox->SetPicture(&chipImage);

  LabelName = new TLabel(this);
  LabelName->Name = L"LabelName";
  LabelName->SetParent(Panel);
  LabelName->SetLeft(66);
  LabelName->SetTop(6);
  LabelName->SetCaption(L"NONAME");

  ComboBox = new TComboBox(this);
  ComboBox->Name = L"ComboBox";
  ComboBox->SetParent(Panel);
  ComboBox->SetBounds(144, 2, 58, 20);
  for (const wchar_t* page : kPageNames) ComboBox->AddItem(page);
  ComboBox->OnSelect = [this](TObject* s) { ComboBoxSelect(s); };

  PaintBoxGrid = new TPaintBox(this);
  PaintBoxGrid->Name = L"PaintBoxGrid";
  PaintBoxGrid->SetParent(this);
  PaintBoxGrid->SetPicture(&view.Image());
  RouteMouseToForm(PaintBoxGrid, this);
  PaintBoxGrid->OnDblClick = [this](TObject* s) { FormDblClick(s); };
  PaintBoxGrid->OnMouseEnter = [this](TObject*) { CheckMouseLeave(); };
  PaintBoxGrid->OnMouseLeave = [this](TObject*) { CheckMouseLeave(); };
  PaintBoxGrid->OnPaint = [this](TObject* s) {
    // Redraw skips its Present calls while this flag is set, so painting the grid does not present
    // the boxes again from inside their own paint.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnResize = [this](TObject* s) { FormResize(s); };
  ForwardDocumentInput(*this);
}

TFormPalette::~TFormPalette() {
  // Both boxes point at images that are members of this form. Members are destroyed before the
  // TForm base, so the pointers are taken back while the images still exist.
  if (PaintBoxGrid != nullptr) PaintBoxGrid->SetPicture(nullptr);
  if (PaintBox != nullptr) PaintBox->SetPicture(nullptr);
  if (FormPalette == this) FormPalette = nullptr;
}

// --- Creation, settings and pages ----------------------------------------------------------------

std::wstring TFormPalette::PagePath(int page) const {
  // The folder is joined without a separator, so it has to end in one. Page 1 gives
  // "palette/A.xml" below it. The page number is not checked here and must lie within 0 ..
  // kPageCount - 1.
  return BrushWindowHost().SettingsFolder() + L"palette/" + kPageNames[page] + L".xml";
}

std::vector<reru::CMangaPalette>& TFormPalette::CurrentPage() {
  // A combo box with nothing selected reports -1, which falls back to page 0, so callers get a
  // real page in every case.
  const int index = ComboBox->ItemIndex();
  return pages[static_cast<std::size_t>(index >= 0 && index < kPageCount ? index : 0)];
}

void TFormPalette::FormCreate(TObject*) {
  ComboBox->SetItemIndex(0);
  // The view receives the page's address before the files are read. Loading then fills that same
  // vector in place, and the Redraw and FormResize further down show the result.
  view.Init(ScrollBar, Panel->Height(), &pages[0]);
  chipImage.Resize(PaintBox->Width(), PaintBox->Height());

  reru::CConfigFile* settings = BrushWindowHost().Settings();
  if (ReadWindowPlace(settings, kSection, *this, visibleSetting)) {
    ReadWindowSize(settings, kSection, *this);
    bool locked = false;
    if (settings->GetBool(kSection, "Locked", locked)) view.SetLocked(locked);
    if (visibleSetting) Show();
  } else {
    PlaceDefault();
  }

  const std::wstring folder = BrushWindowHost().SettingsFolder();
  if (!folder.empty()) {
    reru::MakeFolder(folder + L"palette");
    for (int i = 0; i < kPageCount; ++i) {
      const std::wstring path = PagePath(i);
      // A missing file is not unreadable: the test stops at FileExists and the flag stays false.
      // Only a file that exists and fails to load sets it, and SaveSettings relies on that
      // difference before it removes anything.
      unreadable[static_cast<std::size_t>(i)] =
          reru::FileExists(path) && !reru::LoadPalettePage(path, pages[static_cast<std::size_t>(i)]);
    }
  }
  Redraw();
  FormResize(this);
  UpdateTexts();
  hook.Hook(this, ComboBox, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
}

void TFormPalette::PlaceDefault() {
  // The size comes first because both placements below compute from it: a colour window whose left
  // edge is at 900 puts a palette 212 wide at 688 when it goes beside it.
  SetWidth(kDefaultWidth);
  SetHeight(kDefaultHeight);
  IBrushWindowHost& host = BrushWindowHost();
  // The colour window whole, title bar and borders included: the palette's frame meets its
  // lower edge rather than covering the foot of its hue bar.
  const TRect colour = FormColor != nullptr ? DeskFrame(*FormColor) : host.NavigatorRect();
  // A desk 999 high takes the side placement, one of exactly 1000 the placement underneath. At the
  // side, the palette's foot sits 4 pixels above the main frame's status bar unless the host's
  // clamp moves it.
  if (host.VirtualScreenHeight() < kTallDesk) {
    const TRect frame = host.FrameRect();
    SetLeft(colour.Left - Width());
    SetTop(host.ClampToolWindowTop(frame.Bottom - Height() - host.FrameStatusBarHeight() - 4));
  } else {
    SetLeft(colour.Left);
    SetTop(colour.Bottom);
  }
  visibleSetting = true;
  Show();
}

void TFormPalette::SaveSettings() {
  IBrushWindowHost& host = BrushWindowHost();
  // Window settings and swatch pages are saved independently: without a configuration file the
  // pages are still written, and without a settings folder only the pages are skipped.
  if (reru::CConfigFile* settings = host.Settings()) {
    WriteSizedWindowPlace(settings, kSection, *this, visibleSetting);
    settings->SetBool(kSection, "Locked", view.IsLocked());
  }
  if (host.SettingsFolder().empty()) return;
  for (int i = 0; i < kPageCount; ++i) {
    const std::vector<reru::CMangaPalette>& page = pages[static_cast<std::size_t>(i)];
    if (!page.empty()) {
      reru::SavePalettePage(PagePath(i), page);
    } else if (!unreadable[static_cast<std::size_t>(i)]) {
      // An emptied page goes with its file; one that could not be read is kept for the user to
      // mend rather than erased.
      reru::RemoveFile(PagePath(i));
    }
  }
}

void TFormPalette::RebuildPageCombo(const std::array<std::wstring, kPageCount>& labels) {
  // The index is read before Clear and restored after the refill, so new labels leave the same
  // page chosen. The item count and order must match the pages, since the index selects the page.
  const int index = ComboBox->ItemIndex();
  ComboBox->Clear();
  for (int i = 0; i < kPageCount; ++i) {
    const std::wstring& label = labels[static_cast<std::size_t>(i)];
    ComboBox->AddItem(label.empty() ? kPageNames[i] : label);
  }
  ComboBox->SetItemIndex(index);
}

void TFormPalette::ToggleLock() { view.SetLocked(!view.IsLocked()); }

void TFormPalette::FormActivate(TObject*) {
  if (firstActivation) BrushWindowHost().TranslateCaptions(*this);
  firstActivation = false;
}

void TFormPalette::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

// --- Drawing and texts --------------------------------------------------------------------------

void TFormPalette::Redraw() {
  IBrushWindowHost& host = BrushWindowHost();
  reru::CMangaEngine* document = host.Document();
  view.Draw(document != nullptr ? document->GetCMS() : nullptr);
  // The chip is colour managed before its frame is drawn, so the conversion touches the swatch
  // colour and leaves the black border as it is.
  chipImage.Fill(host.Control().GetForeColor());
  host.ColorManageForDisplay(chipImage);
  reru::DrawRect(chipImage, 0, 0, chipImage.Width(), chipImage.Height(), 0xFF000000u, 255);
  if (!painting_) {
    PaintBoxGrid->Present();
    PaintBox->Present();
  }
}

void TFormPalette::FormPaint(TObject*) { Redraw(); }

// A client area of 205 by 74 with a 17 pixel scroll bar and a 25 pixel panel leaves a grid of 188
// by 49, and the chooser lands at 144. Below a client width of 127 the chooser stops at 66, where
// the name label begins. The grid never shrinks under one pixel each way.
void TFormPalette::FormResize(TObject*) {
  const int width = std::max(1, ClientWidth() - ScrollBar->Width());
  const int height = std::max(1, ClientHeight() - Panel->Height());
  // The page chooser keeps to the right edge.
  ComboBox->SetLeft(std::max(66, ClientWidth() - 61));
  PaintBoxGrid->SetBounds(0, Panel->Height(), width, height);
  view.Resize(width, height);
  Redraw();
}

// Two swatches are described at once: the label names the selected one, the window caption the one
// under the pointer. The hover index is checked against the page because the page can be shorter
// than when the index was set.
void TFormPalette::UpdateTexts() {
  SpeedButtonDelete->SetEnabled(view.HasSelection());
  LabelName->SetCaption(view.HasSelection() ? view.SelectedEntry().name : std::wstring());
  const int hover = view.HoverIndex();
  const std::vector<reru::CMangaPalette>& page = CurrentPage();
  if (hover >= 0 && hover < static_cast<int>(page.size())) {
    SetCaption(page[static_cast<std::size_t>(hover)].name);
  } else {
    SetCaption(MessageTextU(0));
  }
}

void TFormPalette::SyncWithForeground(bool clearMarks) {
  if (clearMarks) view.ClearMarks();
  view.SelectColor(BrushWindowHost().Control().GetForeColor());
  Redraw();
  UpdateTexts();
}

// --- Colours ----------------------------------------------------------------------------------

void TFormPalette::PickEntry(int index) {
  const std::vector<reru::CMangaPalette>& page = CurrentPage();
  if (index < 0 || index >= static_cast<int>(page.size())) return;
  IBrushWindowHost& host = BrushWindowHost();
  // The alpha byte is forced to opaque, so a stored 0x00336699 becomes the foreground 0xFF336699.
  host.Control().SetForeColor(page[static_cast<std::size_t>(index)].colour | 0xFF000000u);
  if (FormColor != nullptr) FormColor->SyncFromControl(false);
  host.RepaintToolPreviews();
  // Selecting by index comes after the colour window's sync, which can select by colour through
  // SyncWithForeground. With two swatches of one colour, the picked one stays marked. The grid is
  // not redrawn here; callers do that.
  view.Select(index);
  UpdateTexts();
}

void TFormPalette::HandleAction(const reru::TPaletteAction& action) {
  // Action 1 picks the foreground from index, action 2 the background from index2; other values
  // change nothing. The background has no selection mark to move, so Select is not called for it.
  if (action.action == 1) {
    PickEntry(action.index);
  } else if (action.action == 2) {
    const std::vector<reru::CMangaPalette>& page = CurrentPage();
    if (action.index2 < 0 || action.index2 >= static_cast<int>(page.size())) return;
    IBrushWindowHost& host = BrushWindowHost();
    host.Control().backColor = page[static_cast<std::size_t>(action.index2)].colour;
    if (FormColor != nullptr) FormColor->Redraw();
    host.RepaintToolPreviews();
    Redraw();
  }
}

// --- Mouse and keys ----------------------------------------------------------------------------------

void TFormPalette::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // The view knows buttons as 2 for the right one and 1 for the rest, so a middle press counts as
  // a left one.
  lastButton = Button == mbRight ? 2 : 1;
  HandleAction(view.MouseDown(X, Y, lastButton));
  Redraw();
}

void TFormPalette::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  HandleAction(view.MouseMove(X, Y));
  Redraw();
  UpdateTexts();
  mouseInside = true;
}

void TFormPalette::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  HandleAction(view.MouseUp());
  Redraw();
  UpdateTexts();
}

void TFormPalette::CheckMouseLeave() { CheckMouseLeaveAt(ScreenToClient(TScreen::CursorPos())); }

void TFormPalette::CheckMouseLeaveAt(TPoint client) {
  const int top = Panel->Height();
  const bool inside =
      client.X >= 0 && client.X < view.Width() && client.Y >= top && client.Y < top + view.Height();
  // Only the step from inside to outside clears the hover, so repeated calls with the pointer
  // elsewhere cost no redraw. With a panel 25 high and a view 49 high, Y from 25 to 73 is inside
  // and 74 is out.
  if (!inside && mouseInside) {
    view.SetHover(-1);
    Redraw();
    UpdateTexts();
  }
  mouseInside = inside;
}

void TFormPalette::FormDblClick(TObject*) {
  // Asked for ahead of the early return, so it also applies to a double click that opens no
  // dialog.
  view.SkipNextMouseDown();
  const int hover = view.HoverIndex();
  std::vector<reru::CMangaPalette>& page = CurrentPage();
  if (hover < 0 || hover >= static_cast<int>(page.size()) || FormPaletteProp == nullptr) return;
  FormPaletteProp->LoadEntry(page[static_cast<std::size_t>(hover)]);
  if (FormPaletteProp->ShowModal() == mrOk) FormPaletteProp->StoreEntry(page[static_cast<std::size_t>(hover)]);
  Redraw();
}

void TFormPalette::ComboBoxSelect(TObject*) {
  const int index = ComboBox->ItemIndex();
  if (index == -1) return;
  // The view must be moved to the new page before the scroll range is worked out, as the range
  // depends on that page's swatches. The position goes back to the top first.
  view.Init(ScrollBar, Panel->Height(), &pages[static_cast<std::size_t>(index)]);
  reru::ScrollBarSetPosition(ScrollBar, 0);
  view.UpdateScrollRange();
  if (FormColor != nullptr) {
    FormColor->SyncFromControl(true);
  } else {
    SyncWithForeground(true);
  }
}

void TFormPalette::ScrollBarScroll(TObject*) { Redraw(); }

void TFormPalette::SpeedButtonAddClick(TObject*) {
  if (FormPaletteProp == nullptr) return;
  // The swatch stays a local copy until the dialog closes with OK, so cancelling leaves the page
  // untouched.
  reru::CMangaPalette entry;
  entry.colour = BrushWindowHost().Control().GetForeColor();
  entry.name = L"NONAME";
  FormPaletteProp->LoadEntry(entry);
  if (FormPaletteProp->ShowModal() != mrOk) return;
  FormPaletteProp->StoreEntry(entry);
  std::vector<reru::CMangaPalette>& page = CurrentPage();
  page.push_back(entry);
  view.UpdateScrollRange();
  // The new swatch is the last one, index 7 on a page that now holds 8. Picking it also makes its
  // colour the foreground, which matters when the channels were edited in the dialog.
  PickEntry(static_cast<int>(page.size()) - 1);
  Redraw();
}

void TFormPalette::SpeedButtonDeleteClick(TObject*) {
  // The swatch goes first, then the range is fitted to the shorter page. UpdateTexts finally turns
  // the delete button off if no selection remains.
  view.DeleteSelected();
  view.UpdateScrollRange();
  Redraw();
  UpdateTexts();
}

