// The main menu as it opens: each top-level menu's OnClick works out which of its items are
// enabled, checked, shown and how the changing ones are captioned, for the active document,
// layer, tool and settings. Only the items are written (the actions keep their own state), so a
// key runs its action whatever the menu last showed; the actions test what they need themselves.

#include <algorithm>

#include "app/MenuHooks.h"
#include "app/SaveNames.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "edit/CanvasRotate.h"
#include "fileformats/pictures/FileTypes.h"
#include "foundation/MangaTool.h"
#include "foundation/XmlHelpers.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"

namespace {

// Main messages: the captions of the transform items, and of the Tab item while the tool
// windows are shown or hidden.
constexpr int kMsgHideWindows = 4;
constexpr int kMsgRestoreWindows = 5;
constexpr int kMsgTransform = 26;
// Stands in for the caption of either transform item while a transform of that item's kind is
// pending, see SelectItemClick.
constexpr int kMsgApplyTransform = 27;
constexpr int kMsgMeshTransform = 48;

// What the tables of the Edit, Select and File menus ask of the active document.
struct TDocumentState {
  // Borrowed pointers, good for the one menu refresh they were read for. The document is read from
  // the child, so wherever document is not null the child is not null either, and callers test
  // only the document.
  TMDIChild* child = nullptr;
  reru::CMangaEngine* document = nullptr;
  reru::CMangaLayer* layer = nullptr;
  reru::CMangaSelect* select = nullptr;
  // Filled in even when there is no document, because a long command also limits what the File
  // menu may offer then.
  bool progress = false;
  // Stays false without a document, since the question is put to the child's view.
  bool floating = false;
  // The document is there and nothing stands in the way of a command.
  bool Free() const { return document != nullptr && !progress && !floating; }
  // Asks the mask for content, while MaskTiles below asks only whether it holds a tile. They are
  // separate tests: cropping and the rectangle item go by the tiles, cutting and the other
  // selection items by the content.
  bool HasSelection() const { return select != nullptr && select->GetImage().HasContent(); }
  bool MaskTiles() const { return select != nullptr && select->GetImage().AnyTile(); }
  // A missing layer counts as locked, so commands that change a layer stay off without one.
  bool Unlocked() const { return layer != nullptr && !layer->Locked(); }
  // -1 tells that there is no current layer.
  int Kind() const { return layer != nullptr ? layer->Type() : -1; }
  // The order of the tests matters: the vectors are asked for only once the layer is known to
  // exist and to be a vector layer.
  bool VectorWithObjects() const { return layer != nullptr && layer->IsVector() && layer->GetVectors().Count() > 0; }
  bool OneLayerSelected() const { return document != nullptr && document->GetLayers().SelectedCount() == 1; }
};

// Takes one snapshot for a menu handler. The handlers that call UpdateAfterEdit do so before this,
// so that the state is read after any change it makes. Nothing here is refreshed later, so a
// handler that alters the document in between must take a new one.
TDocumentState DocumentState(const TMainForm& form) {
  TDocumentState s;
  s.child = form.ActiveChild();
  s.document = s.child != nullptr ? s.child->Document() : nullptr;
  TShellHooks& hooks = ShellHooks();
  s.progress = hooks.childPanels->ProgressVisible();
  // The layer, the selection and the view exist only through the document. Leaving here keeps
  // layer and select null and floating false, which the helpers of the struct read as "no".
  if (s.document == nullptr) return s;
  s.layer = s.document->GetCurrentLayer();
  s.select = s.document->GetSelects().ActiveItem();
  s.floating = hooks.floating->IsActive(s.child->View());
  return s;
}

bool IsRasterKind(int kind) {
  return kind == reru::CMangaLayer::k1bpp || kind == reru::CMangaLayer::k8bpp || kind == reru::CMangaLayer::k32bpp;
}

// The tool of tool bar button `index` is the current one.
bool IsToolOfButton(const reru::CMangaTool& tool, int index) {
  // Pressing the button is tried on a copy, so the current tool is not touched. If the copy comes
  // out with the same kind and the same variants, the button stands for the tool already in use.
  // Variants the button does not set were copied from the current tool and compare equal by
  // themselves, so only what the button really changes can make the answer false.
  reru::CMangaTool chosen = tool;
  // A button that cannot be applied to a tool is not the current one.
  if (!chosen.SetByButton(index)) return false;
  return chosen.kind == tool.kind && chosen.brushVariant == tool.brushVariant &&
         chosen.shapeVariant == tool.shapeVariant && chosen.selectVariant == tool.selectVariant &&
         chosen.objectVariant == tool.objectVariant && chosen.moveVariant == tool.moveVariant &&
         chosen.viewVariant == tool.viewVariant;
}

// The Tool menu's items in tool bar order.
constexpr const wchar_t* kToolItems[reru::CMangaTool::kToolButtonCount] = {
    L"ToolBrushItem",         L"ToolEraserItem",        L"ToolDotItem",          L"ToolStampItem",
    L"ToolFillRectItem",      L"ToolFillEllipseItem",   L"ToolFillPolygonItem",  L"ToolFillLineItem",
    L"ToolFrameItem",         L"ToolFrameRectItem",     L"ToolObjectItem",       L"ToolDivideItem",
    L"ToolBucketItem",        L"ToolGradItem",          L"ToolTextItem",         L"ToolMoveItem",
    L"ToolSelectRectItem",    L"ToolSelectEllipseItem", L"ToolSelectPolygonItem", L"ToolSelectLassoItem",
    L"ToolSelectMagicItem",   L"ToolSelectPenItem",     L"ToolSpoitItem",        L"ToolRulerItem",
    L"ToolHandMoveItem",      L"ToolHandRotItem",
};

// The Window menu's items of the tool windows.
struct TWindowItem {
  // Must be spelled exactly as the item is named in the menu: EnableItem and CheckItem pass over a
  // name they do not find, without any message.
  const wchar_t* item;
  TToolWindowId window;
};
constexpr TWindowItem kWindowItems[] = {
    {L"WindowNaviItem", TToolWindowId::Navi},         {L"WindowLayerItem", TToolWindowId::Layer},
    {L"WindowObjectItem", TToolWindowId::Object},     {L"WindowBrushItem", TToolWindowId::Brush},
    {L"WindowBrushControlItem", TToolWindowId::BrushControl}, {L"WindowColorItem", TToolWindowId::Color},
    {L"WindowPaletteItem", TToolWindowId::Palette},   {L"WindowUndoItem", TToolWindowId::Undo},
};

}  // namespace

// --- Items -----------------------------------------------------------------------------------------

void TMainForm::EnableItem(const wchar_t* name, bool enabled) {
  // An unknown name is ignored, so a renamed item simply stops being refreshed.
  TMenuItem* item = FindMenuItem(name);
  if (item == nullptr) return;
  // An item without sub-items is enabled only if hasHandler_ holds true for it; one that is
  // missing from the map counts as having no handler. So EnableItem(name, true) can still leave an
  // item grey. An item with sub-items only opens them, and there the caller's wish alone decides.
  if (item->Count() == 0) {
    auto it = hasHandler_.find(item);
    enabled = enabled && it != hasHandler_.end() && it->second;
  }
  item->SetEnabled(enabled);
}

void TMainForm::CheckItem(const wchar_t* name, bool checked) {
  if (TMenuItem* item = FindMenuItem(name)) item->SetChecked(checked);
}

std::wstring TMainForm::StripAccelerator(const std::wstring& caption) {
  // Removes a bracketed accelerator of exactly two characters. In "File(&F)..." the brackets are
  // at 4 and 7, and 7 == 4 + 3, so the text before 4 and the text from 8 on are joined to
  // "File...". Brackets further apart or closer together, or a missing one, return the caption
  // unchanged. Only the first opening and the first closing bracket are looked at.
  const std::size_t open = caption.find(L'(');
  const std::size_t close = caption.find(L')');
  if (open == std::wstring::npos || close == std::wstring::npos || close != open + 3) return caption;
  return caption.substr(0, open) + caption.substr(open + 4);
}

// --- File --------------------------------------------------------------------------------------------

void TMainForm::FileItemClick(TObject* Sender) {
  ShellHooks().childPanels->UpdateAfterEdit();
  // Sender has to be the menu item itself, as the cast is not checked. The defaults come first, so
  // that whatever is set below has the last word.
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  const TDocumentState s = DocumentState(*this);
  TForm* project = MenuWindows().ToolWindow(TToolWindowId::Project);
  // A project window that does not exist counts as hidden, and the item is then offered.
  EnableItem(L"FileNewProjectItem", project == nullptr || !project->Visible());
  EnableItem(L"FileNewClipItem", reru::HasClipboardImage());
  EnableItem(L"FileTabletItem", true);
  EnableItem(L"FileRasterItem", true);
  CheckItem(L"FileTabletApiBoth", FConfig.TabletAPI == 0);
  CheckItem(L"FileTabletApiWintab", FConfig.TabletAPI == 1);
  CheckItem(L"FileTabletApiWin32", FConfig.TabletAPI == 2);
  CheckItem(L"FileTabletMode0Item", FConfig.TabletMode == 0);
  CheckItem(L"FileTabletMode1Item", FConfig.TabletMode == 1);
  // High quality can be chosen in mode 0 only. In mode 1 the item is shown grey and without a
  // tick, but FConfig.TabletHQ keeps its value and the tick returns with mode 0. With another mode
  // the item stays as RefreshMenuDefaults left it.
  if (FConfig.TabletMode == 0) {
    EnableItem(L"FileTabletHighItem", true);
    CheckItem(L"FileTabletHighItem", FConfig.TabletHQ);
  } else if (FConfig.TabletMode == 1) {
    EnableItem(L"FileTabletHighItem", false);
    CheckItem(L"FileTabletHighItem", false);
  }
  // A document still named "Untitled" has no extension to judge, so its name lets it through. Any
  // other name needs an extension that can be saved. Without a free document the name is not read
  // at all.
  bool savable = false;
  if (s.Free()) {
    const std::wstring name = s.document->GetName();
    savable = name == L"Untitled" || reru::IsSavableExtension(savenames::LowerExtension(name));
  }
  EnableItem(L"FileSaveItem", savable);
  for (const wchar_t* name : {L"FileSaveAsItem", L"FileSaveAsFolderItem", L"FileRasterNewItem", L"FileRasterClipItem",
                              L"FileRasterCMYKItem", L"FilePrintItem", L"FileCloseItem"}) {
    EnableItem(name, s.Free());
  }
  // Free() must be tested first, as it is what proves that there is a document to ask for its
  // animation.
  EnableItem(L"FileSerialItem", s.Free() && s.document->GetAnimation()->IsEnabled());
  // The recent lists rebuild their items and sub-menus; the re-save sub-menu stays on only with
  // folders to offer.
  RefreshRecentItems();
  // While a long command runs, every command of this menu would open a dialog or a document inside
  // it. Quit stays offered: chosen, it is refused with the wait message, as every close is then.
  if (s.progress) {
    // Has to run after the enabling above and after the recent lists are rebuilt, or those would
    // turn the items on again. The items that need a document are not listed: Free() is false
    // during progress, so they are off already.
    for (const wchar_t* name :
         {L"FileNewItem", L"FileNewProjectItem", L"FileNewClipItem", L"FileOpenItem", L"FileRecentFileItem",
          L"FileRecentFolderItem", L"FileRasterItem", L"FilePrintSetItem", L"FileTabletItem", L"FileEnvItem",
          L"FileShortcutItem"}) {
      EnableItem(name, false);
    }
  }
}

// --- Edit --------------------------------------------------------------------------------------------

void TMainForm::EditItemClick(TObject* Sender) {
  ShellHooks().childPanels->UpdateAfterEdit();
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  for (const wchar_t* name :
       {L"EditUndoItem", L"EditRedoItem", L"EditCopyItem", L"EditCopyCombinedItem", L"EditCutItem",
        L"EditPasteItem", L"EditCropItem", L"EditLayerMergeItem", L"EditDraftDeleteItem", L"EditFillItem",
        L"EditFillPatternItem", L"EditClearItem", L"EditResampleItem", L"EditResizeItem", L"EditRotateItem"}) {
    // Everything starts disabled, so each early way out below leaves a command off rather than in
    // the state of the last opening. An item enabled further down belongs in this list too.
    EnableItem(name, false);
  }
  const TDocumentState s = DocumentState(*this);
  // Undo and redo stay offered while a transform is pending: they resolve it first, asking where
  // it was changed, as the undo window's buttons do. Their keys go by this menu, so greying them
  // here would leave Ctrl+Z and Ctrl+Y without a word.
  if (s.document != nullptr && !s.progress) {
    EnableItem(L"EditUndoItem", s.child->CanUndo());
    EnableItem(L"EditRedoItem", s.child->CanRedo());
  }
  if (!s.Free()) return;
  const int kind = s.Kind();
  const bool vector = kind == reru::CMangaLayer::kVector;
  // On a vector layer there must be objects to copy. On other layers copying is offered even
  // without a selection.
  const bool copy = !vector || s.VectorWithObjects();
  EnableItem(L"EditCopyItem", copy);
  EnableItem(L"EditCopyCombinedItem", copy);
  // The rule depends on the layer, and the later lines override the earlier ones. A raster layer
  // needs a selection and must be unlocked; on a vector layer the presence of objects decides
  // alone; folders and text layers never offer a cut, whatever was worked out before.
  bool cut = s.HasSelection() && s.Unlocked();
  if (vector) cut = s.VectorWithObjects();
  if (kind == reru::CMangaLayer::kFolder || kind == reru::CMangaLayer::kText) cut = false;
  EnableItem(L"EditCutItem", cut);
  IMenuWindows& windows = MenuWindows();
  // Objects go only onto a vector layer that may be changed.
  const bool paste = reru::HasClipboardImage() || reru::IsClipboardXml() ||
                     (vector && windows.HasObjectRecord() && s.Unlocked());
  // An image or XML on the clipboard is enough on any layer; only the object record looks at the
  // layer.
  EnableItem(L"EditPasteItem", paste);
  // Pattern 0 is a real choice, only a negative index means that none is selected. Exactly one
  // layer must be selected, and it may be neither a vector, a folder nor a text layer.
  EnableItem(L"EditFillPatternItem", windows.SelectedPattern() >= 0 && s.Unlocked() &&
                                         s.OneLayerSelected() && !vector && kind != reru::CMangaLayer::kFolder &&
                                         kind != reru::CMangaLayer::kText);
  // A merge takes at least two layers.
  EnableItem(L"EditLayerMergeItem", s.document->GetLayers().Count() > 1);
  EnableItem(L"EditDraftDeleteItem", reru::CanDeleteDraftLayers(&s.child->Event()));
  EnableItem(L"EditCropItem", s.MaskTiles());
  EnableItem(L"EditFillItem", s.document->CanFill());
  EnableItem(L"EditClearItem", s.document->CanClear());
  for (const wchar_t* name : {L"EditResizeItem", L"EditResampleItem", L"EditRotateItem"}) EnableItem(name, true);
}

// --- Select ------------------------------------------------------------------------------------------

void TMainForm::SelectItemClick(TObject* Sender) {
  ShellHooks().childPanels->UpdateAfterEdit();
  auto* menu = static_cast<TMenuItem*>(Sender);
  RefreshMenuDefaults(menu);
  // Only the direct items of the menu are switched off, whatever their names, so a new item starts
  // grey until a line below enables it. The three exceptions concern the display of selections and
  // stay usable without a document.
  for (int i = 0; i < menu->Count(); ++i) {
    TMenuItem* item = menu->Items(i);
    if (item->Name != L"SelectAntsItem" && item->Name != L"SelectColorItem" && item->Name != L"SelectSettingItem") {
      item->SetEnabled(false);
    }
  }
  // The display mode shows on the actions, and so on their items.
  const int display = ShellHooks().system->GetSelectDisplay();
  // The "both" mode ticks the two items together, so each flag tests for its own mode and for that
  // one.
  const bool ants = display == reru::CMangaSystem::kSelectAnts || display == reru::CMangaSystem::kSelectBoth;
  const bool color = display == reru::CMangaSystem::kSelectColor || display == reru::CMangaSystem::kSelectBoth;
  if (TAction* action = FindAction(L"ActionSelectAnts")) action->SetChecked(ants);
  if (TAction* action = FindAction(L"ActionSelectColor")) action->SetChecked(color);
  CheckItem(L"SelectAntsItem", ants);
  CheckItem(L"SelectColorItem", color);
  TMenuItem* transform = FindMenuItem(L"SelectTransformItem");
  TMenuItem* mesh = FindMenuItem(L"SelectMeshItem");
  // The plain captions are put back at every opening. Without this an item renamed to the "apply"
  // text by the branch below would keep that text after the transform had ended.
  if (transform != nullptr) transform->SetCaption(MessageTextU(kMsgTransform));
  if (mesh != nullptr) mesh->SetCaption(MessageTextU(kMsgMeshTransform));
  const TDocumentState s = DocumentState(*this);
  if (s.document == nullptr) return;
  // While a transform is pending, the only item turned on again is the one that applies it; the
  // early return keeps the rest grey.
  if (s.floating) {
    IFloatingTransform& floating = *ShellHooks().floating;
    reru::CMangaView& view = s.child->View();
    TMenuItem* apply = nullptr;
    if (floating.IsFreeTransform(view) || floating.IsPerspective(view)) apply = transform;
    // Tested last, so a mesh wins over the other kinds. If none of the three fits, apply stays
    // null and no item is renamed or enabled.
    if (floating.IsMesh(view)) apply = mesh;
    if (apply != nullptr) {
      apply->SetCaption(MessageTextU(kMsgApplyTransform));
      // Goes by name through EnableItem rather than straight to the item, so that the test for a
      // handler still applies.
      EnableItem(apply->Name.c_str(), true);
    }
    return;
  }
  EnableItem(L"SelectAllItem", true);
  EnableItem(L"SelectForeItem", true);
  for (const wchar_t* name :
       {L"SelectClearItem", L"SelectInverseItem", L"SelectExpandItem", L"SelectContractItem", L"SelectGaussItem"}) {
    EnableItem(name, s.HasSelection());
  }
  // A border needs both a selection and a layer of one of the three pixel formats.
  EnableItem(L"SelectBorderItem", s.HasSelection() && IsRasterKind(s.Kind()));
  EnableItem(L"SelectTransformItem", s.document->CanTransformSelection());
  EnableItem(L"SelectMeshItem", s.document->CanTransformSelection());
  EnableItem(L"SelectConvertItem", s.document->CanMakeSelection());
  EnableItem(L"SelectConvertAddItem", s.document->CanMakeSelection());
  // MaskTiles() is false without a selection object, which makes the GetType() calls after it
  // valid. A selection that is already a rectangle or covers everything leaves the item off.
  EnableItem(L"SelectRectItem", s.MaskTiles() && s.select->GetType() != reru::CMangaSelect::kRect &&
                                    s.select->GetType() != reru::CMangaSelect::kAll);
}

// --- View --------------------------------------------------------------------------------------------

void TMainForm::ViewItemClick(TObject* Sender) {
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  constexpr const wchar_t* kDocumentItems[] = {
      L"ViewZoomInItem", L"ViewZoomOutItem", L"ViewFitWindowItem", L"ViewConstItem", L"ViewMirrorItem",
      L"ViewCheckerItem", L"ViewLeftItem", L"ViewRightItem", L"ViewOnionItem", L"ViewCMSSettingsItem"};
  // Switched off first and on again only if a document is found, so nothing is left enabled from a
  // document that has since been closed.
  for (const wchar_t* name : kDocumentItems) EnableItem(name, false);
  // These are kept apart from kDocumentItems because an open document alone is not enough for
  // them; each has a further condition below.
  for (const wchar_t* name : {L"ViewAllEndItem", L"ViewBGColorItem", L"ViewCMSItem", L"ViewCMSCMYKItem"}) {
    EnableItem(name, false);
  }
  CheckItem(L"ViewCheckerItem", false);
  const reru::CMangaSystem& system = *ShellHooks().system;
  // These ticks come from the system settings, so they are right with no document open as well.
  CheckItem(L"ViewOpenFitItem", system.FitZoom());
  CheckItem(L"ViewRulerItem", system.RulerShow());
  CheckItem(L"ViewGridItem", system.GetGrid().GridShow);
  CheckItem(L"ViewPixelGridItem", system.GetGrid().GridZoomEnabled);
  CheckItem(L"ViewBrushSizeItem", system.BrushsizeShow());
  CheckItem(L"ViewLayerPreviewItem", system.LayerPreview());
  TMDIChild* child = ActiveChild();
  reru::CMangaEngine* document = child != nullptr ? child->Document() : nullptr;
  if (document != nullptr) {
    for (const wchar_t* name : kDocumentItems) EnableItem(name, true);
    reru::CMangaEngineCMS& cms = *document->GetCMS();
    // Colour management can be switched on only with a monitor profile. The CMYK view depends on
    // it in turn: it needs colour management to be on and the CMYK transforms to be there.
    EnableItem(L"ViewCMSItem", cms.HasProfile(reru::CMangaEngineCMS::kMonitor));
    CheckItem(L"ViewCMSItem", cms.IsEnabled());
    EnableItem(L"ViewCMSCMYKItem", cms.IsEnabled() && cms.HasCmykTransforms());
    CheckItem(L"ViewCMSCMYKItem", cms.IsCmykView());
    const reru::CMangaViewInfo& info = *child->View().GetInfo();
    CheckItem(L"ViewMirrorItem", info.IsMirrored());
    // Offered only while the view is transformed.
    EnableItem(L"ViewAllEndItem", info.IsTransformed());
    CheckItem(L"ViewCheckerItem", document->IsTransBG());
    CheckItem(L"ViewOnionItem", document->GetAnimation()->IsEnabled());
    // The background colour is offered only while the background is not transparent, so this item
    // is off exactly when the checker item is ticked.
    EnableItem(L"ViewBGColorItem", !document->IsTransBG());
  }
  // Opening this menu does more than read state: once the frame is ready, this runs the active
  // window's after-command and resize steps and refreshes the navigator and the undo buttons.
  UpdateAfterCommand();
}

// --- Snap --------------------------------------------------------------------------------------------

void TMainForm::SnapItemClick(TObject* Sender) {
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  const reru::CMangaAlign& align = *ShellHooks().align;
  const int mode = align.GetSnapMode();
  const int shape = align.GetGridMode();
  constexpr const wchar_t* kBrushItems[] = {L"SnapBrushParaItem",   L"SnapBrushXyItem",     L"SnapBrushVanishItem",
                                            L"SnapBrushRadialItem", L"SnapBrushCircleItem", L"SnapBrushCurveItem",
                                            L"SnapBrush3DItem"};
  // Mode k belongs to entry k - 1: mode 3 ticks SnapBrushVanishItem, the entry at index 2. Mode 0
  // matches none and clears all seven ticks. The table must keep the order of the modes.
  for (int k = 1; k <= 7; ++k) CheckItem(kBrushItems[k - 1], mode == k);
  const reru::CMangaTool& tool = reru::GetMangaTool();
  // The selection pen paints with a brush, so it follows the brush snapping and is taken out of
  // the shape group even if its tool is a selection tool.
  const bool selectPen = ShellHooks().system->SelectPenMode();
  const bool brush = tool.IsBrushKind() || selectPen;
  const bool shapes = (tool.IsShapeKind() || tool.IsSelectKind()) && !selectPen;
  EnableItem(L"SnapBrushItem", brush);
  EnableItem(L"SnapShapeItem", shapes);
  CheckItem(L"SnapShapeGridItem", shape == 1);
  CheckItem(L"SnapShapeCmItem", shape == 2);
  CheckItem(L"SnapShapeMmItem", shape == 3);
  // "Off" refers to the group that the current tool uses. With a brush in hand, mode 0 ticks it
  // even if the shape grid is set to 2; with a tool of neither group it is not ticked.
  CheckItem(L"SnapOffItem", (brush && mode == 0) || (shapes && shape == 0));
  const TDocumentState s = DocumentState(*this);
  // Modes 2 and 7 do not count, nor does anything while the snap is being edited or no document is
  // open.
  const bool savable = !align.IsEditMode() && s.document != nullptr &&
                       (mode == 1 || mode == 3 || mode == 4 || mode == 5 || mode == 6);
  // The curve can be drawn only with three or more points and onto a raster layer; two points are
  // not enough.
  const bool drawable = savable && mode == reru::SnapCurve && align.curve.size() > 2 && IsRasterKind(s.Kind());
  EnableItem(L"SnapDrawItem", drawable);
  // This variant additionally needs an open curve.
  EnableItem(L"SnapDrawIriItem", drawable && align.curveClosed == 0);
  // The presets and the save item.
  RefreshSnapPresetItems();
}

// --- Color -------------------------------------------------------------------------------------------

void TMainForm::ColorItemClick(TObject* Sender) {
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  for (const wchar_t* name : {L"ColorForeBgItem", L"ColorTransItem", L"ColorToggleItem", L"ColorLockPaletteItem"}) {
    EnableItem(name, true);
  }
  // One flag feeds both ticks, so exactly one of the two items is marked.
  const bool transparent = ShellHooks().control->transparentColor != 0;
  CheckItem(L"ColorForeBgItem", !transparent);
  CheckItem(L"ColorTransItem", transparent);
  IMenuWindows& windows = MenuWindows();
  // A picker type other than 0 or 1 leaves both items without a tick.
  CheckItem(L"ColorBarItem", windows.ColorPickerType() == 0);
  CheckItem(L"ColorWheelItem", windows.ColorPickerType() == 1);
  CheckItem(L"ColorLockPaletteItem", windows.PaletteLocked());
}

// --- Tool --------------------------------------------------------------------------------------------

void TMainForm::ToolItemClick(TObject* Sender) {
  ShellHooks().childPanels->UpdateAfterEdit();
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  for (const wchar_t* name : {L"ToolBrushGroupItem", L"ToolShapeGroupItem", L"ToolSelectGroupItem"}) {
    EnableItem(name, true);
  }
  const reru::CMangaTool& tool = reru::GetMangaTool();
  // The loop index is both the tool bar button and the place in kToolItems, so the two orders have
  // to stay in step. Every item is written, which also clears the tick of the tool used before.
  for (int i = 0; i < reru::CMangaTool::kToolButtonCount; ++i) CheckItem(kToolItems[i], IsToolOfButton(tool, i));
}

// --- Window ------------------------------------------------------------------------------------------

void TMainForm::WindowItemClick(TObject* Sender) {
  RefreshMenuDefaults(static_cast<TMenuItem*>(Sender));
  // Done ahead of the FReady test, so the item is hidden even when the menu opens before the frame
  // is ready.
  if (TMenuItem* item = FindMenuItem(L"WindowNewViewItem")) item->SetVisible(false);
  if (!FReady) return;
  RefreshWindowList();
  if (TMenuItem* tab = FindMenuItem(L"WindowTabItem")) {
    // The caption names what choosing the item will do, not the present state: with the tool
    // windows shown it offers to hide them.
    tab->SetCaption(MessageTextU(FToolWindowsShown ? kMsgHideWindows : kMsgRestoreWindows));
  }
  EnableItem(L"WindowTabSettingItem", FToolWindowsShown);
  EnableItem(L"WindowInitItem", FToolWindowsShown);
  IMenuWindows& windows = MenuWindows();
  for (const TWindowItem& w : kWindowItems) {
    TForm* form = windows.ToolWindow(w.window);
    // A window still to come has nothing to show.
    EnableItem(w.item, form != nullptr);
    CheckItem(w.item, form != nullptr && form->Visible());
  }
  // This count matters only when no window is active; an active one replaces the value below.
  bool fix = MDIChildCount() == 1;
  if (TMDIChild* child = ActiveChild()) {
    // Offered when the window differs from the stored place and size in at least one of the four
    // values. With 10, 10, 800, 600 stored, a window at just these values leaves the item grey,
    // and moving it to left 20 enables it. A maximized or minimized window never does, as its
    // bounds are not those of the normal state.
    fix = child->WindowState() == wsNormal &&
          (child->Left() != FConfig.ChildLeft || child->Top() != FConfig.ChildTop ||
           child->Width() != FConfig.ChildWidth || child->Height() != FConfig.ChildHeight);
  }
  EnableItem(L"WindowCanvasFixItem", fix);
}
