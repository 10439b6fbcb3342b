/*
 * Runs the brush palette's window: start-up, menus, layout, drawing and mouse input for a list
 * area shared by the brush list and the pattern browser. FormCreate builds the views and loads
 * settings and brushes; until then the handlers find no list view and return. Mouse events go to
 * the list view, whose result code decides whether a brush is applied or edited, and Redraw then
 * shows the outcome. The mode field picks the side that is laid out and drawn, and both sides use
 * the one scroll bar, so its position is saved when the brush list gives way to the patterns.
 */
#include "panels/brush/BrushWin.h"

#include <algorithm>
#include <cwctype>

#include "brush/ScriptGlobals.h"
#include "foundation/ConfigFile.h"
#include "foundation/FileHelpers.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/FormParts.h"
#include "panels/brush/WindowPlace.h"
#include "forms/Screen.h"

TFormBrush* FormBrush = nullptr;

namespace {

constexpr const char* kSection = "BrushWindow";

// The designed captions are Japanese; the other languages show the English ones until their own
// arrive through the caption translator.
UnicodeString Lang(const wchar_t* ja, const wchar_t* en) { return reru::GetLanguage() == 0 ? ja : en; }

// The form owns the item, while the parent decides where it appears; items show in the order they
// are added.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const wchar_t* name, const UnicodeString& caption) {
  auto* item = new TMenuItem(owner);
  item->Name = name;
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

// A caption of a single hyphen is what makes a menu item a separator.
void AddLine(TComponent* owner, TMenuItem* parent) { AddItem(owner, parent, L"", L"-"); }

}  // namespace

// Makes the components and connects the handlers, but no views: those wait for FormCreate. The
// paint boxes therefore have no picture yet.
TFormBrush::TFormBrush(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormBrush = this;
  Name = L"FormBrush";
  SetCaption(MessageTextU(17));
  SetFont(L"MS UI Gothic", 9);

  ScrollBarY = new TScrollBar(this, sbVertical);
  ScrollBarY->Name = L"ScrollBarY";
  ScrollBarY->SetParent(this);
  ScrollBarY->SetWidth(kScrollBarWidth);
  ScrollBarY->SetAlign(alRight);
  ScrollBarY->SetEnabled(false);
  // Scrolling has no code of its own here: a changed position is picked up by the next drawing.
  // During a mode switch Redraw returns at once, so changes made then draw nothing.
  ScrollBarY->OnChange = [this](TObject*) { Redraw(); };

  PanelBrush = new TPanel(this);
  PanelBrush->Name = L"PanelBrush";
  PanelBrush->SetParent(this);
  PanelBrush->SetBevel(false);
  PanelBrush->SetHeight(kPreviewPanelHeight);
  PanelBrush->SetAlign(alTop);
  PaintBoxBrush = new TPaintBox(this);
  PaintBoxBrush->Name = L"PaintBoxBrush";
  PaintBoxBrush->SetParent(PanelBrush);
  PaintBoxBrush->SetBounds(2, 2, 170, 64);
  PaintBoxBrush->SetCursor(crArrow);

  PanelPattern = new TPanel(this);
  PanelPattern->Name = L"PanelPattern";
  PanelPattern->SetParent(this);
  PanelPattern->SetBevel(false);
  PanelPattern->SetHeight(kPatternPanelHeight);
  PanelPattern->SetAlign(alTop);
  ComboBoxPattern = new TComboBox(this);
  ComboBoxPattern->Name = L"ComboBoxPattern";
  ComboBoxPattern->SetParent(PanelPattern);
  ComboBoxPattern->SetBounds(4, 1, 164, 20);
  ComboBoxPattern->SetMaxVisibleItems(20);
  PaintBoxPattern = new TPaintBox(this);
  PaintBoxPattern->Name = L"PaintBoxPattern";
  PaintBoxPattern->SetParent(PanelPattern);
  PaintBoxPattern->SetBounds(2, 24, 170, 62);

  PaintBoxList = new TPaintBox(this);
  PaintBoxList->Name = L"PaintBoxList";
  PaintBoxList->SetSmoothAtFractionalScale(true);
  PaintBoxList->SetParent(this);
  RouteMouseToForm(PaintBoxList, this);
  PaintBoxList->OnDblClick = [this](TObject* s) { FormDblClick(s); };
  // Entering and leaving run the same check, which goes by the cursor's real position and not by
  // which of the two events came.
  PaintBoxList->OnMouseEnter = [this](TObject*) { CheckPointerLeft(); };
  PaintBoxList->OnMouseLeave = [this](TObject*) { CheckPointerLeft(); };
  PaintBoxList->OnPaint = [this](TObject* s) {
    // While this is set, Redraw updates the pictures without calling Present, which would ask for
    // painting again from inside a paint.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };

  BuildMenus();
  BuildPatternMenus();

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnResize = [this](TObject* s) { FormResize(s); };
  ForwardDocumentInput(*this);
  SetClientSize(kDesignClientWidth, kDesignClientHeight);
}

TFormBrush::~TFormBrush() {
  // FormDestroy detaches the pictures too; repeating it here covers a window destroyed without
  // that handler having run.
  if (PaintBoxList != nullptr) PaintBoxList->SetPicture(nullptr);
  if (PaintBoxBrush != nullptr) PaintBoxBrush->SetPicture(nullptr);
  if (PaintBoxPattern != nullptr) PaintBoxPattern->SetPicture(nullptr);
  if (FormBrush == this) FormBrush = nullptr;
}

void TFormBrush::BuildMenus() {
  MainMenuBrush = new TMainMenu(this);
  MainMenuBrush->Name = L"MainMenuBrush";
  TMenuItem* root = MainMenuBrush->Items();
  BrushItem = AddItem(this, root, L"BrushItem", Lang(L"ブラシ(&B)", L"Brush"));
  BrushItem->OnClick = [this](TObject* s) { BrushItemClick(s); };
  BrushAddItem = AddItem(this, BrushItem, L"BrushAddItem", Lang(L"追加(&A)...", L"Add..."));
  BrushAddBtiampItem =
      AddItem(this, BrushItem, L"BrushAddBtiampItem", Lang(L"追加 (ビットマップブラシ)...", L"Add (Bitmap Brush)..."));
  BrushAddScriptItem =
      AddItem(this, BrushItem, L"BrushAddScriptItem", Lang(L"追加 (スクリプト)...", L"Add (Script)..."));
  AddLine(this, BrushItem);
  BrushAddGroupItem = AddItem(this, BrushItem, L"BrushAddGroupItem", Lang(L"グループの追加...", L"Add Group..."));
  AddLine(this, BrushItem);
  BrushCopyItem = AddItem(this, BrushItem, L"BrushCopyItem", Lang(L"複製(&C)", L"Duplicate"));
  BrushDeleteItem = AddItem(this, BrushItem, L"BrushDeleteItem", Lang(L"削除(&D)...", L"Delete..."));
  AddLine(this, BrushItem);
  BrushExportItem = AddItem(this, BrushItem, L"BrushExportItem", Lang(L"エクスポート(&E)...", L"Export..."));
  BrushImportItem = AddItem(this, BrushItem, L"BrushImportItem", Lang(L"インポート(&I)...", L"Import..."));
  AddLine(this, BrushItem);
  BrushPrevItem = AddItem(this, BrushItem, L"BrushPrevItem", Lang(L"前のブラシ", L"Prev Brush"));
  BrushNextItem = AddItem(this, BrushItem, L"BrushNextItem", Lang(L"次のブラシ", L"Next Brush"));
  AddLine(this, BrushItem);
  BrushLargeItem = AddItem(this, BrushItem, L"BrushLargeItem", Lang(L"直径を大きく", L"Large Size"));
  BrushSmallItem = AddItem(this, BrushItem, L"BrushSmallItem", Lang(L"直径を小さく", L"Samll Size"));
  BrushSizeListItem = AddItem(this, BrushItem, L"BrushSizeListItem", Lang(L"直径リスト...", L"Diameter List..."));
  AddLine(this, BrushItem);
  BrushPropertyItem = AddItem(this, BrushItem, L"BrushPropertyItem", Lang(L"プロパティ(&P)...", L"Property..."));

  PatternItem = AddItem(this, root, L"PatternItem", Lang(L"パターン(&P)", L"Pattern"));
  ViewBrushItem = AddItem(this, root, L"ViewBrushItem", Lang(L"表示(&V)", L"View"));
  ViewBrushItem->OnClick = [this](TObject* s) { ViewBrushItemClick(s); };
  ViewBrushPreviewItem =
      AddItem(this, ViewBrushItem, L"ViewBrushPreviewItem", Lang(L"プレビューを表示", L"Show Preview"));
  ViewBrushPreviewItem->OnClick = [this](TObject* s) { ViewBrushPreviewItemClick(s); };
  ViewPatternItem = AddItem(this, root, L"ViewPatternItem", Lang(L"表示(&H)", L"View"));

  // Prev, Next, Large and Small are the main window's actions (their keys live there); the items
  // run them, or the window's own operation when the main window offers none.
  const auto bind = [](TMenuItem* item, const wchar_t* action, TNotifyEvent own) {
    // BrushItemClick enables and disables these items itself, and their captions come from Lang
    // above.
    item->OwnState = true;
    item->OwnCaption = true;
    if (TAction* a = BrushWindowHost().MainAction(action)) {
      item->SetAction(a);
    } else {
      // The handler is moved into the item, and this branch is its one use; with an action set it
      // is simply dropped.
      item->OnClick = std::move(own);
    }
  };
  bind(BrushPrevItem, L"ActionBrushPrev", [this](TObject*) { SelectPrevBrush(); });
  bind(BrushNextItem, L"ActionBrushNext", [this](TObject*) { SelectNextBrush(); });
  bind(BrushLargeItem, L"ActionBrushLarge", [this](TObject*) { BrushLarge(); });
  bind(BrushSmallItem, L"ActionBrushSmall", [this](TObject*) { BrushSmall(); });
  BrushSizeListItem->OnClick = [this](TObject* s) { BrushSizeListItemClick(s); };

  PopupMenuBrush = new TPopupMenu(this);
  PopupMenuBrush->Name = L"PopupMenuBrush";
  WireBrushCommands();
  SetMenu(MainMenuBrush);
}

// --- Creation ----------------------------------------------------------------------------------

void TFormBrush::FormCreate(TObject*) {
  mode = 0;
  savedBrushScroll = 0;
  // The defaults go in before the saved sizes are read, so a load that leaves the vector alone
  // still ends with candidates to choose from.
  SetDefaultSizes(sizes);
  LoadBrushSizes();
  brushPreviewOn = true;
  patternPreviewOn = true;
  switching = false;
  groupTarget = -1;

  PanelPattern->Hide();
  PatternItem->SetVisible(false);
  ViewPatternItem->SetVisible(false);

  listView = std::make_unique<reru::CMangaBrushListView>();
  // The list view gets the address of the brush vector, so the brushes loaded further down need no
  // second Setup.
  listView->Setup(ScrollBarY, PanelBrush->Height(), &brushes);
  PaintBoxList->SetPicture(&listView->ListImage());
  PaintBoxBrush->SetPicture(&listView->PreviewImage());

  // The gear glyph: the icon form's picture as a grey shape.
  if (!BrushWindowHost().IconPicture(L"ImageGear12", gear)) {
    gear.Resize(kGearSize, kGearSize);
    gear.Fill(0);
  }
  for (int y = 0; y < gear.Height(); ++y) {
    // Keeps the alpha and replaces the colour: 0x40FF0000 becomes 0x40808080. The cleared fallback
    // picture stays fully transparent, as its alpha is 0.
    for (int x = 0; x < gear.Width(); ++x) gear.SetPixel(x, y, (gear.GetPixel(x, y) & 0xFF000000u) | 0x808080u);
  }
  listView->SetIcon(&gear);

  reru::CConfigFile* settings = BrushWindowHost().Settings();
  // The saved values are read only when a window place was found; otherwise the fields keep the
  // values set above and PlaceDefault shows the window.
  if (ReadWindowPlace(settings, kSection, *this, visibleSetting)) {
    ReadWindowSize(settings, kSection, *this);
    std::int32_t value = 0;
    if (settings->GetNum(kSection, "PatternViewMode", value)) patternViewMode = value;
    bool on = true;
    if (settings->GetBool(kSection, "BrushPreview", on)) {
      brushPreviewOn = on;
      // Moves the panel and the list view's top to match the flag just read. The pattern flag is
      // merely stored here, since its browser is set up further down.
      ApplyBrushPreview();
    }
    if (settings->GetBool(kSection, "PatternPreview", on)) patternPreviewOn = on;
    if (visibleSetting) Show();
  } else {
    PlaceDefault();
  }

  const std::wstring folder = BrushWindowHost().SettingsFolder();
  if (!folder.empty()) {
    reru::MakeFolder(folder + L"brush_script");
    reru::MakeFolder(folder + L"brush_bitmap");
  }
  // Without a settings folder the script folder stays empty, so that it never becomes the bare
  // relative path "brush_script/".
  reru::ScriptGlobals().scriptFolder = folder.empty() ? std::wstring() : folder + L"brush_script/";
  const int language = reru::GetLanguage();
  reru::ScriptGlobals().language = language == 0 ? "ja" : (language == 2 ? "zh" : "en");

  int active = 0;
  // A failed load may have left some entries behind, so brushes and groups are emptied before the
  // default set is appended.
  if (!LoadBrushList(active)) {
    brushes.clear();
    listView->Groups().clear();
    active = 0;
    CreateDefaultBrushes(brushes);
  }
  if (active < 0) active = 0;
  // Brings a saved index back into the list: with 3 brushes, 7 becomes 2. The lower bound is
  // applied first, so an empty list ends at -1, no selection.
  if (active >= static_cast<int>(brushes.size())) active = static_cast<int>(brushes.size()) - 1;
  listView->Select(active);
  // Done after either way of filling the list, so loaded and default brushes alike point at the
  // window's shared tips.
  for (reru::CBrushInfo& brush : brushes) brush.materials = &material;

  SetUpPatternBrowser();
  // Comes last because it lays out and draws with the brushes, the selection and the pattern view
  // that the steps above set up.
  FormResize(this);
}

void TFormBrush::FormDestroy(TObject*) {
  // The tool state must not keep pointing into the brushes that go with this window.
  reru::CMangaControl& control = BrushWindowHost().Control();
  const reru::CBrushInfo* active = control.GetBrushInfo();
  // Tests whether the active brush lies in the vector's memory. If so, the tool state goes back to
  // its own brushInfo; a pointer to anything else is left alone.
  if (!brushes.empty() && active >= brushes.data() && active < brushes.data() + brushes.size()) {
    control.SetBrushInfo(&control.brushInfo);
  }
  // The boxes let go of the pictures first, because the list view holds two of them and is
  // destroyed below.
  if (PaintBoxList != nullptr) PaintBoxList->SetPicture(nullptr);
  if (PaintBoxBrush != nullptr) PaintBoxBrush->SetPicture(nullptr);
  if (PaintBoxPattern != nullptr) PaintBoxPattern->SetPicture(nullptr);
  patternView.reset();
  listView.reset();
}

void TFormBrush::FormActivate(TObject*) {
  // Captions are translated at the first activation and not again, since the flag is cleared right
  // after.
  if (firstActivation) BrushWindowHost().TranslateCaptions(*this);
  firstActivation = false;
}

// Records that the user closed the window; SaveSettings writes the flag, and the next start leaves
// the window hidden.
void TFormBrush::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

void TFormBrush::PlaceDefault() {
  SetWidth(kDefaultWidth);
  SetHeight(kDefaultHeight);
  const TRect object = BrushWindowHost().ObjectWindowRect();
  SetLeft(object.Left);
  // Top is where the window's frame begins; Height is its inside.
  SetTop(object.Top - Height() - FrameExtraHeight());
  visibleSetting = true;
  if (!Visible()) Show();
}

int TFormBrush::ShortestHeight() const {
  // What the window's height has beyond its client area, added to the least client height below.
  const int menu = Height() - ClientHeight();
  constexpr int row = reru::CMangaBrushListView::kRowHeight;
  // The larger of the two modes' needs, so that switching modes never calls for more room. With
  // rows of 20 it is max(70 + 80, 90 + 40) = 150; the pattern side would win only with rows under
  // 10.
  return menu + std::max(kPreviewPanelHeight + kLeastBrushRows * row, kPatternPanelHeight + 2 * row);
}

void TFormBrush::SaveSettings() {
  reru::CConfigFile* settings = BrushWindowHost().Settings();
  // Without a settings file nothing is written, and the fields keep their values for this run.
  if (settings == nullptr) return;
  WriteSizedWindowPlace(settings, kSection, *this, visibleSetting);
  settings->SetNum(kSection, "PatternViewMode", patternViewMode);
  settings->SetBool(kSection, "BrushPreview", brushPreviewOn);
  settings->SetBool(kSection, "PatternPreview", patternPreviewOn);
}

// --- Mode, layout, drawing -----------------------------------------------------------------------

void TFormBrush::UpdateMode() {
  const reru::CMangaTool& tool = reru::GetMangaTool();
  const bool patterns = tool.IsSelectKind() || tool.IsStamp();
  const bool brushTools = tool.IsBrushKind();
  const bool selectPen = BrushWindowHost().System().SelectPenMode();
  // Select-pen mode overrides the tool kind and brings up the brush list even for a selection
  // tool. A tool that fits neither test leaves the mode as it was.
  if (patterns && !selectPen) {
    SetMode(1);
  } else if (brushTools || selectPen) {
    SetMode(0);
  }
}

void TFormBrush::SetMode(int m) {
  // Only the brush list (0) and the patterns (1) exist.
  if (m != 0 && m != 1) return;
  if (m != mode) {
    // Hiding and showing panels can set off resizes and scroll changes; the flag makes Redraw skip
    // them while the two sides are half exchanged.
    switching = true;
    // Has to be read before the pattern list takes over the shared scroll bar; it is put back on
    // the return to mode 0.
    if (mode == 0 && m == 1) savedBrushScroll = ScrollBarY->Position();
    if (m == 0) {
      PanelPattern->Hide();
      // Follows the preview flag, which may have been changed while the patterns were showing.
      PanelBrush->SetVisible(brushPreviewOn);
      PatternItem->SetVisible(false);
      ViewPatternItem->SetVisible(false);
      BrushItem->SetVisible(true);
      ViewBrushItem->SetVisible(true);
    } else {
      PanelBrush->Hide();
      PanelPattern->Show();
      BrushItem->SetVisible(false);
      ViewBrushItem->SetVisible(false);
      PatternItem->SetVisible(true);
      ViewPatternItem->SetVisible(true);
    }
    switching = false;
    // Set before the layout calls below, because ListTop and LayoutList choose their side by it.
    mode = m;
    SetCaption(MessageTextU(m == 0 ? 17 : 18));
    if (m == 0) {
      // The list's range first, so that the remembered position fits it.
      LayoutList();
      reru::ScrollBarSetPosition(ScrollBarY, savedBrushScroll);
    }
  }
  // Runs even when the mode has not changed, so calling SetMode with the current mode still lays
  // out and redraws the window.
  FormResize(this);
}

// Goes by mode and flag, not by whether the panels are visible at the moment.
int TFormBrush::ListTop() const {
  if (mode == 1) return PanelPattern->Height();
  return brushPreviewOn ? PanelBrush->Height() : 0;
}

void TFormBrush::LayoutList() {
  if (!listView) return;
  const int top = ListTop();
  // Width and height are kept at 1 or more, so a window smaller than its panel and scroll bar
  // never asks for an empty picture.
  const int width = std::max(1, ClientWidth() - ScrollBarY->Width());
  const int height = std::max(1, ClientHeight() - top);
  PaintBoxList->SetBounds(0, top, width, height);
  if (mode == 0) {
    PaintBoxList->SetPicture(&listView->ListImage());
    // The chosen brush stays in sight, and whole, in a list made shorter (the brush control's
    // rows of the brush just chosen lowering the window's top). One the user scrolled away from
    // is left there.
    const int chosen = listView->Selected();
    // Asked before Resize, because afterwards the answer would be for the new height and a row
    // just pushed out would count as scrolled away.
    const bool inSight = listView->BrushRowInSight(chosen);
    listView->Resize(width, height, PaintBoxBrush->Width(), PaintBoxBrush->Height());
    if (inSight) listView->ScrollToBrush(chosen);
  } else {
    // The brush list's picture keeps the list area's size: the pointer test reads it.
    listView->ListImage().Resize(width, height);
    LayoutPatternList(width, height);
  }
}

void TFormBrush::FormResize(TObject*) {
  if (!listView) return;
  // The preview box follows the window's width, as if anchored on all four sides.
  PaintBoxBrush->SetBounds(2, 2, std::max(1, PanelBrush->Width() - 5), kPreviewPanelHeight - 6);
  // The margins reproduce the boxes made in the constructor: a panel 175 wide gives 170, and the
  // heights come to 70 - 6 = 64 and 90 - 28 = 62.
  PaintBoxPattern->SetBounds(2, 24, std::max(1, PanelPattern->Width() - 5), kPatternPanelHeight - 28);
  LayoutList();
  // The preview picture may have changed size in LayoutList, so it is rendered anew before Redraw
  // presents it.
  if (mode == 0 && brushPreviewOn) listView->RenderPreview();
  Redraw();
}

void TFormBrush::FormPaint(TObject*) { Redraw(); }

// The one way to the screen for both modes: draws the pictures, presents them unless a paint is
// already under way, and then refreshes the caption.
void TFormBrush::Redraw() {
  if (!listView || switching) return;
  if (mode == 0) {
    const reru::CMangaTool& tool = reru::GetMangaTool();
    listView->Draw(nullptr, tool.IsDot() || tool.IsEraser() || tool.IsStamp());
    if (brushPreviewOn && !painting_) PaintBoxBrush->Present();
  } else {
    DrawPatternList();
  }
  if (!painting_) PaintBoxList->Present();
  RefreshCaption();
}

void TFormBrush::RefreshCaption() {
  if (!listView) return;
  if (mode == 0) {
    const int selected = listView->Selected();
    if (brushes.empty() || selected >= static_cast<int>(brushes.size())) return;
    // The plain title comes back only when no brush is hovered; otherwise the caption is left as
    // it is.
    if (listView->HoverBrush() == -1) SetCaption(MessageTextU(17));
  } else {
    RefreshPatternCaption();
  }
}

// Keeps the panel, the list view's top and its preview switch in step with brushPreviewOn, then
// lays out again. Changing the flag alone would leave the pointer rows shifted by the panel's
// height.
void TFormBrush::ApplyBrushPreview() {
  if (!listView) return;
  if (brushPreviewOn) {
    // In pattern mode the panel stays hidden, and SetMode shows it on the way back.
    if (mode == 0) PanelBrush->Show();
    listView->SetTop(PanelBrush->Height());
    listView->SetPreviewOn(true);
  } else {
    PanelBrush->Hide();
    listView->SetTop(0);
    listView->SetPreviewOn(false);
  }
  FormResize(this);
}

// --- Input -----------------------------------------------------------------------------------------

void TFormBrush::HandleBrushResult(std::pair<int, int> result) {
  // A code of 1 means that the brush has to be applied. Other codes end here; FormMouseUp looks
  // for 2 itself.
  if (result.first != 1) return;
  reru::CWaitCursorScope wait;
  ApplyBrush();
  Redraw();
  RefreshCaption();
}

void TFormBrush::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // When a pending edit cannot be committed the press is dropped, before the selection or the tool
  // state can change.
  if (!BrushWindowHost().CommitPendingEdit()) return;
  // Right is 2 and any other button, the middle one included, is 1.
  buttonKind = Button == mbRight ? 2 : 1;
  if (mode == 0 && listView) {
    std::pair<int, int> result;
    {
      // The inner block ends this wait cursor before HandleBrushResult, which opens its own when a
      // brush is applied.
      reru::CWaitCursorScope wait;
      result = listView->MouseDown(X, Y, buttonKind);
    }
    HandleBrushResult(result);
  }
  if (mode == 1) PatternMouseDown(X, Y);
  Redraw();
}

void TFormBrush::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  if (mode == 0 && listView) HandleBrushResult(listView->MouseMove(X, Y));
  if (mode == 1) PatternMouseMove(X, Y);
  Redraw();
  RefreshCaption();
  // Arms CheckPointerLeftAt, which clears the hover marks only if the pointer was in the list
  // before.
  pointerInList = true;
}

void TFormBrush::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (mode == 0 && listView) {
    const std::pair<int, int> result = listView->MouseUp(X, Y);
    // Comes before the menu or the dialog, so these open with a newly picked brush already
    // applied.
    HandleBrushResult(result);
    if (Button == mbRight) {
      PopupGroupMenu(TPoint{X, Y});
    } else if (Button == mbLeft && result.first == 2) {
      EditBrush();
    }
  }
  if (mode == 1) PatternMouseUp(X, Y);
  Redraw();
}

void TFormBrush::FormDblClick(TObject*) {
  if (mode != 0 || !listView) return;
  // Asked for on every double click in brush mode, also when no brush is under the pointer and no
  // dialog opens.
  listView->SkipNextMouseDown();
  if (listView->HoverBrush() != -1) EditBrush();
}

void TFormBrush::CheckPointerLeft() {
  CheckPointerLeftAt(ScreenToClient(TScreen::CursorPos()));
}

void TFormBrush::CheckPointerLeftAt(TPoint client) {
  if (!listView) return;
  // SetMode shows at most one of the two panels, so the sum is the height of the visible one, or 0
  // when the preview is off.
  const int top = (PanelBrush->Visible() ? PanelBrush->Height() : 0) +
                  (PanelPattern->Visible() ? PanelPattern->Height() : 0);
  // The upper bounds are exclusive: a list 300 high below a panel of 70 takes in y from 70 to 369.
  const bool inside = client.X >= 0 && client.X < listView->ListWidth() && client.Y >= top &&
                      client.Y < top + listView->ListHeight();
  // Acts only on the change from inside to outside, so repeated calls with the pointer elsewhere
  // do not redraw.
  if (pointerInList && !inside) {
    listView->SetHoverBrush(-1);
    listView->SetHoverGroup(-1);
    if (patternView) patternView->SetHover(-1);
    SetCaption(MessageTextU(mode == 0 ? 17 : 18));
    Redraw();
  }
  pointerInList = inside;
}

void TFormBrush::AutoScrollDrag() { AutoScrollDragAt(ScreenToClient(TScreen::CursorPos())); }

void TFormBrush::AutoScrollDragAt(TPoint client) {
  // Scrolls only for a brush drag in a visible window whose scroll bar is enabled; a drag source
  // of -1 means that no brush is held.
  if (!Visible() || !ScrollBarY->Enabled() || mode != 0 || !listView || !listView->IsDragging() ||
      listView->DragSource() == -1) {
    return;
  }
  // Only a drag that would move the brush: a press still held where it was is none, though the
  // list may have gone down under it (the brush control's rows of the brush it chose lowering
  // the window), and scrolling then would take the chosen brush out of sight.
  if (listView->DragDistance() <= reru::CMangaBrushListView::kDragThreshold) return;
  const int top = PanelBrush->Visible() ? PanelBrush->Height() : 0;
  if (client.Y < top) {
    // Each call moves one step while the pointer stays above the list, and stops at the top: from
    // 15 the step of 20 gives 0, not -5.
    reru::ScrollBarSetPosition(ScrollBarY, std::max(0, ScrollBarY->Position() - kAutoScrollStep));
    Redraw();
  } else if (client.Y > top + listView->ListHeight()) {
    reru::ScrollBarSetPosition(ScrollBarY, ScrollBarY->Position() + kAutoScrollStep);
    Redraw();
  }
}


// Runs as the Brush menu opens, so the enabled states are worked out then and need no upkeep when
// the selection or the sizes change.
void TFormBrush::BrushItemClick(TObject*) {
  if (!listView) return;
  const bool selected = SelectedBrush() != nullptr;
  BrushDeleteItem->SetEnabled(selected);
  BrushCopyItem->SetEnabled(selected);
  BrushPropertyItem->SetEnabled(selected);
  // PrevBrush and NextBrush give -1 when there is no brush to go to in that direction.
  BrushPrevItem->SetEnabled(listView->PrevBrush() != -1);
  BrushNextItem->SetEnabled(listView->NextBrush() != -1);
  BrushLargeItem->SetEnabled(SelectedBrush() != nullptr && !sizes.empty());
  BrushSmallItem->SetEnabled(SelectedBrush() != nullptr && !sizes.empty());
}

// The check mark is set as the menu opens, so code that changes the flag need not touch the item.
void TFormBrush::ViewBrushItemClick(TObject*) { ViewBrushPreviewItem->SetChecked(brushPreviewOn); }

void TFormBrush::ViewBrushPreviewItemClick(TObject*) {
  // Changes the field alone; the choice reaches the settings when SaveSettings next runs.
  brushPreviewOn = !brushPreviewOn;
  ApplyBrushPreview();
}
