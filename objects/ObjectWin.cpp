// The object panel window: its components and menus, placement and settings, the list's layout,
// redraw and caption, pointer input, the menus' enabling, the halftone pop-up and the start of the
// property command with the information rows of raster layers.

#include "objects/ObjectWin.h"

#include <QCursor>
#include <algorithm>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "imaging/MangaSystem.h"
#include "i18n/messages/MessageTables.h"
#include "image/Dither.h"
#include "objects/FrameAsRect.h"
#include "objects/ObjectIcons.h"
#include "objects/ObjectPanelHost.h"
#include "panels/tools/DitherWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/WindowPlace.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"
#include "forms/ControlBuilder.h"
#include "forms/MenuItems.h"
#include "view/MangaView.h"

// Shows what the current layer holds, as an object list for a vector layer or information rows for
// a raster one, and starts the commands on it. Pointer input goes from PaintBoxList to listView,
// and the update flags listView returns go on to the tool window host. Methods ask the host for
// the document and layer each time they run, so no pointer to either is kept between events.
// listView exists only between FormCreate and FormDestroy, so handlers that can run outside that
// span test it for null. The global pointer below is set by the constructor and cleared by the
// destructor.
TFormObject* FormObject = nullptr;

namespace {

constexpr const char* kSection = "ObjectWindow";
// UI message of a locked layer.
constexpr int kMsgLayerLocked = 63;

// The form becomes the owner of the item, while parent only decides where it hangs in the menu.
// Without a click handler the item is a submenu head, a separator, or gets its handler assigned
// afterwards.
TMenuItem* Item(TFormObject& form, TMenuItem* parent, const wchar_t* name, const wchar_t* caption,
                std::function<void()> click = nullptr) {
  return AddMenuItem(&form, parent, name, caption, std::move(click));
}

void Line(TFormObject& form, TMenuItem* parent) { Item(form, parent, L"", L"-"); }

// Null both without a document and when the document has no current layer, so one test by the
// caller covers both.
reru::CMangaLayer* CurrentLayer() {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  return document != nullptr ? document->GetCurrentLayer() : nullptr;
}

}  // namespace

TFormObject::TFormObject(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormObject = this;
  Name = L"FormObject";
  SetCaption(L"情報");
  SetClientSize(kClientWidth, kClientHeight);

  ScrollBarY = new TScrollBar(this, sbVertical);
  ScrollBarY->Name = L"ScrollBarY";
  ScrollBarY->SetParent(this);
  ScrollBarY->SetBounds(kClientWidth - kScrollBarWidth, 0, kScrollBarWidth, kClientHeight);
  ScrollBarY->SetAlign(alRight);
  ScrollBarY->SetParams(0, 0, 0, 0);
  ScrollBarY->SetEnabled(false);
  // A change of position redraws the list, while a scroll stores the position in the layer. Code
  // that moves the bar itself, such as AutoScrollAt, therefore does both steps explicitly.
  ScrollBarY->OnChange = [this](TObject* s) { ScrollBarYChange(s); };
  ScrollBarY->OnScroll = [this](TObject* s) { ScrollBarYScroll(s); };

  PaintBoxList =
      MakeControl<TPaintBox>(*this, this, L"PaintBoxList", 0, 0, kClientWidth - kScrollBarWidth, kClientHeight);
  PaintBoxList->SetAlign(alClient);
  // The box keeps a pointer to the form's own picture, which ShowObjectList composes; the
  // destructor has to take it back.
  PaintBoxList->SetPicture(&picture);
  PaintBoxList->SetSmoothAtFractionalScale(true);
  PaintBoxList->OnPaint = [this](TObject* s) {
    // Marks that a paint is running, so that ShowObjectList refreshes the picture without calling
    // Present from inside the paint.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };
  PaintBoxList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, y);
  };
  PaintBoxList->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
  PaintBoxList->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseUp(s, b, sh, x, y);
  };
  PaintBoxList->OnDblClick = [this](TObject* s) { FormDblClick(s); };
  PaintBoxList->OnMouseEnter = [this](TObject* s) { FormMouseEnter(s); };
  PaintBoxList->OnMouseLeave = [this](TObject* s) { FormMouseLeave(s); };
  // Only a negative delta counts as down; zero goes the same way as up. The same handler serves
  // the box and the form, so the wheel also works when the event reaches the form instead of the
  // box.
  const TMouseWheelEvent wheel = [this](TObject* s, TShiftState sh, int delta, TPoint at, bool& handled) {
    if (delta < 0) {
      FormMouseWheelDown(s, sh, at, handled);
    } else {
      FormMouseWheelUp(s, sh, at, handled);
    }
  };
  PaintBoxList->OnMouseWheel = wheel;
  OnMouseWheel = wheel;

  BuildMenus();

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  // Lets the form see key strokes before the focused control does, which the forwarding in
  // FormKeyDown and FormKeyUp relies on.
  KeyPreview = true;
}

TFormObject::~TFormObject() {
  // The picture is a member and is destroyed before the TForm base, so the box must let go of it
  // here or it would be left pointing at a dead image.
  if (PaintBoxList != nullptr) PaintBoxList->SetPicture(nullptr);
  // Tested against this so that destroying one form does not clear the pointer of another created
  // later.
  if (FormObject == this) FormObject = nullptr;
}

// Builds the main menu and the halftone pop-up. Items are only created and wired here; whether
// they can be used is worked out each time their top menu is opened, in ObjectItemClick and
// SelectItemClick, and by UpdateCaption for the two top menus themselves.
void TFormObject::BuildMenus() {
  MainMenu = new TMainMenu(this);
  MainMenu->Name = L"MainMenu";
  TMenuItem* root = MainMenu->Items();
  ObjectItem = Item(*this, root, L"ObjectItem", L"オブジェクト(&O)");
  ObjectItem->OnClick = [this](TObject* s) { ObjectItemClick(s); };
  ObjectAddItem = Item(*this, ObjectItem, L"ObjectAddItem", L"追加(&A)");
  // The number given to AddShapeObject selects the kind of shape; it is 1, 3, 5 or 6 in this menu.
  ObjectAddRectItem =
      Item(*this, ObjectAddItem, L"ObjectAddRectItem", L"矩形(&R)...", [this] { AddShapeObject(1); });
  ObjectAddEllipseItem =
      Item(*this, ObjectAddItem, L"ObjectAddEllipseItem", L"楕円(&E)...", [this] { AddShapeObject(3); });
  ObjectAddPolygonItem =
      Item(*this, ObjectAddItem, L"ObjectAddPolygonItem", L"多角形(&P)...", [this] { AddPolygonObject(); });
  ObjectAddFrameItem =
      Item(*this, ObjectAddItem, L"ObjectAddFrameItem", L"フレーム(&F)...", [this] { AddShapeObject(5); });
  ObjectAddFrameRectItem = Item(*this, ObjectAddItem, L"ObjectAddFrameRectItem", L"矩形フレーム(&K)...",
                                [this] { AddShapeObject(6); });
  Line(*this, ObjectAddItem);
  ObjectAddTextItem =
      Item(*this, ObjectAddItem, L"ObjectAddTextItem", L"テキスト(&T)...", [this] { AddTextAtViewCentre(); });
  ObjectAddImageItem =
      Item(*this, ObjectAddItem, L"ObjectAddImageItem", L"画像(&I)...", [this] { AddImageObject(); });
  Line(*this, ObjectAddItem);
  ObjectAddComicItem =
      Item(*this, ObjectAddItem, L"ObjectAddComicItem", L"漫画補助線(&C)...", [this] { AddComicObject(); });
  ObjectAdd3DItem = Item(*this, ObjectAddItem, L"ObjectAdd3DItem", L"3Dパース(&D)...", [this] { Add3DObject(); });
  ObjectCopyItem = Item(*this, ObjectItem, L"ObjectCopyItem", L"複製(&C)", [this] { DuplicateObject(); });
  Line(*this, ObjectItem);
  ObjectTransformItem = Item(*this, ObjectItem, L"ObjectTransformItem", L"移動・変形(&M)");
  ObjectMoveItem = Item(*this, ObjectTransformItem, L"ObjectMoveItem", L"移動(&M)...", [this] { MoveObjects(); });
  ObjectCenterItem =
      Item(*this, ObjectTransformItem, L"ObjectCenterItem", L"中央に移動(&C)", [this] { CenterObjects(); });
  ObjectMirrorItem =
      Item(*this, ObjectTransformItem, L"ObjectMirrorItem", L"左右反転(&X)", [this] { MirrorObjects(); });
  ObjectUpsideItem = Item(*this, ObjectTransformItem, L"ObjectUpsideItem", L"上下反転(&Y)", [this] { FlipObjects(); });
  Line(*this, ObjectTransformItem);
  ObjectStretchItem = Item(*this, ObjectTransformItem, L"ObjectStretchItem", L"拡大縮小(&S)...",
                           [this] { StretchObjects(false); });
  ObjectStretchFixedItem = Item(*this, ObjectTransformItem, L"ObjectStretchFixedItem",
                                L"拡大縮小 / 位置固定 (&F)...", [this] { StretchObjects(true); });
  ObjectConvertItem = Item(*this, ObjectItem, L"ObjectConvertItem", L"変換(&T)");
  ObjectConvertPolygonItem = Item(*this, ObjectConvertItem, L"ObjectConvertPolygonItem", L"多角形に変換(&P)",
                                  [this] { ConvertToPolygon(); });
  ObjectConvertFrameItem = Item(*this, ObjectConvertItem, L"ObjectConvertFrameItem", L"フレームに変換(&F)",
                                [this] { ConvertToFrame(); });
  ObjectConvertFrameRectItem = Item(*this, ObjectConvertItem, L"ObjectConvertFrameRectItem",
                                    L"矩形フレームに変換(&K)", [this] { ConvertToFrameRect(); });
  Line(*this, ObjectConvertItem);
  ObjectConvertImageItem = Item(*this, ObjectConvertItem, L"ObjectConvertImageItem",
                                L"画像をクリップボードにコピー(&I)", [this] { CopyObjectImage(); });
  Line(*this, ObjectItem);
  ObjectImportItem = Item(*this, ObjectItem, L"ObjectImportItem", L"インポート(&I)");
  ObjectImportFileItem =
      Item(*this, ObjectImportItem, L"ObjectImportFileItem", L"ファイルから(&F)...", [this] { ImportDialog(); });
  ObjectExportItem = Item(*this, ObjectItem, L"ObjectExportItem", L"エクスポート(&E)...", [this] { ExportDialog(); });
  Line(*this, ObjectItem);
  // The menu acts on the active object of the list, whereas a double click passes the index that
  // listView reports. With no vector list the index is -1, which OpenProperty ignores on a vector
  // layer but does not need on a raster layer.
  ObjectPropertyItem = Item(*this, ObjectItem, L"ObjectPropertyItem", L"プロパティ(&P)...", [this] {
    reru::CMangaVectors* list = ActiveVectorList();
    OpenProperty(list != nullptr ? list->ActiveIndex() : -1);
  });
  ObjectPropertyItem->Hint = L"オブジェクトのプロパティを設定します";
  Line(*this, ObjectItem);
  ObjectDeleteItem = Item(*this, ObjectItem, L"ObjectDeleteItem", L"削除(&D)", [this] { DeleteObjects(); });
  ObjectDeleteItem->Hint = L"オブジェクトを削除します";

  SelectItem = Item(*this, root, L"SelectItem", L"選択(&S)");
  SelectItem->OnClick = [this](TObject* s) { SelectItemClick(s); };
  SelectAllItem =
      Item(*this, SelectItem, L"SelectAllItem", L"全てのオブジェクトを選択(&A)", [this] { SelectAllObjects(); });
  SelectInverseItem =
      Item(*this, SelectItem, L"SelectInverseItem", L"選択状態の反転(&I)", [this] { SelectInverseObjects(); });
  SetMenu(MainMenu);

  PopupMenu = new TPopupMenu(this);
  PopupMenu->Name = L"PopupMenu";
  for (int i = 0; i < kLineItems; ++i) {
    // The first item is 80 lines and each next one 10 fewer, so i = 3 gives 50, named "L50Item"
    // and shown as "50L". HalftonePopup uses the same formula to set the check marks, so both must
    // change together.
    const int lines = 80 - 10 * i;
    const std::wstring name = L"L" + std::to_wstring(lines) + L"Item";
    const std::wstring caption = std::to_wstring(lines) + L"L";
    // lines is captured by value, so each item keeps its own count after the loop has ended.
    lineItems[std::size_t(i)] =
        Item(*this, PopupMenu->Items(), name.c_str(), caption.c_str(), [this, lines] { SetHalftoneLines(lines); });
  }
}

void TFormObject::BuildIcons() {
  for (int i = 0; i < reru::CMangaViewObject::kIconCount; ++i) {
    reru::DrawObjectKindIcon(i, icons[std::size_t(i)], kIconSize);
    // The view receives the address of the form's icon, so the array must stay in place as long as
    // listView uses it.
    listView->SetIcon(i, &icons[std::size_t(i)]);
  }
}

// --- Creation and placement ----------------------------------------------------------------------

void TFormObject::FormCreate(TObject*) {
  // The view has to exist before the placement below, because BuildIcons and FormResize both work
  // on it.
  listView = std::make_unique<reru::CMangaViewObject>();
  listView->SetScrollBar(ScrollBarY);
  reru::CConfigFile* settings = ToolWindowHost().Settings();
  // With a stored place, the size is read too and the window is shown only if it was visible when
  // saved. Without one, SetDefaultPosition places the window and shows it.
  if (ReadWindowPlace(settings, kSection, *this, visibleSetting)) {
    ReadWindowSize(settings, kSection, *this);
    // Cleared before the window can be shown, since FormResize does nothing while this flag is set
    // and SetDefaultPosition would not show the window.
    creating_ = false;
    if (visibleSetting) Show();
  } else {
    creating_ = false;
    SetDefaultPosition();
  }
  BuildIcons();
  // A record of an earlier run names documents that are gone.
  ClearClipboardRecord();
  // Lays out the list once with the final size and the icons in place, as resizes that arrived
  // while creating_ was set were ignored.
  FormResize(this);
}

void TFormObject::FormDestroy(TObject*) {
  // The view drops the scroll bar first, so that it holds no pointer to the control while it is
  // being released.
  if (listView != nullptr) listView->SetScrollBar(nullptr);
  listView.reset();
}

// Puts the panel directly left of the layer window, or two panel widths in from the right edge of
// the main frame when there is no layer window. Vertically it sits 4 pixels above the frame's
// status bar, after which the host clamps the top.
void TFormObject::SetDefaultPosition() {
  IToolWindowHost& host = ToolWindowHost();
  const TRect frame = host.FrameRect();
  const int left = FormLayer != nullptr ? FormLayer->Left() - kDefaultWidth : frame.Right - 2 * kDefaultWidth;
  const int top = host.ClampToolWindowTop(frame.Top + frame.Height() - kDefaultHeight - host.FrameStatusBarHeight() - 4);
  SetBounds(left, top, kDefaultWidth, kDefaultHeight);
  // A reset also brings back a panel the user had closed, and SaveConfig will then record it as
  // visible.
  visibleSetting = true;
  if (!creating_ && !Visible()) Show();
}

void TFormObject::SaveConfig() {
  // Saves visibleSetting rather than the window's present state, so a panel hidden by other means
  // than closing does not lose its setting.
  WriteSizedWindowPlace(ToolWindowHost().Settings(), kSection, *this, visibleSetting);
}

// --- Layout and drawing --------------------------------------------------------------------------

void TFormObject::FormResize(TObject*) {
  if (listView == nullptr || creating_) return;
  // The position is brought into range before the view lays itself out against the bar.
  reru::ScrollBarClampPosition(ScrollBarY);
  // One pixel more than the scroll bar is left free: a client width of 200 with a bar of 17 gives
  // a list of 182. The lower limit of 1 keeps a collapsed window from asking for an empty or
  // negative image.
  const int width = std::max(1, ClientWidth() - ScrollBarY->Width() - 1);
  const int height = std::max(1, ClientHeight());
  listView->Resize(this, ToolWindowHost().View(), width, height);
  UpdateCaption();
}

void TFormObject::Redraw() {
  // A hidden panel is not drawn, so its caption and menu states also stay as they were until the
  // next redraw while visible.
  if (listView == nullptr || !Visible()) return;
  listView->Draw(this, ToolWindowHost().View());
  UpdateCaption();
}

// Composes the list image into the picture the paint box shows, at the offset x, y. The picture
// follows the size of the box and is reallocated only when that size changed; the fill covers
// whatever the image leaves free, including remains of an earlier, longer list.
void TFormObject::ShowObjectList(const reru::CImageViewWin32& image, int x, int y) {
  const int width = std::max(1, PaintBoxList->Width()), height = std::max(1, PaintBoxList->Height());
  if (picture.Width() != width || picture.Height() != height) picture.Resize(width, height);
  picture.Fill(reru::CMangaViewObject::kBackground);
  picture.Blt(x, y, image);
  if (!painting_) PaintBoxList->Present();
}

void TFormObject::UpdateCaption() {
  // A missing list view counts as the empty page, so the caption falls back to text 0 and both top
  // menus are disabled.
  const int mode = listView != nullptr ? listView->GetMode() : reru::CMangaViewObject::kPageNone;
  const int text = mode == reru::CMangaViewObject::kPageObjects ? 2 : mode == reru::CMangaViewObject::kPageInfo ? 1 : 0;
  SetCaption(ObjectMessageText(text));
  const bool vector = mode == reru::CMangaViewObject::kPageObjects;
  ObjectItem->SetEnabled(vector);
  SelectItem->SetEnabled(vector);
}

void TFormObject::FormPaint(TObject*) { Redraw(); }

void TFormObject::ScrollBarYChange(TObject*) { Redraw(); }

void TFormObject::ScrollBarYScroll(TObject*) { StoreScrollPosition(); }

// The position is kept per layer, so each layer can have its own place in the list. Without a
// current layer nothing is stored.
void TFormObject::StoreScrollPosition() {
  if (reru::CMangaLayer* layer = CurrentLayer()) layer->SetObjectListScroll(ScrollBarY->Position());
}

void TFormObject::FormActivate(TObject*) {
  // Captions are translated on the first activation only; later activations leave them alone.
  if (firstActivation) ToolWindowHost().TranslateCaptions(*this);
  firstActivation = false;
}

// Closing is what turns the stored visibility off; SaveConfig writes it later.
void TFormObject::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

// Returns a pointer into the current layer, which still owns the list, or null without a document,
// without a layer or on a raster layer. Use it within one command only, as the current layer may
// change between commands.
reru::CMangaVectors* TFormObject::ActiveVectorList() {
  reru::CMangaLayer* layer = CurrentLayer();
  return layer != nullptr && layer->IsVector() ? &layer->GetVectors() : nullptr;
}

// --- Pointer and keys ----------------------------------------------------------------------------

void TFormObject::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  IToolWindowHost& host = ToolWindowHost();
  // An edit still open elsewhere is finished first. If it cannot be committed, the press is
  // dropped and the list does not change.
  if (listView == nullptr || !host.CommitPendingEdit()) return;
  host.UpdateForms(listView->MouseDown(this, host.View(), X, Y));
}

void TFormObject::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  IToolWindowHost& host = ToolWindowHost();
  if (listView == nullptr) return;
  host.UpdateForms(listView->MouseMove(this, host.View(), X, Y));
  // Remembers that the pointer was over the list, so that CheckMouseLeaveAt knows there is a hover
  // mark to remove.
  mouseInside = true;
}

void TFormObject::FormMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  IToolWindowHost& host = ToolWindowHost();
  if (listView == nullptr) return;
  host.UpdateForms(listView->MouseUp(this, host.View(), host.Undo(), X, Y));
  host.RefreshUndoButtons();
  // The pop-up opens after the release has been handled, for the right button or for any button
  // with Ctrl. HalftonePopup itself decides whether the layer has a use for it.
  if (Button == mbRight || Shift.Contains(ssCtrl)) {
    const TPoint at = PaintBoxList->ClientToScreen(TPoint{X, Y});
    HalftonePopup(at.X, at.Y);
  }
}

void TFormObject::FormDblClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  if (listView == nullptr || host.Document() == nullptr) return;
  const int index = listView->DoubleClick(this, host.View());
  reru::CWaitCursorScope wait;
  // An index of -1 ends in OpenProperty on a vector layer. A raster layer ignores the index and
  // picks its row from the mouse position the view remembers.
  OpenProperty(index);
}

void TFormObject::FormMouseEnter(TObject*) { CheckMouseLeave(); }

void TFormObject::FormMouseLeave(TObject*) { CheckMouseLeave(); }

// Enter and leave events share this check, which reads the real cursor position instead of
// trusting the kind of event.
void TFormObject::CheckMouseLeave() {
  const QPoint global = QCursor::pos();
  CheckMouseLeaveAt(PaintBoxList->ScreenToClient(TPoint{global.x(), global.y()}));
}

void TFormObject::CheckMouseLeaveAt(TPoint client) {
  // During a drag the pointer may leave the list without ending the hover, since AutoScrollAt
  // scrolls on just that movement.
  if (listView == nullptr || listView->IsDragging()) return;
  // The right and bottom limits are exclusive: in a list 180 wide, x = 179 is inside and x = 180
  // is outside.
  const bool inside = client.X >= 0 && client.Y >= 0 && client.X < listView->GetWidth() &&
                      client.Y < listView->GetHeight();
  // The hover mark goes with the pointer.
  if (mouseInside && !inside) listView->MouseMove(this, ToolWindowHost().View(), -1, -1);
  mouseInside = inside;
}

void TFormObject::FormMouseWheelDown(TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
  // Without a document the wheel is not forwarded and Handled keeps the value it came with.
  if (ToolWindowHost().Document() == nullptr) return;
  ToolWindowHost().MouseWheel(true, Shift, MousePos);
  Handled = true;
}

void TFormObject::FormMouseWheelUp(TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
  if (ToolWindowHost().Document() == nullptr) return;
  ToolWindowHost().MouseWheel(false, Shift, MousePos);
  Handled = true;
}

void TFormObject::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  // The key goes to the host so that its shortcuts also work while this panel has the focus. The
  // redraw afterwards shows whatever the key changed in the list.
  ToolWindowHost().ForwardKeyDown(Key);
  Redraw();
}

void TFormObject::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
  ToolWindowHost().ForwardKeyUp(Key);
  Redraw();
}

void TFormObject::AutoScroll() {
  const QPoint global = QCursor::pos();
  AutoScrollAt(PaintBoxList->ScreenToClient(TPoint{global.x(), global.y()}).Y);
}

// Moves the list one step per call while an object is dragged above or below it. With a list
// height of 200, y = -1 scrolls up, 0 to 200 leaves it alone and 201 scrolls down; the horizontal
// position does not matter. A disabled bar means there is nothing to scroll.
void TFormObject::AutoScrollAt(int clientY) {
  if (listView == nullptr || !Visible() || !listView->IsDragging() || !ScrollBarY->Enabled()) return;
  int position = ScrollBarY->Position();
  if (clientY < 0) {
    position -= kAutoScrollStep;
  } else if (clientY > listView->GetHeight()) {
    position += kAutoScrollStep;
  } else {
    return;
  }
  // Near the top a step could go below zero, so the position is held at 0.
  reru::ScrollBarSetPosition(ScrollBarY, std::max(0, position));
  StoreScrollPosition();
  Redraw();
}

// --- Menus ---------------------------------------------------------------------------------------

void TFormObject::ObjectItemClick(TObject*) {
  // Everything starts disabled, so the early return below leaves no command open when the current
  // layer is not a vector layer.
  for (TMenuItem* item : {ObjectAddItem, ObjectCopyItem, ObjectPropertyItem, ObjectDeleteItem, ObjectImportItem,
                          ObjectExportItem, ObjectTransformItem, ObjectConvertItem, ObjectConvertPolygonItem,
                          ObjectConvertFrameItem, ObjectConvertFrameRectItem, ObjectConvertImageItem}) {
    item->SetEnabled(false);
  }
  reru::CMangaEngine* document = ToolWindowHost().Document();
  reru::CMangaLayer* layer = CurrentLayer();
  if (document == nullptr || layer == nullptr || !layer->IsVector()) return;
  reru::CMangaVectors& list = layer->GetVectors();
  const bool unlocked = !layer->Locked();
  const bool any = list.Count() > 0;
  const bool one = list.SelectedCount() == 1;
  ObjectAddItem->SetEnabled(unlocked);
  ObjectCopyItem->SetEnabled(any && unlocked && one);
  ObjectDeleteItem->SetEnabled(any && unlocked);
  // Import is offered only into an empty list; export needs at least one object but works on a
  // locked layer too.
  ObjectImportItem->SetEnabled(unlocked && !any);
  ObjectExportItem->SetEnabled(any);
  ObjectTransformItem->SetEnabled(any && unlocked);
  ObjectPropertyItem->SetEnabled(any && unlocked);
  // One comic guide per document.
  ObjectAddComicItem->SetEnabled(document->CountComicTemplates() == 0);
  if (const reru::CMangaVector* active = list.ActiveItem()) {
    const int type = active->GetType();
    if (one) {
      ObjectConvertItem->SetEnabled(true);
      ObjectConvertFrameItem->SetEnabled(type == reru::TMangaVectorProp::kPolygon ||
                                         type == reru::TMangaVectorProp::kFrameRect);
      const bool frame = type == reru::TMangaVectorProp::kFrame;
      ObjectConvertPolygonItem->SetEnabled(frame);
      reru::TFrameRect rect;
      // A frame can become a rectangle frame only if FrameAsRect accepts its points; the rectangle
      // it fills in is not used here.
      ObjectConvertFrameRectItem->SetEnabled(frame && reru::FrameAsRect(active->GetPoints(), rect));
      ObjectConvertImageItem->SetEnabled(type == reru::TMangaVectorProp::kImage ||
                                         type == reru::TMangaVectorProp::kText);
    }
    // Decided by the active object alone, however many are selected. A locked layer is already
    // covered by the disabled parent item.
    const bool transformable = type != reru::TMangaVectorProp::kComicTemplate;
    for (TMenuItem* item : {ObjectMoveItem, ObjectCenterItem, ObjectMirrorItem, ObjectUpsideItem, ObjectStretchItem,
                            ObjectStretchFixedItem}) {
      item->SetEnabled(transformable);
    }
  }
  if (ObjectPropertyItem->Enabled()) {
    // Narrows the value set above, which only asked for objects and an unlocked layer. One
    // selected object keeps the command; three selected texts lose it here and get it back below,
    // while three polygons do not.
    ObjectPropertyItem->SetEnabled(one);
    // Several text objects are edited together.
    std::int32_t type = 0;
    if (list.SelectedCount() > 1 && layer->SelectedObjectsType(type) && type == reru::TMangaVectorProp::kText) {
      ObjectPropertyItem->SetEnabled(true);
    }
  }
}

void TFormObject::SelectItemClick(TObject*) {
  SelectAllItem->SetEnabled(false);
  SelectInverseItem->SetEnabled(false);
  reru::CMangaVectors* list = ActiveVectorList();
  if (list == nullptr) return;
  // Both commands need at least one unselected object. With 5 of 5 selected, or an empty list,
  // they stay disabled, so inverting cannot be used to clear a full selection.
  const bool partial = list->Count() != list->SelectedCount();
  SelectAllItem->SetEnabled(partial);
  SelectInverseItem->SetEnabled(partial);
}

// --- Halftone pop-up -----------------------------------------------------------------------------

void TFormObject::HalftonePopup(int x, int y) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaLayer* layer = CurrentLayer();
  // The pop-up is only for a 1 bit layer shown with the halftone screen; in other cases the click
  // passes without a menu.
  if (layer == nullptr || !layer->Is1bpp()) return;
  const reru::CDither& dither = host.System().GetDither();
  if (dither.Mode() != reru::CDither::kHalftone) return;
  // A ruling that is not one of the listed steps, such as 65, leaves all items unchecked.
  for (int i = 0; i < kLineItems; ++i) lineItems[std::size_t(i)]->SetChecked(dither.Ruling() == 80 - 10 * i);
  PopupMenu->Popup(x, y);
}

void TFormObject::SetHalftoneLines(int lines) {
  IToolWindowHost& host = ToolWindowHost();
  {
    reru::CWaitCursorScope wait;
    reru::CMangaEngine* document = host.Document();
    reru::CDither& dither = host.System().GetDither();
    // The screen depends on the resolution as well as the line count; without a document 600 dpi
    // is assumed.
    dither.SetScreen(lines, document != nullptr ? document->GetDpi() : 600);
    dither.SetMode(reru::CDither::kHalftone);
  }
  Redraw();
}

// --- Property command ----------------------------------------------------------------------------

void TFormObject::OpenProperty(int index) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = CurrentLayer();
  if (document == nullptr || layer == nullptr) return;
  if (!layer->IsVector()) {
    OpenInformationRow();
    return;
  }
  if (index == -1) return;
  if (layer->Locked()) {
    plat::MessageBox(reru::GetMessageText(kMsgLayerLocked), Application != nullptr ? Application->Title() : L"",
                     plat::MsgIcon::Warning, plat::MsgButtons::Ok);
    return;
  }
  reru::CMangaVectors& list = layer->GetVectors();
  reru::CMangaVector* object = list.Get(index);
  if (object == nullptr) return;
  // Only the text editor is told about a multiple selection; the other editors work on the object
  // at index. The view is not moved for several objects, as they have no single place to show.
  const bool several = list.SelectedCount() >= 2;
  const int layerIndex = document->GetLayers().ActiveIndex();
  if (!several) BringIntoView(*object);
  switch (object->GetType()) {
    case 12:
      EditTextObject(*object, layerIndex, index, several);
      break;
    case 11:
      EditImageObject(*object, layerIndex, index);
      break;
    case 30:
      EditComicObject(*object, layerIndex, index);
      break;
    case 31:
      Edit3DObject(*object, layerIndex, index);
      break;
    default:
      EditShapeObject(*object, layerIndex, index);
      break;
  }
  // Runs whichever editor was called and whatever its outcome, so the forms and undo buttons are
  // refreshed after a cancelled dialog as well.
  host.UpdateForms(0x1);
  host.RefreshUndoButtons();
}

// Centres the view on the object only if the middle of its bounds is off screen. In an 800 by 600
// view a middle at 799, 300 leaves the view alone, while 800, 300 moves it; an object that is
// partly cut off but has its middle in view stays where it is.
void TFormObject::BringIntoView(const reru::CMangaVector& object) {
  reru::CMangaView* view = ToolWindowHost().View();
  if (view == nullptr) return;
  const reru::NRECT bounds = object.GetBounds();
  const double cx = bounds.x + bounds.width / 2, cy = bounds.y + bounds.height / 2;
  const reru::NPOINT at = view->CanvasToScreen(cx, cy);
  if (at.x >= 0 && at.y >= 0 && at.x < view->ViewWidth() && at.y < view->ViewHeight()) return;
  {
    reru::CWaitCursorScope wait;
    view->CenterOn(cx, cy);
  }
  ObjectPanelHost().LayoutDocument();
}

void TFormObject::OpenInformationRow() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = CurrentLayer();
  if (document == nullptr || layer == nullptr || listView == nullptr) return;
  if (layer->Locked()) {
    plat::MessageBox(reru::GetMessageText(kMsgLayerLocked), Application != nullptr ? Application->Title() : L"",
                     plat::MsgIcon::Warning, plat::MsgButtons::Ok);
    return;
  }
  const int y = listView->GetMouseY();
  // Tested before the division, which rounds towards zero and would turn a small negative y into
  // row 0.
  if (y < 0) return;
  const int row = y / reru::CMangaViewObject::kSectionHeight;
  if (layer->Is1bpp()) {
    // The dither dialog loads its values before it is shown. Only OK takes over the line count and
    // applies the settings, in that order.
    if (row != 0 || FormDither == nullptr) return;
    FormDither->LoadFromRecord();
    if (FormDither->ShowModal() == mrOk) {
      FormDither->TakeLineCount(*document);
      FormDither->Apply(*document, true);
      Redraw();
    }
  } else if (layer->Is32bpp()) {
    // Rows 0 and 1 both open the levels, with the row telling the host which one; rows further
    // down do nothing.
    if (row > 1) return;
    ObjectPanelHost().OpenLevels(row);
  } else if (layer->Is8bpp()) {
    if (row == 0) {
      ObjectPanelHost().OpenLevels(0);
    } else if (row == 1 && FormLayer != nullptr) {
      FormLayer->EditHalftone(document->GetLayers().ActiveIndex());
    } else {
      return;
    }
  } else {
    return;
  }
  host.RefreshUndoButtons();
}
