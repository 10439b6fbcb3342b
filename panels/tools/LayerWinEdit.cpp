// The layer panel's Edit menu: merging, scaling, flipping and turning, aligning and offsetting,
// growing and shrinking the drawn area, homogenising, the layer colour exchange and the detail
// view, with the rule that enables its items; and rasterising a vector layer or a folder.

#include <cstdint>
#include <functional>
#include <string>

#include "document/ImageSizeClamp.h"
#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/LayerExtend.h"
#include "edit/LayerMerge.h"
#include "edit/LayerMirror.h"
#include "edit/LayerMove.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "input/MangaEvent.h"
#include "panels/tools/CanvasResoWin.h"
#include "panels/tools/HomoWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/OffsetWin.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/MenuItems.h"
#include "view/MangaView.h"

namespace {

constexpr int kIconInformation = 1;
constexpr int kButtonsOkCancel = 1;
constexpr int kAnswerOk = 1;
// Numbers for GetMessageText: the size question of the stretch, and the two captions of the dialog
// shared by growing and shrinking.
constexpr int kMsgProceedToExpand = 39;
constexpr int kMsgExpandImageArea = 37;
constexpr int kMsgContractImageArea = 38;

bool Japanese() { return reru::GetLanguage() == 0; }
const wchar_t* T(const wchar_t* ja, const wchar_t* en) { return Japanese() ? ja : en; }

TMenuItem* Item(TFormLayer& form, TMenuItem* parent, const wchar_t* name, const wchar_t* caption,
                std::function<void()> click = nullptr) {
  return AddMenuItem(&form, parent, name, caption, std::move(click));
}

// A caption of a single dash makes a separator. It needs no name or handler, as nothing refers to
// it later.
void Line(TFormLayer& form, TMenuItem* parent) { Item(form, parent, L"", L"-"); }

// The document's active selection holds something.
bool HasSelection(const reru::CMangaEngine& document) {
  // A missing active selection counts the same as an empty one, so callers need no null test of
  // their own.
  const reru::CMangaSelect* selection = document.GetSelects().ActiveItem();
  return selection != nullptr && selection->GetImage().HasContent();
}

}  // namespace

void TFormLayer::BuildEditMenu(TMenuItem* root) {
  EditItem = Item(*this, root, L"EditItem", T(L"編集(&E)", L"&Edit"));
  // The head item's handler refreshes the enabled state of the whole menu, including the items
  // inside the Rotate and Move submenus.
  EditItem->OnClick = [this](TObject* s) { EditItemClick(s); };
  EditMergeItem = Item(*this, EditItem, L"EditMergeItem", T(L"下のレイヤーと結合", L"Merge Down"),
                       [this] { EditMergeItemClick(this); });
  EditMergeFolderItem = Item(*this, EditItem, L"EditMergeFolderItem", T(L"フォルダを結合", L"Merge Folder"),
                             [this] { EditMergeFolderItemClick(this); });
  Line(*this, EditItem);
  EditStretchItem = Item(*this, EditItem, L"EditStretchItem", T(L"拡大縮小...", L"Stretch..."),
                         [this] { EditStretchItemClick(this); });
  // Rotate and Move are submenu heads without a handler. Disabling one closes off its children,
  // whatever their own state is.
  EditRotateItem = Item(*this, EditItem, L"EditRotateItem", T(L"回転", L"Rotate"));
  EditRotateMirrorItem = Item(*this, EditRotateItem, L"EditRotateMirrorItem", T(L"左右反転", L"Flip Horizontal"),
                              [this] { EditRotateMirrorItemClick(this); });
  EditRotateUpsideItem = Item(*this, EditRotateItem, L"EditRotateUpsideItem", T(L"上下反転", L"Flip Vertical"),
                              [this] { EditRotateUpsideItemClick(this); });
  Line(*this, EditRotateItem);
  EditRotateRightItem = Item(*this, EditRotateItem, L"EditRotateRightItem", T(L"右に90度回転", L"Rotate Right"),
                             [this] { EditRotateRightItemClick(this); });
  EditRotateLeftItem = Item(*this, EditRotateItem, L"EditRotateLeftItem", T(L"左に90度回転", L"Rotate Left"),
                            [this] { EditRotateLeftItemClick(this); });
  EditRotate180Item = Item(*this, EditRotateItem, L"EditRotate180Item", T(L"180度回転", L"Rotate 180 deg"),
                           [this] { EditRotate180ItemClick(this); });
  EditRotateRadItem = Item(*this, EditRotateItem, L"EditRotateRadItem", T(L"角度を指定して回転...", L"Rotate..."),
                           [this] { EditRotateRadItemClick(this); });
  EditMoveItem = Item(*this, EditItem, L"EditMoveItem", T(L"移動", L"Move"));
  EditMoveOffsetItem = Item(*this, EditMoveItem, L"EditMoveOffsetItem", T(L"オフセットを指定...", L"Specify Offset..."),
                            [this] { EditMoveOffsetItemClick(this); });
  Line(*this, EditMoveItem);
  // The three tables run in parallel, row by row from top left to bottom right. An index is
  // therefore row * 3 + column: 5 is row 1, column 2, the right centre. AlignLayer takes the same
  // index, so an entry moved in one table must move in all of them and in the code that uses the
  // position.
  static constexpr const wchar_t* kAlignNames[9] = {
      L"EditMoveTopLeftItem",    L"EditMoveTopCenterItem",    L"EditMoveTopRightItem",
      L"EditMoveLeftCenterItem", L"EditMoveCenterItem",       L"EditMoveRightCenterItem",
      L"EditMoveBottomLeftItem", L"EditMoveBottomCenterItem", L"EditMoveBottomRightItem"};
  static constexpr const wchar_t* kAlignJa[9] = {L"左上に揃える", L"上中央に揃える", L"右上に揃える",
                                                 L"左中央に揃える", L"中央に揃える", L"右中央に揃える",
                                                 L"左下に揃える", L"下中央に揃える", L"右下に揃える"};
  static constexpr const wchar_t* kAlignEn[9] = {
      L"Align Top Left",    L"Align Top Center",    L"Align Top Right",
      L"Align Left Center", L"Align Center",        L"Align Right Center",
      L"Align Bottom Left", L"Align Bottom Center", L"Aling Bottom Right"};
  for (int i = 0; i < 9; ++i) {
    // i is captured by value, because the loop variable is gone by the time an item is clicked.
    editMoveAlignItems[std::size_t(i)] =
        Item(*this, EditMoveItem, kAlignNames[i], T(kAlignJa[i], kAlignEn[i]), [this, i] { AlignLayer(i); });
  }
  // The named members point at the same items as the array; no second set is created. The order
  // must follow kAlignNames.
  EditMoveTopLeftItem = editMoveAlignItems[0];
  EditMoveTopCenterItem = editMoveAlignItems[1];
  EditMoveTopRightItem = editMoveAlignItems[2];
  EditMoveLeftCenterItem = editMoveAlignItems[3];
  EditMoveCenterItem = editMoveAlignItems[4];
  EditMoveRightCenterItem = editMoveAlignItems[5];
  EditMoveBottomLeftItem = editMoveAlignItems[6];
  EditMoveBottomCenterItem = editMoveAlignItems[7];
  EditMoveBottomRightItem = editMoveAlignItems[8];
  Line(*this, EditItem);
  EditExpandItem = Item(*this, EditItem, L"EditExpandItem", T(L"画像領域を拡張...", L"Expand..."),
                        [this] { EditExpandItemClick(this); });
  EditContractItem = Item(*this, EditItem, L"EditContractItem", T(L"画像領域を縮小...", L"Contract..."),
                          [this] { EditContractItemClick(this); });
  EditHomogenItem = Item(*this, EditItem, L"EditHomogenItem", T(L"均一化...", L"Homogenization..."),
                         [this] { EditHomogenItemClick(this); });
  EditFillHoleItem = Item(*this, EditItem, L"EditFillHoleItem", T(L"穴埋め", L"Fill Holes"),
                          [this] { EditFillHoleItemClick(this); });
  EditFillHoleItem->SetVisible(false);
  Line(*this, EditItem);
  EditFore2LayerItem = Item(*this, EditItem, L"EditFore2LayerItem",
                            T(L"前景色をレイヤーカラーに", L"Fore Color to Layer Color"),
                            [this] { EditFore2LayerItemClick(this); });
  EditLayer2ForeItem = Item(*this, EditItem, L"EditLayer2ForeItem",
                            T(L"レイヤーカラーを前景色に", L"Layer Color to Fore Color"),
                            [this] { EditLayer2ForeItemClick(this); });
  Line(*this, EditItem);
  EtcDetailViewItem = Item(*this, EditItem, L"EtcDetailViewItem", T(L"詳細表示", L"Detail View"),
                           [this] { EtcDetailViewItemClick(this); });
}

// --- The enabling rule ------------------------------------------------------------------------------

void TFormLayer::EditItemClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  // Comes before the tests, so that they see the document after the edit has been taken in.
  host.UpdateAfterEdit();
  TMenuItem* const gated[] = {EditMergeItem,        EditMergeFolderItem,  EditRotateItem,      EditMoveItem,
                              EditStretchItem,      EditExpandItem,       EditContractItem,    EditHomogenItem,
                              EditFillHoleItem,     EditFore2LayerItem,   EditLayer2ForeItem,  EditRotateMirrorItem,
                              EditRotateUpsideItem, EditRotateRightItem,  EditRotateLeftItem,  EditRotate180Item,
                              EditRotateRadItem,    EditMoveOffsetItem};
  // Every gated item is switched off first, so an early return leaves only the detail view usable.
  // A new item that depends on the layer has to be added to this list, or it would keep its state
  // from the last opening.
  for (TMenuItem* item : gated) item->SetEnabled(false);
  for (TMenuItem* item : editMoveAlignItems) item->SetEnabled(false);
  EtcDetailViewItem->SetEnabled(true);
  // The detail view belongs to the panel and not to a layer, so it stays enabled without a
  // document. The null test covers a list that does not exist yet.
  EtcDetailViewItem->SetChecked(listView != nullptr && listView->IsDetailView());
  EditFillHoleItem->SetVisible(false);

  reru::CMangaEngine* document = Document();
  if (!CanEditLayers()) return;
  const reru::CMangaLayer* current = document->GetCurrentLayer();
  // A locked current layer disables everything that would change it, moving included.
  if (current == nullptr || current->Locked()) return;
  const bool selectionEmpty = !HasSelection(*document);
  // These items work on one layer. With three layers selected they stay off, and as the Rotate
  // head is among them the flips and turns cannot be reached either, while Move is still enabled
  // below.
  if (document->GetLayers().SelectedCount() <= 1) {
    EditMergeItem->SetEnabled(document->CanMergeDown());
    EditMergeFolderItem->SetEnabled(document->CanMergeFolder());
    // Scaling is withheld while a selection holds something, and for folders.
    EditStretchItem->SetEnabled(selectionEmpty && !current->IsFolder());
    EditRotateItem->SetEnabled(true);
    EditFillHoleItem->SetEnabled(true);
    // Growing, shrinking and the two colour exchanges need a 1-bit or 8-bit layer. Homogenising is
    // narrower and takes 8-bit alone.
    const bool lowDepth = current->Is1bpp() || current->Is8bpp();
    for (TMenuItem* item : {EditExpandItem, EditContractItem, EditFore2LayerItem, EditLayer2ForeItem})
      item->SetEnabled(lowDepth);
    EditHomogenItem->SetEnabled(current->Is8bpp());
  }
  EditMoveItem->SetEnabled(true);
  EditMoveOffsetItem->SetEnabled(true);
  // Flips and alignment ask the edit code whether it can do them, so their rule is kept there and
  // not repeated in the menu.
  const bool mirror = reru::CanMirrorLayer(host.Event());
  EditRotateMirrorItem->SetEnabled(mirror);
  EditRotateUpsideItem->SetEnabled(mirror);
  // Turns need a raster layer and no selection content, a stricter local rule than the one for
  // flips.
  const bool turn = selectionEmpty && current->IsRaster();
  for (TMenuItem* item : {EditRotateRadItem, EditRotateRightItem, EditRotateLeftItem, EditRotate180Item})
    item->SetEnabled(turn);
  const bool align = reru::CanAlignLayer(host.Event());
  for (TMenuItem* item : editMoveAlignItems) item->SetEnabled(align);
}

// --- Merging ----------------------------------------------------------------------------------------

void TFormLayer::MergeDown() {
  IToolWindowHost& host = ToolWindowHost();
  // A pending edit must be settled before the layer list changes. PendingEditResolved() is called
  // first, so CanEditLayers() judges the state it leaves behind.
  if (!PendingEditResolved() || !CanEditLayers()) return;
  // The reru:: prefix is needed: inside this method a bare MergeDown would find the member of the
  // same name. MergeFolder and AlignLayer have the same need.
  reru::MergeDown(host.Event());
  RefreshAfterStructureChange();
}

void TFormLayer::MergeFolder() {
  IToolWindowHost& host = ToolWindowHost();
  if (!PendingEditResolved() || !CanEditLayers()) return;
  reru::MergeFolder(host.Event());
  RefreshAfterStructureChange();
}

void TFormLayer::EditMergeItemClick(TObject*) { MergeDown(); }
void TFormLayer::EditMergeFolderItemClick(TObject*) { MergeFolder(); }
void TFormLayer::EditFore2LayerItemClick(TObject*) { ForeColorToLayerColor(); }
void TFormLayer::EditLayer2ForeItemClick(TObject*) { LayerColorToForeColor(); }
void TFormLayer::LayerCopyItemClick(TObject*) { DuplicateLayer(); }
void TFormLayer::LayerRasterItemClick(TObject*) { RasterizeLayer(); }
void TFormLayer::LayerMaskItemClick(TObject*) { ToggleMask(); }
void TFormLayer::LayerMaskInverseItemClick(TObject*) { ToggleMaskInverse(); }

// --- Scale ------------------------------------------------------------------------------------------

void TFormLayer::EditStretchItemClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  if (!CanEditLayers() || FormCanvasReso == nullptr) return;
  reru::CMangaEngine* document = Document();
  reru::CMangaLayer* layer = document->GetCurrentLayer();
  if (layer == nullptr) return;
  // The index and the old size are taken before the dialog. The undo step uses the first, and the
  // second is the base for both the size comparison and the scale factors.
  const int index = document->GetLayers().ActiveIndex();
  const int oldWidth = layer->Width();
  const int oldHeight = layer->Height();
  FormCanvasReso->PrepareLayer(*document);
  if (FormCanvasReso->ShowModal() != mrOk) return;
  int width = FormCanvasReso->ResultWidth();
  int height = FormCanvasReso->ResultHeight();
  // Clamping comes before the comparison and the question, so the size shown to the user is the
  // one that will be applied.
  reru::ClampImageSize(width, height);
  // Only a growing area asks. From 1000 x 800, a size of 1200 x 700 gives 840000 against 800000
  // and asks, while 1200 x 600 gives 720000 and does not. The products are 64-bit because 50000 x
  // 50000 would already overflow a 32-bit int.
  if (std::int64_t(width) * height > std::int64_t(oldWidth) * oldHeight) {
    const std::wstring text = reru::GetMessageText(kMsgProceedToExpand) + L"\n\n" + std::to_wstring(width) +
                              L" px * " + std::to_wstring(height) + L" px";
    if (reru::MsgBox(Widget(), text, kIconInformation, kButtonsOkCancel) != kAnswerOk) return;
  }
  // An unchanged size ends here, before the undo step, so pressing OK without a change leaves no
  // empty step. All the early exits come before BeginProgress, which must be paired with
  // EndProgress.
  if (width == oldWidth && height == oldHeight) return;
  reru::BeginProgress(false);
  // Recorded before Stretch, which changes the layer in place.
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayer(*layer, index, "Layer (Resize)");
  // Stretch takes factors, not pixels. The cast keeps the fraction: 1500 from 1000 gives 1.5,
  // where integer division would give 1. Width and height have separate factors, so the
  // proportions may change.
  layer->Stretch(double(width) / oldWidth, double(height) / oldHeight, false, reru::GetProgressCallback());
  reru::RefreshLayer(host.View(), layer);
  host.UpdateForms(0x221);
  host.RefreshUndoButtons();
  reru::EndProgress();
}

// --- Flips and turns --------------------------------------------------------------------------------

void TFormLayer::EditRotateMirrorItemClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  if (!CanEditLayers()) return;
  // The edit call reports which forms need updating, and that mask is passed on after the inner
  // block has ended and the wait cursor scope is closed. The vertical flip works the same way.
  std::uint32_t mask = 0;
  {
    reru::CWaitCursorScope wait;
    mask = reru::MirrorLayer(host.Event());
  }
  host.UpdateForms(mask);
  host.RefreshUndoButtons();
}

void TFormLayer::EditRotateUpsideItemClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  if (!CanEditLayers()) return;
  std::uint32_t mask = 0;
  {
    reru::CWaitCursorScope wait;
    mask = reru::FlipLayer(host.Event());
  }
  host.UpdateForms(mask);
  host.RefreshUndoButtons();
}

// The argument is the kind of turn: 0 right, 1 left, 2 a half turn. These handlers leave all
// checks and refreshing to the host.
void TFormLayer::EditRotateRightItemClick(TObject*) { ToolWindowHost().RotateLayer90(0); }
void TFormLayer::EditRotateLeftItemClick(TObject*) { ToolWindowHost().RotateLayer90(1); }
void TFormLayer::EditRotate180ItemClick(TObject*) { ToolWindowHost().RotateLayer90(2); }
void TFormLayer::EditRotateRadItemClick(TObject*) { ToolWindowHost().RotateLayerByAngle(); }

// --- Moves ------------------------------------------------------------------------------------------

void TFormLayer::AlignLayer(int position) {
  IToolWindowHost& host = ToolWindowHost();
  // position runs from 0 to 8 in the order of the menu's tables. It is passed on without a range
  // check, so callers must keep within it.
  if (!CanEditLayers()) return;
  {
    reru::CWaitCursorScope wait;
    reru::AlignLayer(host.Event(), position);
  }
  host.UpdateForms(0x200);
  host.RefreshUndoButtons();
}

// These fixed handlers lead to the same AlignLayer calls as the lambdas in BuildEditMenu, so their
// numbers must stay in step with the tables there.
void TFormLayer::EditMoveTopLeftItemClick(TObject*) { AlignLayer(0); }
void TFormLayer::EditMoveTopCenterItemClick(TObject*) { AlignLayer(1); }
void TFormLayer::EditMoveTopRightItemClick(TObject*) { AlignLayer(2); }
void TFormLayer::EditMoveLeftCenterItemClick(TObject*) { AlignLayer(3); }
void TFormLayer::EditMoveCenterItemClick(TObject*) { AlignLayer(4); }
void TFormLayer::EditMoveRightCenterItemClick(TObject*) { AlignLayer(5); }
void TFormLayer::EditMoveBottomLeftItemClick(TObject*) { AlignLayer(6); }
void TFormLayer::EditMoveBottomCenterItemClick(TObject*) { AlignLayer(7); }
void TFormLayer::EditMoveBottomRightItemClick(TObject*) { AlignLayer(8); }

void TFormLayer::EditMoveOffsetItemClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  if (!CanEditLayers() || FormOffset == nullptr) return;
  if (FormOffset->ShowModal() != mrOk) return;
  int x = 0;
  int y = 0;
  FormOffset->GetOffset(x, y);
  // A zero offset on both axes returns before the move, so nothing is changed or refreshed. An
  // offset on one axis alone, such as 0 and 5, still goes through.
  if (x == 0 && y == 0) return;
  {
    reru::CWaitCursorScope wait;
    // Shifts by the offset through the group move, so the change is not confined by this code to
    // the current layer.
    reru::MoveLayerGroupBy(host.Event(), x, y);
  }
  host.UpdateForms(0xA20);
  host.RefreshUndoButtons();
}

// --- Drawn area ---------------------------------------------------------------------------------------

namespace {

void GrowOrShrink(bool grow) {
  IToolWindowHost& host = ToolWindowHost();
  TFormSelectExtend* dialog = FormSelectExtend;
  // A free function that cannot use the form's CanEditLayers(), so it tests the host directly: a
  // document, an event object, no floating piece and an existing dialog.
  if (host.Document() == nullptr || host.Event() == nullptr || host.FloatingActive() || dialog == nullptr) return;
  // One dialog object serves both directions, so the caption and the state of its controls are set
  // again each time it is shown.
  dialog->SetCaption(reru::GetMessageText(grow ? kMsgExpandImageArea : kMsgContractImageArea));
  dialog->UpdateMm();
  dialog->CheckBoxRound->SetEnabled(true);
  if (dialog->ShowModal() != mrOk) return;
  // Both values are read after OK and before any work starts, so the operation runs on what the
  // user confirmed.
  const int pixels = dialog->Pixels();
  const bool round = dialog->CheckBoxRound->Checked();
  // The flag follows the round option here, where the other operations of this menu pass false.
  reru::BeginProgress(round);
  // Taken after the dialog has closed, so the logged milliseconds cover the operation and not the
  // time the user spent choosing.
  const std::uint32_t start = reru::GetTickMs();
  if (grow) {
    reru::LayerExtend(host.Event(), pixels, round, reru::GetProgressCallback());
  } else {
    reru::LayerShrink(host.Event(), pixels, round, reru::GetProgressCallback());
  }
  host.DebugLog(std::wstring(grow ? L"Extend: " : L"Contract: ") + std::to_wstring(reru::GetTickMs() - start));
  host.UpdateForms(TFormLayer::kStructureChanged);
  host.RefreshUndoButtons();
  reru::EndProgress();
}

}  // namespace

void TFormLayer::EditExpandItemClick(TObject*) { GrowOrShrink(true); }
void TFormLayer::EditContractItemClick(TObject*) { GrowOrShrink(false); }

void TFormLayer::EditHomogenItemClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  if (!CanEditLayers() || FormHomo == nullptr) return;
  // Prepare() must run before the dialog is shown, and the level is read back after OK.
  FormHomo->Prepare();
  if (FormHomo->ShowModal() != mrOk) return;
  const int level = FormHomo->Value();
  reru::BeginProgress(false);
  // The level is narrowed to 8 bits, so it has to lie in 0 to 255; 256 would arrive as 0.
  reru::LayerHomogenize(host.Event(), std::uint8_t(level), reru::GetProgressCallback());
  host.RelayoutAfterResize();
  reru::EndProgress();
}

void TFormLayer::EditFillHoleItemClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  if (!CanEditLayers()) return;
  reru::BeginProgress(false);
  reru::LayerFillHole(host.Event(), reru::GetProgressCallback());
  host.RelayoutAfterResize();
  reru::EndProgress();
}

// --- Rasterize --------------------------------------------------------------------------------------

void TFormLayer::RasterizeLayer() {
  IToolWindowHost& host = ToolWindowHost();
  // Its key reaches it while the panel's greyed menu would not.
  if (!PendingEditResolved() || !CanEditLayers()) return;
  reru::CMangaEngine* document = Document();
  reru::CMangaLayer* source = document->GetCurrentLayer();
  // Raster and text layers are left alone unless they also report as vector or folder. The source
  // itself is never removed: the result is added as a new 32-bit layer.
  if (source == nullptr || !(source->IsVector() || source->IsFolder())) return;
  reru::CMangaLayer* added = nullptr;
  int index = document->GetLayers().ActiveIndex();
  reru::CImageTile32 image;
  {
    reru::CWaitCursorScope wait;
    // The image has the size of the document, not of the layer, so the result lines up with the
    // page without an offset.
    image.Resize(document->GetWidth(), document->GetHeight());
    if (source->IsVector()) {
      // The source is drawn into a separate image before the new layer is added, so a folder or
      // vector layer is never drawn together with its own result.
      source->RasterizeTo(image, nullptr);
      added = document->AddLayer32(index, false);
    } else {
      document->GetRaster()->RenderLayer(image, *source);
      // Read before the add, after which the source is no longer touched. Giving the new layer the
      // folder's own parent makes it a sibling of the folder and not one of its children.
      const std::int32_t parent = source->GetParentId();
      added = document->AddLayer32(index, false);
      if (added != nullptr) added->SetParentId(parent);
    }
  }
  // A failed add ends here, before the undo step, so there is no step for a layer that does not
  // exist.
  if (added == nullptr) return;
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayerAdd(index, "Layer (Rasterize)");
  // The pixels go in once the add is recorded, and before RefreshLayer, so the view is refreshed
  // from the finished image and not from an empty layer.
  added->GetTile32().Copy(image);
  reru::RefreshLayer(host.View(), added);
  document->SetModified();
  RefreshAfterStructureChange();
}
