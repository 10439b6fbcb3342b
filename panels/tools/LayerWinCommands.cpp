// The layer panel's commands: adding and removing layers, combining the selection into a folder,
// importing the layers of a document file or a picture, the halftone of a layer, the three flag
// toggles, duplicate, delete, mask and stencil, the layer colour exchange, and the menus with
// their enabling rules.

#include <memory>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/LayerCommands.h"
#include "edit/LayerMerge.h"
#include "edit/SelectCommands.h"
#include "foundation/MsgBox.h"
#include "foundation/SystemServices.h"
#include "foundation/TypedNumber.h"
#include "foundation/WaitCursor.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/Keys.h"
#include "forms/Dialogs.h"
#include "forms/MenuItems.h"
#include "view/MangaView.h"

namespace {

constexpr int kIconInformation = 1;
constexpr int kButtonsOkCancel = 1;
// Matches the Windows message box convention, where OK answers 1. RemoveLayers goes on for this
// value alone, so Cancel and closing the box both count as no.
constexpr int kAnswerOk = 1;
// Index handed to Text(), so it has to stay in step with the order of the panel's message table.
constexpr int kMsgDeleteLayer = 7;

// Language 0 selects the Japanese captions and every other value the English ones.
bool Japanese() { return reru::GetLanguage() == 0; }
// The choice is made at the call, so a caption built with it keeps the language that was set at
// that moment.
const wchar_t* T(const wchar_t* ja, const wchar_t* en) { return Japanese() ? ja : en; }

// Leaving out the click action suits an item that only opens a submenu, and a separator.
TMenuItem* Item(TFormLayer& form, TMenuItem* parent, const wchar_t* name, const wchar_t* caption,
                std::function<void()> click = nullptr) {
  return AddMenuItem(&form, parent, name, caption, std::move(click));
}

// A caption of "-" is the usual mark of a separator. The empty name lets many lines belong to one
// form without a clash of component names.
void Line(TFormLayer& form, TMenuItem* parent) { Item(form, parent, L"", L"-"); }

}  // namespace

// --- Menus ----------------------------------------------------------------------------------------

void TFormLayer::BuildMenus() {
  MainMenu = new TMainMenu(this);
  MainMenu->Name = L"MainMenu";
  TMenuItem* root = MainMenu->Items();
  LayerItem = Item(*this, root, L"LayerItem", T(L"レイヤー(&L)", L"&Layer"));
  // Runs as the menu opens, which is when the enabled states and ticks are worked out. They are
  // not kept up to date between openings.
  LayerItem->OnClick = [this](TObject* s) { LayerItemClick(s); };
  LayerAdd1Item = Item(*this, LayerItem, L"LayerAdd1Item", T(L"1bpp レイヤーを追加", L"Add 1bpp Layer"),
                       [this] { AddLayer(reru::kAdd1bpp); });
  LayerAdd8Item = Item(*this, LayerItem, L"LayerAdd8Item", T(L"8bpp レイヤーを追加", L"Add 8bpp Layer"),
                       [this] { AddLayer(reru::kAdd8bpp); });
  LayerAdd32Item = Item(*this, LayerItem, L"LayerAdd32Item", T(L"32bpp レイヤーを追加", L"Add 32bpp Layer"),
                        [this] { AddLayer(reru::kAdd32bpp); });
  LayerAdd64Item = Item(*this, LayerItem, L"LayerAdd64Item", T(L"64bpp レイヤーを追加", L"Add 64bpp Layer"),
                        [this] { AddLayer(reru::kAdd64bpp); });
  LayerAddVectorItem = Item(*this, LayerItem, L"LayerAddVectorItem", T(L"ベクターレイヤーを追加", L"Add Vector Layer"),
                            [this] { AddLayer(reru::kAddVector); });
  LayerAddFolderItem = Item(*this, LayerItem, L"LayerAddFolderItem", T(L"フォルダを追加", L"Add Folder"),
                            [this] { AddLayer(reru::kAddFolder); });
  Line(*this, LayerItem);
  LayerAddMaskItem = Item(*this, LayerItem, L"LayerAddMaskItem", T(L"マスクレイヤーを追加", L"Add Mask Layer"),
                          [this] { AddLayer(reru::kAddMask); });
  LayerAddStencilItem = Item(*this, LayerItem, L"LayerAddStencilItem", T(L"ステンシルレイヤーを追加", L"Add Stencil Layer"),
                             [this] { AddLayer(reru::kAddStencil); });
  Line(*this, LayerItem);
  LayerAddCustomItem = Item(*this, LayerItem, L"LayerAddCustomItem", T(L"カスタムレイヤーを追加", L"Add Custom Layer"));
  for (int i = 0; i < kPresets; ++i) {
    // Gives LayerAddCustom0Item up to LayerAddCustom7Item. The click action captures i by value,
    // so each item keeps its own preset number after the loop has ended.
    const std::wstring name = L"LayerAddCustom" + std::to_wstring(i) + L"Item";
    layerAddCustomItems[size_t(i)] =
        Item(*this, LayerAddCustomItem, name.c_str(), PresetCaption(i).c_str(), [this, i] { AddCustomLayer(i); });
  }
  Line(*this, LayerAddCustomItem);
  LayerAddCustomCurrentItem =
      Item(*this, LayerAddCustomItem, L"LayerAddCustomCurrentItem",
           T(L"現在のレイヤーの設定を保存...", L"Save Current Layer's Setting..."),
           [this] { LayerAddCustomCurrentItemClick(this); });
  LayerAddFileItem = Item(*this, LayerItem, L"LayerAddFileItem", T(L"ファイルから追加...", L"Add From File..."),
                          [this] { LayerAddFileItemClick(this); });
  Line(*this, LayerItem);
  LayerCopyItem = Item(*this, LayerItem, L"LayerCopyItem", T(L"レイヤーを複製", L"Duplicate Layer"),
                       [this] { LayerCopyItemClick(this); });
  LayerRasterItem = Item(*this, LayerItem, L"LayerRasterItem", T(L"ラスタライズ", L"Rasterize"),
                         [this] { LayerRasterItemClick(this); });
  LayerCombineFolderItem = Item(*this, LayerItem, L"LayerCombineFolderItem", T(L"フォルダにまとめる", L"Combine In Folder"),
                                [this] { CombineInFolder(); });
  Line(*this, LayerItem);
  LayerMaskItem = Item(*this, LayerItem, L"LayerMaskItem", T(L"マスク", L"Mask"), [this] { LayerMaskItemClick(this); });
  LayerMaskInverseItem = Item(*this, LayerItem, L"LayerMaskInverseItem", T(L"ステンシル", L"Stencil"),
                              [this] { LayerMaskInverseItemClick(this); });
  Line(*this, LayerItem);
  LayerPropertyItem = Item(*this, LayerItem, L"LayerPropertyItem", T(L"プロパティ...", L"Property..."),
                           [this] { LayerPropertyItemClick(this); });
  Line(*this, LayerItem);
  LayerDeleteItem = Item(*this, LayerItem, L"LayerDeleteItem", T(L"レイヤーを削除", L"Delete Layer"),
                         [this] { LayerDeleteItemClick(this); });

  // Both add to the same root after LayerItem, which makes the bar read Layer, Edit, Convert.
  BuildEditMenu(root);
  BuildConvertMenu(root);
  SetMenu(MainMenu);

  PopupMenu = new TPopupMenu(this);
  PopupMenu->Name = L"PopupMenu";
  TMenuItem* popup = PopupMenu->Items();
  PopupFore2Layer = Item(*this, popup, L"PopupFore2Layer", T(L"前景色をレイヤーカラーに", L"Fore Color to Layer Color"),
                         [this] { PopupFore2LayerClick(this); });
  PopupLayer2Fore = Item(*this, popup, L"PopupLayer2Fore", T(L"レイヤーカラーを前景色に", L"Layer Color to Fore Color"),
                         [this] { PopupLayer2ForeClick(this); });
  Line(*this, popup);
  PopupCombineFolder = Item(*this, popup, L"PopupCombineFolder", T(L"フォルダにまとめる", L"Combine In Folder"),
                            [this] { PopupCombineFolderClick(this); });
  Line(*this, popup);
  PopupSelectImport = Item(*this, popup, L"PopupSelectImport", T(L"選択範囲として読み込む", L"Load As Selection"),
                           [this] { PopupSelectImportClick(this); });
  PopupSelectImportAdd = Item(*this, popup, L"PopupSelectImportAdd", T(L"選択範囲に追加", L"Add To Selection"),
                              [this] { PopupSelectImportAddClick(this); });

  // The presets appear a second time here, with the same AddCustomLayer behind them, because a
  // menu item can have only one parent. LayerItemClick refreshes the captions in
  // layerAddCustomItems and leaves these alone.
  PopupMenuCustom = new TPopupMenu(this);
  PopupMenuCustom->Name = L"PopupMenuCustom";
  for (int i = 0; i < kPresets; ++i) {
    const std::wstring name = L"Custom" + std::to_wstring(i) + L"Item";
    customItems[size_t(i)] =
        Item(*this, PopupMenuCustom->Items(), name.c_str(), PresetCaption(i).c_str(), [this, i] { AddCustomLayer(i); });
  }
}

// Works in two passes: everything is switched off first, then each item is switched on by its own
// rule. A new item that depends on the document belongs in the gated list, or it keeps its last
// state when the handler returns early.
void TFormLayer::LayerItemClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  host.UpdateAfterEdit();
  TMenuItem* const gated[] = {LayerAdd1Item,  LayerAdd8Item,       LayerAdd32Item,    LayerAdd64Item,
                              LayerAddVectorItem, LayerAddFolderItem, LayerAddMaskItem, LayerAddStencilItem,
                              LayerAddCustomItem, LayerAddFileItem,   LayerCopyItem,     LayerDeleteItem,
                              LayerMaskItem,  LayerMaskInverseItem, LayerPropertyItem, LayerRasterItem,
                              LayerCombineFolderItem};
  for (TMenuItem* item : gated) item->SetEnabled(false);
  // Hidden at each opening, so the enabled state it gets with the other add items below does not
  // show.
  LayerAdd64Item->SetVisible(false);
  // Both ticks are cleared before the early return, otherwise the marks of the layer looked at
  // last time would stay on a disabled menu.
  LayerMaskItem->SetChecked(false);
  LayerMaskInverseItem->SetChecked(false);
  reru::CMangaEngine* document = Document();
  // Passing this test means there is a document, which is why the pointer is used without a check
  // from here on. The current layer can still be null and is tested where it is needed.
  if (!CanEditLayers()) return;
  const reru::CMangaLayer* current = document->GetCurrentLayer();
  const int index = document->GetLayers().ActiveIndex();
  const bool canAdd = document->CanAddLayer();
  for (TMenuItem* item : {LayerAdd1Item, LayerAdd8Item, LayerAdd32Item, LayerAdd64Item, LayerAddVectorItem,
                          LayerAddFolderItem, LayerAddMaskItem, LayerAddStencilItem, LayerAddFileItem,
                          LayerAddCustomItem, LayerCombineFolderItem}) {
    item->SetEnabled(canAdd);
  }
  LayerCopyItem->SetEnabled(document->CanDuplicate());
  // Captions are read again because a preset may have been saved since the menu was built. An
  // empty slot stays visible but disabled, and the submenu itself follows canAdd.
  for (int i = 0; i < kPresets; ++i) {
    layerAddCustomItems[size_t(i)]->SetCaption(PresetCaption(i));
    layerAddCustomItems[size_t(i)]->SetEnabled(!customPresets[size_t(i)].IsEmpty());
  }
  // In this menu a lock blocks delete and property; duplicate, rasterize and the mask items follow
  // the document's own rules.
  const bool locked = current != nullptr && current->Locked();
  LayerDeleteItem->SetEnabled(document->CanDelete() && !locked);
  LayerPropertyItem->SetEnabled(current != nullptr && !locked);
  LayerRasterItem->SetEnabled(document->CanRasterize());
  // Index 0 is the bottom layer, which has nothing beneath it to mask, so the document is told
  // whether the active layer lies above it.
  const bool mask = document->CanSetMask(index != 0);
  LayerMaskItem->SetEnabled(mask);
  LayerMaskInverseItem->SetEnabled(mask);
  if (mask && current != nullptr && current->IsMasking()) {
    // At most one of the two is ticked: type 0 ticks Mask and type 1 ticks Stencil. A layer that
    // is not masking ticks neither.
    LayerMaskItem->SetChecked(current->GetMaskingType() == 0);
    LayerMaskInverseItem->SetChecked(current->GetMaskingType() == 1);
  }
}

void TFormLayer::EtcDetailViewItemClick(TObject*) {
  if (listView == nullptr) return;
  listView->SetDetailView(!listView->IsDetailView());
  RedrawList();
}

// --- Adding and removing ------------------------------------------------------------------------------

bool TFormLayer::PendingEditResolved() {
  IToolWindowHost& host = ToolWindowHost();
  // Without a document nothing can be pending, so the answer is true and the commit is not
  // attempted. True therefore does not promise a document, and callers test for one themselves.
  if (host.Document() == nullptr || host.CommitPendingEdit()) return true;
  UpdateControls();
  RedrawList();
  return false;
}

// Unlike PendingEditResolved this only looks and changes nothing, so the menu can ask it freely
// while opening.
bool TFormLayer::CanEditLayers() const {
  IToolWindowHost& host = ToolWindowHost();
  return host.Document() != nullptr && host.Event() != nullptr && !host.FloatingActive();
}

void TFormLayer::RefreshAfterStructureChange() {
  IToolWindowHost& host = ToolWindowHost();
  // The constant is 0x800, 0x200, 0x80 and 0x20 together. Commands that change the number or order
  // of layers come through here; those that change a property of one layer send narrower bits.
  host.UpdateForms(kStructureChanged);
  host.RefreshUndoButtons();
}

void TFormLayer::AddLayer(int code) {
  IToolWindowHost& host = ToolWindowHost();
  host.UpdateAfterEdit();
  // The order matters: a pending transform gets its chance to be finished before CanEditLayers
  // would refuse because of it.
  if (!PendingEditResolved() || !CanEditLayers()) return;
  // The namespace has to be written out. Inside this method a plain AddLayer would find the member
  // itself and recurse.
  reru::AddLayer(host.Event(), code);
  RefreshAfterStructureChange();
}

void TFormLayer::RemoveLayers(bool confirm) {
  IToolWindowHost& host = ToolWindowHost();
  host.UpdateAfterEdit();
  if (!PendingEditResolved() || !CanEditLayers()) return;
  reru::CMangaEngine* document = Document();
  if (!document->CanDelete()) return;
  if (confirm) {
    std::wstring text = Text(kMsgDeleteLayer);
    // The name is added only when a single layer goes. With three selected the question stands
    // alone, since one name would mislead about what is deleted.
    if (document->GetLayers().SelectedCount() == 1) text += L"\n\n" + document->GetCurrentLayer()->GetName();
    if (reru::MsgBox(Widget(), text, kIconInformation, kButtonsOkCancel) != kAnswerOk) return;
  }
  reru::DeleteLayerCommand(host.Event());
  RefreshAfterStructureChange();
}

// The button asks before deleting, while the menu item goes through DeleteLayer and does not.
void TFormLayer::SpeedButtonRemoveClick(TObject*) { RemoveLayers(true); }

void TFormLayer::DeleteLayer() { RemoveLayers(false); }

void TFormLayer::LayerDeleteItemClick(TObject*) { DeleteLayer(); }

void TFormLayer::CombineInFolder() {
  IToolWindowHost& host = ToolWindowHost();
  // The document and the event are tested first, so a command that cannot run does not finish the
  // user's pending edit on the way.
  if (Document() == nullptr || host.Event() == nullptr || !PendingEditResolved()) return;
  reru::CombineInFolder(host.Event());
  RefreshAfterStructureChange();
}

void TFormLayer::PopupCombineFolderClick(TObject*) { CombineInFolder(); }

void TFormLayer::DuplicateLayer() {
  IToolWindowHost& host = ToolWindowHost();
  if (Document() == nullptr || host.Event() == nullptr || !PendingEditResolved()) return;
  reru::DuplicateLayerCommand(host.Event());
  RefreshAfterStructureChange();
}

// --- Files --------------------------------------------------------------------------------------------

void TFormLayer::AddLayersFromFile(const std::wstring& path) {
  // A document's layers or a picture join the active document through the one import the
  // document windows' drops use too, with its messages, its wait for a running command and its
  // redraw of the page.
  if (Document() == nullptr) return;
  ToolWindowHost().ImportFileAsLayers(path);
}

void TFormLayer::DropFiles(const std::vector<std::wstring>& files) {
  IToolWindowHost& host = ToolWindowHost();
  // The pending edit is settled once for the whole drop, so the user is not asked again for each
  // file, and a refusal drops none of them. The host is called directly because no control of the
  // panel has changed and needs setting back.
  if (Document() == nullptr || !host.CommitPendingEdit()) return;
  for (const std::wstring& file : files) AddLayersFromFile(file);
}

void TFormLayer::LayerAddFileItemClick(TObject*) {
  if (Document() == nullptr) return;
  // The form is the dialog's owner, but the smart pointer destroys it when this handler ends, so
  // dialogs do not pile up until the form closes.
  auto dialog = std::make_unique<TOpenDialog>(this);
  dialog->Filter = L"tovrin+ (*.tvp)|*.tvp";
  dialog->Options = ofFileMustExist;
  if (dialog->Execute()) AddLayersFromFile(dialog->FileName);
}

// --- Halftone ----------------------------------------------------------------------------------------

void TFormLayer::EditHalftone(int layerIndex) {
  // The dialog previews on the layer itself while it is open. The old type, line count and
  // properties are therefore read beforehand, and every way out either applies the new values or
  // puts the old ones back.
  IToolWindowHost& host = ToolWindowHost();
  if (host.Document() == nullptr || !PendingEditResolved()) return;
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetLayer(layerIndex) : nullptr;
  if (layer == nullptr) return;
  const int oldType = layer->GetHalftoneType();
  const int oldLines = layer->GetHalftoneLine();
  THalftoneChoice choice;
  choice.layer = layerIndex;
  choice.halftone = oldType != 0;
  choice.lines = std::to_wstring(oldLines);
  // Halftone types 1, 2 and 3 are list items 0, 1 and 2. Type 0 means no halftone; it leaves the
  // box unticked and preselects the first item.
  choice.typeItem = oldType == 3 ? 2 : oldType == 2 ? 1 : 0;
  // A copy taken before the dialog opens. Taken afterwards it would hold the previewed values, and
  // undo would lead back to the wrong state.
  const reru::TMangaLayerProp backup = layer->GetProp();
  bool changed = false;
  if (host.AskHalftone(choice)) {
    {
      reru::CWaitCursorScope wait;
      // The record belongs to the layer the dialog edited, which need not be the current one.
      if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayerProp(layerIndex, backup, "Layer Property (Halftone)");
      // The reverse of the mapping above: item 2 becomes type 3, and an unticked box becomes 0
      // whatever item is chosen. The clamp keeps a list without a selection, -1, from turning into
      // type 0.
      const int type = choice.halftone ? std::clamp(choice.typeItem, 0, 2) + 1 : 0;
      int lines = 0;
      // Text that is not a whole number, or values equal to the old ones, leave changed false, so
      // the restoring branch below runs even after OK.
      if (reru::ReadTypedWhole(choice.lines, lines) && (type != oldType || lines != oldLines)) {
        layer->SetHalftone(type, lines, true);
        layer->UpdateHalftone();
        changed = true;
      }
      UpdateControls();
      RedrawList();
      host.UpdateForms(0x2A0);
      host.RefreshUndoButtons();
      document->SetModified();
    }
  }
  if (!changed) {
    // Back to what the layer had, undoing the dialog's live preview.
    reru::CWaitCursorScope wait;
    // Has to be asked before the old values are written back, because afterwards the comparison
    // would always find them equal. It spares a costly render and redraw when the dialog previewed
    // nothing.
    const bool previewed = layer->GetHalftoneType() != oldType || layer->GetHalftoneLine() != oldLines;
    layer->SetHalftone(oldType, oldLines, false);
    if (previewed) {
      // The preview rendered its own screen into the layer's 1-bit plane, and the page shows it.
      layer->UpdateHalftone();
      host.ClearAndRedraw();
    }
    host.UpdateForms(0x80);
  }
}

// --- Flags, duplicate, mask -------------------------------------------------------------------------

void TFormLayer::ToggleProtectAlpha() {
  IToolWindowHost& host = ToolWindowHost();
  if (Document() == nullptr || host.Event() == nullptr || !PendingEditResolved()) return;
  // Protection and lock only alter how the layer may be edited, so redrawing this panel is enough.
  // Clipping changes the picture and sends refresh bits to the other windows instead.
  reru::ToggleProtectAlpha(host.Event());
  UpdateControls();
  RedrawList();
  host.RefreshUndoButtons();
}

void TFormLayer::ToggleClipping() {
  IToolWindowHost& host = ToolWindowHost();
  if (Document() == nullptr || host.Event() == nullptr || !PendingEditResolved()) return;
  reru::ToggleClipping(host.Event());
  host.UpdateForms(0x121);
  host.RefreshUndoButtons();
}

void TFormLayer::ToggleLocked() {
  IToolWindowHost& host = ToolWindowHost();
  if (Document() == nullptr || host.Event() == nullptr || !PendingEditResolved()) return;
  reru::ToggleLocked(host.Event());
  UpdateControls();
  RedrawList();
  host.RefreshUndoButtons();
}

namespace {

// Mask then stencil then plain, or stencil then mask then plain, as the two commands cycle.
void ToggleMaskOf(TFormLayer& form, int wanted) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* current = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (current == nullptr) return;
  // The test that follows applies only to switching masking on. A layer that is already masking
  // can always be switched back, even if it has since become the bottom one.
  const int index = document->GetLayers().ActiveIndex();
  // A clipping layer or the bottom layer has nothing to mask.
  if (!current->IsMasking() && !document->CanSetMask(index != 0)) return;
  // Recorded before the first change, since GetProp has to deliver the state that undo returns to.
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayerProp(index, current->GetProp(), "Mask");
  // With wanted 1, a plain layer becomes a stencil, a mask (type 0) becomes a stencil, and a
  // stencil becomes plain. Calling twice with the same value on a plain layer thus ends where it
  // began.
  if (!current->IsMasking()) {
    current->SetMasking(true);
    current->SetMaskingType(wanted);
  } else if (current->GetMaskingType() != wanted) {
    current->SetMaskingType(wanted);
  } else {
    current->SetMasking(false);
  }
  form.UpdateControls();
  // The view's cached picture was composed with the old masking state and would otherwise be shown
  // again.
  if (reru::CMangaView* view = host.View()) view->ClearCache();
  document->SetModified();
  host.UpdateForms(0x120);
  host.RefreshUndoButtons();
}

}  // namespace

void TFormLayer::ToggleMask() {
  // The 0 here and the 1 in ToggleMaskInverse are the masking types that LayerItemClick ticks. The
  // helper fetches the document itself, after the pending edit is settled.
  if (Document() != nullptr && PendingEditResolved()) ToggleMaskOf(*this, 0);
}

void TFormLayer::ToggleMaskInverse() {
  if (Document() != nullptr && PendingEditResolved()) ToggleMaskOf(*this, 1);
}

void TFormLayer::OpenLayerProperty() {
  if (reru::CMangaEngine* document = Document()) EditLayerProperty(document->GetLayers().ActiveIndex());
}

void TFormLayer::EditLayerProperty(int layerIndex) {
  // A negative index means there is no layer to edit, which also covers OpenLayerProperty passing
  // on an active index of -1.
  if (Document() == nullptr || layerIndex < 0) return;
  // Holding Ctrl or Alt suppresses the dialog. This comes before the commit, so such a call leaves
  // a pending edit as it is.
  if (plat::KeyDown(plat::kVkControl) || plat::KeyDown(plat::kVkMenu)) return;
  if (!PendingEditResolved()) return;
  // The hover preview is taken off the canvas before the dialog opens, so the user judges the
  // layer against the real page.
  EndLayerPreview();
  ToolWindowHost().EditLayerProperty(layerIndex);
}

void TFormLayer::EditTextLayer(int layerIndex) {
  if (Document() == nullptr || layerIndex < 0) return;
  ToolWindowHost().EditTextLayer(layerIndex);
}

void TFormLayer::LayerPropertyItemClick(TObject*) { OpenLayerProperty(); }

// --- Layer colour and selection from a layer ----------------------------------------------------------

void TFormLayer::ApplyForeColor(int layerIndex) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetLayer(layerIndex) : nullptr;
  if (layer == nullptr) return;
  // Forces the alpha byte to full, so a foreground colour of 0x00336699 is stored as 0xFF336699.
  layer->SetColor(host.Control().GetForeColor() | 0xFF000000u);
  if (reru::CMangaView* view = host.View()) view->ClearCache();
  host.UpdateForms(0x221);
  host.RefreshUndoButtons();
}

namespace {

void ForeColorTo(TFormLayer& form, int layerIndex) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  const reru::CMangaLayer* layer = document != nullptr ? document->GetLayer(layerIndex) : nullptr;
  if (layer == nullptr) return;
  // Has to come before ApplyForeColor, which overwrites the colour this record keeps.
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayerProp(layerIndex, layer->GetProp(), "LayerColor");
  form.ApplyForeColor(layerIndex);
}

// Only reads the layer and sets the drawing colour. The document does not change, so there is no
// undo record, and the callers need not settle a pending edit.
void LayerColorFrom(int layerIndex) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  const reru::CMangaLayer* layer = document != nullptr ? document->GetLayer(layerIndex) : nullptr;
  if (layer == nullptr) return;
  host.Control().SetForeColor(layer->GetColor());
  // The colour window shows the new foreground colour.
  host.UpdateForms(0x1008);
}

}  // namespace

void TFormLayer::ForeColorToLayerColor() {
  if (Document() == nullptr || !PendingEditResolved()) return;
  // The document is fetched again instead of being kept from before the commit, which may have run
  // a dialog in between.
  if (reru::CMangaEngine* document = Document()) ForeColorTo(*this, document->GetLayers().ActiveIndex());
}

void TFormLayer::LayerColorToForeColor() {
  if (reru::CMangaEngine* document = Document()) LayerColorFrom(document->GetLayers().ActiveIndex());
}

int TFormLayer::LayerUnderPointer() const {
  reru::CMangaView* view = View();
  if (view == nullptr || listView == nullptr) return -1;
  // Rows and layers are numbered separately: the list gives the row position first, and
  // LayerIndexAt turns it into the index the document uses. -1 means no row and is passed on, so
  // callers test for a negative value.
  const int position = listView->PositionUnderPointer(view);
  return position == -1 ? -1 : listView->LayerIndexAt(view, position);
}

void TFormLayer::PopupFore2LayerClick(TObject*) {
  const int index = LayerUnderPointer();
  // The row is read before the pending edit is settled, because that step may ask a question and
  // the pointer can move while the user answers.
  if (index >= 0 && PendingEditResolved()) ForeColorTo(*this, index);
}

void TFormLayer::PopupLayer2ForeClick(TObject*) {
  const int index = LayerUnderPointer();
  if (index >= 0) LayerColorFrom(index);
}

void TFormLayer::ImportLayerAsSelection(int mode) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr || host.Event() == nullptr) return;
  {
    // The inner block ends the wait cursor once the pixels have been read, before the windows are
    // refreshed.
    reru::CWaitCursorScope wait;
    // The source is the active layer. Only mode 1 adds to the existing selection; any other value
    // replaces it.
    reru::SelectPixels(host.Event(), document->GetLayers().ActiveIndex(), 0, mode == 1);
  }
  host.UpdateForms(0x100);
  host.RefreshUndoButtons();
}

void TFormLayer::PopupSelectImportClick(TObject*) { ImportLayerAsSelection(0); }

void TFormLayer::PopupSelectImportAddClick(TObject*) { ImportLayerAsSelection(1); }

void TFormLayer::PreparePopup() {
  reru::CMangaEngine* document = Document();
  const int index = LayerUnderPointer();
  const reru::CMangaLayer* layer = document != nullptr && index >= 0 ? document->GetLayer(index) : nullptr;
  // Colour exchange is offered for 1bpp and 8bpp layers only. Outside the rows the layer is null,
  // and both colour items are disabled.
  const bool colour = layer != nullptr && (layer->Is1bpp() || layer->Is8bpp());
  PopupFore2Layer->SetEnabled(colour);
  PopupLayer2Fore->SetEnabled(colour);
  // Combining needs a folder, which is itself a layer, so it follows the same limit as adding one.
  // This and the selection items depend on the document and not on the row under the pointer.
  PopupCombineFolder->SetEnabled(document != nullptr && document->CanAddLayer());
  const bool selection = document != nullptr && document->CanMakeSelection();
  PopupSelectImport->SetEnabled(selection);
  PopupSelectImportAdd->SetEnabled(selection);
}
