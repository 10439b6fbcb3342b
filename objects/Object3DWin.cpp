/*
 * Runs the 3D object editor window, turning mouse, keys and menu commands into changes of a
 * working object list and a scene with its camera. LoadObject copies the 3D data of a drawing
 * object in and StoreObject copies it back, so editing in between works on the window's own
 * copies. Commands act on the list's active object, then refresh the panels and the picture as
 * needed. Redraw renders view and list, Relayout also places the controls, and Present shows
 * pictures already drawn.
 */
#include "objects/Object3DWin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "i18n/messages/MessageTables.h"
#include "image/RectGeometry.h"
#include "objects/Object3DNumbers.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/Keys.h"
#include "forms/TypingFocus.h"

TFormObject3D* FormObject3D = nullptr;

namespace {

using reru::CObject3D;
using reru::CScene3DView;

constexpr int kToolBarHeight = 20;
constexpr int kPageHeight = 133;
constexpr int kPanelHeight = 41;
constexpr int kScrollBarWidth = 17;
// The zoom-in pointer the application registers as screen cursor 15.
constexpr TCursor kZoomInCursor = 15;

// Creates a menu entry under parent. A shortcut of 0 means none, and the separators are entries
// with the caption "-" and no handler.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const wchar_t* name, const wchar_t* caption,
                   TShortCut shortCut, TNotifyEvent onClick) {
  auto* item = new TMenuItem(owner);
  item->Name = name;
  item->SetCaption(caption);
  if (shortCut != 0) item->SetShortCut(shortCut);
  item->OnClick = std::move(onClick);
  parent->Add(item);
  return item;
}

// The key code of a letter key equals its capital letter, so callers have to pass 'B' and not 'b'.
TShortCut Ctrl(wchar_t key) { return static_cast<TShortCut>(scCtrl | key); }

// Space or Alt turns the mouse into a camera control; UpdateCursor shows this with its own
// pointers.
bool CameraKey() { return reru::IsKeyDown(plat::kVkSpace) || reru::IsKeyDown(plat::kVkMenu); }

}  // namespace

// Builds the window in an order that later steps depend on: the menus and status bar before
// Relayout, which reads the overlay item and the bar's height, and the tabs before the wheel
// hooks, which need their controls.
TFormObject3D::TFormObject3D(TComponent* Owner) : TForm(Owner) {
  FormObject3D = this;
  SetUpDialog(this, L"FormObject3D", Object3DMessageText(20), kDesignViewWidth + kColumnWidth, 486);
  SetBorderStyle(bsSizeable);
  scene.SetList(&objects);
  view = new reru::CScene3DView(&scene);

  BuildMenus();
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");
  PaintBoxView = AddPaintBox(this, L"PaintBoxView", 0, 0, kDesignViewWidth, 467, &view->Picture());
  PaintBoxTools = AddPaintBox(this, L"PaintBoxTools", kDesignViewWidth, 0, kColumnWidth, kToolBarHeight, &toolStrip);
  // The list is shown from listHolder_, a copy that ShowList3D refreshes, and not from the list
  // view's own picture.
  PaintBoxList = AddPaintBox(this, L"PaintBoxList", kDesignViewWidth, kPageHeight + kToolBarHeight,
                             kColumnWidth - kScrollBarWidth, 250, &listHolder_);
  RouteMouseToForm(PaintBoxView, this);
  RouteMouseToForm(PaintBoxTools, this);
  PaintBoxList->SetSmoothAtFractionalScale(true);
  RouteMouseToForm(PaintBoxList, this);
  PaintBoxList->OnDblClick = [this](TObject* s) { FormDblClick(s); };
  ScrollBar = new TScrollBar(this, sbVertical);
  ScrollBar->Name = L"ScrollBar";
  ScrollBar->SetParent(this);
  ScrollBar->OnChange = [this](TObject*) { Redraw(); };
  Panel = new TPanel(this);
  Panel->Name = L"Panel";
  Panel->SetParent(this);
  BitBtnOk = new TBitBtn(Panel);
  BitBtnOk->Name = L"BitBtnOk";
  BitBtnOk->SetParent(Panel);
  BitBtnOk->SetCaption(L"OK");
  BitBtnOk->SetBounds(kColumnWidth - 92, 8, 80, 25);
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
  BuildTabs();

  listView.SetScrollBar(ScrollBar, kPageHeight + kToolBarHeight);
  listView.SetList(&objects, &scene);
  for (int i = 0; i < 3; ++i) {
    toolIcons[i].Resize(24, 20);
    toolIcons[i].Fill(0xFFFFFFFFu);
    // The three handle pictures differ in size as well as colour: 16 by 20 red, 15 by 20... by
    // index, with the height of 20 belonging to the second one.
    axisIcons[i].Resize(i == 0 ? 16 : i == 1 ? 15 : 13, i == 1 ? 20 : 15);
    axisIcons[i].Fill(i == 0 ? 0xFFFF4040u : i == 1 ? 0xFF40C040u : 0xFF4040FFu);
    scene.SetHandleImage(i, &axisIcons[i]);
  }
  // The tool icons: an arrow, a four-way cross and a turning arc, drawn in black.
  for (int k = 0; k < 12; ++k) toolIcons[0].DrawHLine(6, 6 + k / 2, 4 + k, 0xFF000000u, 255);
  toolIcons[1].DrawHLine(4, 19, 10, 0xFF000000u, 255);
  toolIcons[1].DrawVLine(12, 2, 17, 0xFF000000u, 255);
  // Points every 5 degrees on a circle of radius 7 around 12, 10. Stopping short of 270 leaves a
  // quarter open, and the arc spans 5 to 19 across and 3 to 17 down, inside the 24 by 20 icon.
  for (int a = 0; a < 270; a += 5) {
    const double t = a * std::numbers::pi / 180;
    toolIcons[2].SetPixel(12 + int(std::lround(7 * std::cos(t))), 10 + int(std::lround(7 * std::sin(t))), 0xFF000000u);
  }

  // The form sees keys before the focused control does, which is why FormKeyDown has to leave them
  // alone while a text box has the focus.
  KeyPreview = true;
  OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
  // A resize while the window is hidden is skipped; the constructor, NewScene and LoadObject lay
  // it out by calling Relayout themselves.
  OnResize = [this](TObject*) {
    if (Visible()) Relayout();
  };
  OnShow = [this](TObject*) {
    view->Redraw(this);
    UpdateCaption();
  };
  OnPaint = [this](TObject*) { Present(); };
  OnActivate = [this](TObject*) {
    if (translated_) return;
    translated_ = true;
    ToolWindowHost().TranslateCaptions(*this);
  };
  // A negative delta is the wheel turned towards the user. Marking it handled keeps the focused
  // control from also acting on it.
  TMouseWheelEvent wheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
    FormMouseWheel(delta < 0);
    handled = true;
  };
  OnMouseWheel = wheel;
  PaintBoxView->OnMouseWheel = wheel;
  Timer = new TTimer(this);
  // The pointer depends on Space, Alt and Ctrl, which can change while the mouse rests, so it is
  // checked 20 times a second and not just on mouse moves.
  Timer->SetInterval(50);
  Timer->SetOnTimer([this](TObject*) {
    if (Visible()) UpdateCursor();
  });

  // The wheel zooms the view whichever tab control has the focus; the OK button also passes
  // the keys on.
  int h = 0;
  // hooks_ needs one element for the OK button and one for each control in the list below, 33
  // together; a control added there needs room in the array too.
  hooks_[h++].Hook(this, BitBtnOk, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  for (TControl* c : std::initializer_list<TControl*>{
           EditBoxX, EditBoxY, EditBoxZ, EditBoxDivLong, EditBoxDivShort, UpDownBoxDivLong, UpDownBoxDivShort,
           EditPlaneX, EditPlaneZ, EditPlaneDivLong, EditPlaneDivShort, UpDownPlaneDivLong, UpDownPlaneDivShort,
           ComboBoxPlaneTemplate, TrackBarCameraAngle, CheckBoxDefaultCamera, EditRoofX, EditRoofY, EditRoofZ,
           EditRoofDivLong, EditRoofDivShort, TrackBarRoofCenter, EditStairwayX, EditStairwayY, EditStairwayZ,
           EditStairwayDivLong, EditStairwayDivShort, EditStairwayStep, EditObjX, EditObjY, EditObjZ,
           CheckBoxObjAspect}) {
    hooks_[h++].Hook(this, c, CHookMessage::kWheel);
  }

  // Until an object is loaded there is no active kind to choose a tab by, so one is chosen here to
  // hide the other five.
  ShowOnlyTab(TabSheetObj);
  statusMode = 0;
  defaultColor = CObject3D::DefaultColor();
  Relayout();
  UpdateStatus();
}

TFormObject3D::~TFormObject3D() {
  // A box that has the keyboard loses it as the windows go; the object it would apply to is gone.
  for (TEdit* e : SizeBoxes()) e->OnExit = nullptr;
  delete view;
  view = nullptr;
  if (FormObject3D == this) FormObject3D = nullptr;
}

// Builds the menus without deciding what is enabled. The click handlers of the three top items set
// the states when a menu opens. A shortcut does not depend on the menu having been opened, so the
// commands check their own conditions as well.
void TFormObject3D::BuildMenus() {
  MainMenu = new TMainMenu(this);
  TMenuItem* root = MainMenu->Items();
  const bool ja = reru::GetLanguage() == 0;
  auto t = [ja](const wchar_t* j, const wchar_t* e) { return ja ? j : e; };
  ObjectItem = AddItem(this, root, L"ObjectItem", t(L"オブジェクト(&O)", L"Object"), 0,
                       [this](TObject* s) { ObjectItemClick(s); });
  ObjectAddBoxItem = AddItem(this, ObjectItem, L"ObjectAddBoxItem", t(L"ボックスの追加(&B)", L"Add Box"), Ctrl('B'),
                             [this](TObject* s) { ObjectAddBoxItemClick(s); });
  ObjectAddPlaneItem = AddItem(this, ObjectItem, L"ObjectAddPlaneItem", t(L"平面の追加(&P)", L"Add Plane"),
                               Ctrl('P'), [this](TObject* s) { ObjectAddPlaneItemClick(s); });
  ObjectAddRoofItem = AddItem(this, ObjectItem, L"ObjectAddRoofItem", t(L"屋根の追加(&R)", L"Add Roof"), Ctrl('R'),
                              [this](TObject* s) { ObjectAddRoofItemClick(s); });
  ObjectAddStairwayItem = AddItem(this, ObjectItem, L"ObjectAddStairwayItem", t(L"階段の追加(&S)", L"Add Stairway"),
                                  Ctrl('S'), [this](TObject* s) { ObjectAddStairwayItemClick(s); });
  ObjectAddFileItem = AddItem(this, ObjectItem, L"ObjectAddFileItem",
                              t(L"ファイルから追加(&F)...", L"Add From File..."), Ctrl('F'),
                              [this](TObject* s) { ObjectAddFileItemClick(s); });
  AddItem(this, ObjectItem, L"N1", L"-", 0, nullptr);
  ObjectGroundItem = AddItem(this, ObjectItem, L"ObjectGroundItem", t(L"接地させる(&G)", L"Ground"), Ctrl('G'),
                             [this](TObject* s) { ObjectGroundItemClick(s); });
  ObjectBillboardItem = AddItem(this, ObjectItem, L"ObjectBillboardItem",
                                t(L"常に手前に向ける(&M)", L"Always Front"), 0,
                                [this](TObject* s) { ObjectBillboardItemClick(s); });
  ObjectDupItem = AddItem(this, ObjectItem, L"ObjectDupItem", t(L"複製(&C)", L"Duplicate"), 0,
                          [this](TObject* s) { ObjectDupItemClick(s); });
  // No handler: this entry just opens the submenu whose items follow.
  ObjectConvertItem = AddItem(this, ObjectItem, L"ObjectConvertItem", t(L"変換/変形(&T)", L"Convert/Transform"), 0,
                              nullptr);
  ObjectConvertBoxItem = AddItem(this, ObjectConvertItem, L"ObjectConvertBoxItem",
                                 t(L"ボックスに変換(&B)", L"Convert to Box"), 0,
                                 [this](TObject* s) { ObjectConvertBoxItemClick(s); });
  ObjectConvertPlaneItem = AddItem(this, ObjectConvertItem, L"ObjectConvertPlaneItem",
                                   t(L"平面に変換(&P)", L"Convert to Plane"), 0,
                                   [this](TObject* s) { ObjectConvertPlaneItemClick(s); });
  ObjectConvertRoofItem = AddItem(this, ObjectConvertItem, L"ObjectConvertRoofItem",
                                  t(L"屋根に変換(&R)", L"Convert to Roof"), 0,
                                  [this](TObject* s) { ObjectConvertRoofItemClick(s); });
  ObjectConvertNormalItem = AddItem(this, ObjectConvertItem, L"ObjectConvertNormalItem",
                                    t(L"法線を反転(&N)", L"Invert Normal"), 0,
                                    [this](TObject* s) { ObjectConvertNormalItemClick(s); });
  // The three flags choose the axis, one per entry; ObjectMirror relies on exactly one being true.
  ObjectConvertXItem = AddItem(this, ObjectConvertItem, L"ObjectConvertXItem", t(L"X軸で反転(&X)", L"Invert by X Axis"),
                               0, [this](TObject*) { ObjectMirror(true, false, false); });
  ObjectConvertYItem = AddItem(this, ObjectConvertItem, L"ObjectConvertYItem", t(L"Y軸で反転(&Y)", L"Invert by Y Axis"),
                               0, [this](TObject*) { ObjectMirror(false, true, false); });
  ObjectConvertZItem = AddItem(this, ObjectConvertItem, L"ObjectConvertZItem", t(L"Z軸で反転(&Z)", L"Invert by Z Axis"),
                               0, [this](TObject*) { ObjectMirror(false, false, true); });
  ObjectRotXItem = AddItem(this, ObjectConvertItem, L"ObjectRotXItem",
                           t(L"X軸を中心に90度回転(&1)", L"Rotate 90 deg around X Axis"), 0,
                           [this](TObject*) { ObjectQuarterTurn(true, false, false); });
  ObjectRotYItem = AddItem(this, ObjectConvertItem, L"ObjectRotYItem",
                           t(L"Y軸を中心に90度回転(&2)", L"Rotate 90 deg around Y Axis"), 0,
                           [this](TObject*) { ObjectQuarterTurn(false, true, false); });
  ObjectRotZItem = AddItem(this, ObjectConvertItem, L"ObjectRotZItem",
                           t(L"Z軸を中心に90度回転(&3)", L"Rotate 90 deg around Z Axis"), 0,
                           [this](TObject*) { ObjectQuarterTurn(false, false, true); });
  ObjectDeleteItem = AddItem(this, ObjectItem, L"ObjectDeleteItem", t(L"削除(&D)", L"Delete"), 0,
                             [this](TObject* s) { ObjectDeleteItemClick(s); });
  AddItem(this, ObjectItem, L"N2", L"-", 0, nullptr);
  ObjectPropItem = AddItem(this, ObjectItem, L"ObjectPropItem", t(L"プロパティ(&O)...", L"Property..."), 0,
                           [this](TObject* s) { ObjectPropItemClick(s); });
  CameraItem = AddItem(this, root, L"CameraItem", t(L"カメラ(&C)", L"Camera"), 0,
                       [this](TObject* s) { CameraItemClick(s); });
  CameraAddItem = AddItem(this, CameraItem, L"CameraAddItem", t(L"現在の視点を保存(&A)", L"Save Current Camera"), 0,
                          [this](TObject* s) { CameraAddItemClick(s); });
  CameraDefaultItem = AddItem(this, CameraItem, L"CameraDefaultItem", t(L"標準カメラを設定(&C)", L"Set Default Camera"),
                              Ctrl('C'), [this](TObject* s) { CameraDefaultItemClick(s); });
  CameraActiveItem = AddItem(this, CameraItem, L"CameraActiveItem", t(L"オブジェクトに注目(&O)", L"Attention to Object"),
                             0, [this](TObject* s) { CameraActiveItemClick(s); });
  CameraInitItem = AddItem(this, CameraItem, L"CameraInitItem", t(L"カメラの初期化(&I)", L"Initialize"), 0,
                           [this](TObject* s) { CameraInitItemClick(s); });
  SceneItem = AddItem(this, root, L"SceneItem", t(L"シーン(&S)", L"Scene"), 0,
                      [this](TObject* s) { SceneItemClick(s); });
  SceneCullingItem = AddItem(this, SceneItem, L"SceneCullingItem", t(L"裏面を表示しない(&C)", L"Hide the Back"), 0,
                             [this](TObject* s) { SceneCullingItemClick(s); });
  SceneShadowingItem = AddItem(this, SceneItem, L"SceneShadowingItem", t(L"影を落とす(&S)", L"Drop Shadow"), 0,
                               [this](TObject* s) { SceneShadowingItemClick(s); });
  SceneOverlayItem = AddItem(this, SceneItem, L"SceneOverlayItem", t(L"キャンバスを重ねて表示(&O)", L"Overlay Canvas"),
                             Ctrl('O'), [this](TObject* s) { SceneOverlayItemClick(s); });
  SetMenu(MainMenu);
}

// The right column has a fixed width and the view takes the rest, at least one pixel so that no
// picture gets an empty size. The mouse handlers use the same width as the border: X at or beyond
// it belongs to the column.
int TFormObject3D::ViewWidth() const { return std::max(1, ClientWidth() - kColumnWidth); }
int TFormObject3D::ViewHeight() const { return std::max(1, ClientHeight() - StatusBar->Height()); }

// Keeps the tool, the strip, the status text and the caption in step. The tool number, held to 0
// to 2, is also the number of its status message.
void TFormObject3D::SetTool(int tool) {
  view->tool = std::clamp(tool, 0, 2);
  DrawToolStrip();
  StatusBar->SetSimpleText(Object3DMessageText(view->tool));
  UpdateCaption();
}

// --- The object panel's operations ----------------------------------------------------------------

void TFormObject3D::NewScene() {
  // A new scene starts with a single object, the stage plane, and a reset camera.
  objects.Clear();
  CObject3D* stage = objects.Add();
  stage->SetPlane(364, 273, 1, 1);
  stage->SetColor(0xFF40FF40u);
  // Four and three divisions make square cells on this plane: 364 / 4 and 273 / 3 are both 91.
  stage->divlong = 4;
  stage->divshort = 3;
  stage->PutOnGround(0);
  stage->GetPlaneParams().stage = true;
  stage->SetName(L"Stage");
  scene.GetCamera().Reset();
  view->SetTargetRect(0, 0, targetRect.width, targetRect.height);
  // The old active object is gone after Clear, so the panels are filled from the new list before
  // the window is laid out and drawn.
  UpdatePanels();
  Relayout();
}

// Copies the 3D data of a drawing object into the editor. If it has no object list, the editor's
// present list stays, but the scene and the target size are still taken.
void TFormObject3D::LoadObject(const reru::CMangaVector& object) {
  if (object.GetObjects3D() != nullptr) objects.Assign(*object.GetObjects3D());
  scene.Assign(object.GetScene3D());
  // Set again after the copy, so that the scene works on the editor's own list and not on the one
  // belonging to the source.
  scene.SetList(&objects);
  const reru::NRECT& r = object.GetRect();
  // The view gets the size with its origin at 0, 0; the real position stays in targetRect, where
  // Relayout needs it to render the canvas behind the object.
  view->SetTargetRect(0, 0, r.width, r.height);
  targetRect = r;
  SetTool(0);
  // A freshly loaded object counts as unmodified, so closing the window straight away asks
  // nothing.
  view->SetModified(false);
  UpdatePanels();
  Relayout();
}

// The counterpart of LoadObject. Without a list in the target nothing is stored, not even the
// scene.
void TFormObject3D::StoreObject(reru::CMangaVector& object) const {
  reru::CObjects3DList* list = object.GetObjects3D();
  if (list == nullptr) return;
  list->Assign(objects);
  reru::CScene3D& target = object.GetScene3D();
  target.Assign(scene);
  // The target's scene has to use the target's list; left with the editor's, it would follow later
  // edits here.
  target.SetList(list);
  list->CheckCameraActive();
}

// Space is held down for camera moves while this window is visible, so the key is claimed here for
// that time.
bool TFormObject3D::SwallowsKey(int virtualKey) const { return Visible() && virtualKey == plat::kVkSpace; }

// --- Menus ----------------------------------------------------------------------------------------

void TFormObject3D::ObjectItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  // Commands that add an object are offered while the list is below its capacity, whatever object
  // is active.
  const bool room = objects.Count() < reru::CObjects3DList::kCapacity;
  // Everything that acts on an object starts disabled and is enabled again by kind below; with no
  // active object the early return leaves it so.
  for (TMenuItem* item : {ObjectGroundItem, ObjectBillboardItem, ObjectDupItem, ObjectConvertItem,
                          ObjectConvertBoxItem, ObjectConvertPlaneItem, ObjectConvertRoofItem, ObjectConvertNormalItem,
                          ObjectConvertXItem, ObjectConvertYItem, ObjectConvertZItem, ObjectRotXItem, ObjectRotYItem,
                          ObjectRotZItem, ObjectDeleteItem})
    item->SetEnabled(false);
  for (TMenuItem* item : {ObjectAddBoxItem, ObjectAddPlaneItem, ObjectAddRoofItem, ObjectAddStairwayItem,
                          ObjectAddFileItem})
    item->SetEnabled(room);
  ObjectBillboardItem->SetChecked(a != nullptr && a->billboard);
  if (a == nullptr) return;
  const int kind = a->GetKind();
  const bool camera = kind == CObject3D::kCamera;
  ObjectGroundItem->SetEnabled(a->IsMovable());
  ObjectBillboardItem->SetEnabled(!camera && !a->IsStage());
  ObjectDupItem->SetEnabled(room && a->IsMovable());
  ObjectConvertItem->SetEnabled(!a->IsStage());
  // An object is offered the kinds it is not: a plane can become a box or a roof, a box a plane or
  // a roof. Stairways and models get none of the three.
  ObjectConvertBoxItem->SetEnabled(kind == CObject3D::kPlane || kind == CObject3D::kRoof);
  ObjectConvertPlaneItem->SetEnabled(kind == CObject3D::kBox || kind == CObject3D::kRoof);
  ObjectConvertRoofItem->SetEnabled(kind == CObject3D::kBox || kind == CObject3D::kPlane);
  const bool model = kind == CObject3D::kModel;
  for (TMenuItem* item : {ObjectConvertNormalItem, ObjectConvertXItem, ObjectConvertYItem, ObjectConvertZItem,
                          ObjectRotXItem, ObjectRotYItem, ObjectRotZItem})
    item->SetEnabled(model);
  ObjectDeleteItem->SetEnabled(!a->IsStage());
}

void TFormObject3D::CameraItemClick(TObject*) {
  CameraAddItem->SetEnabled(objects.Count() < reru::CObjects3DList::kCapacity);
  // A negative index means that no camera is marked as the default.
  CameraDefaultItem->SetEnabled(objects.DefaultCameraIndex() >= 0);
}

void TFormObject3D::SceneItemClick(TObject*) {
  SceneCullingItem->SetChecked(scene.GetCulling());
  SceneShadowingItem->SetChecked(scene.GetShadowing());
}

// Names an object from its kind's counter, which is raised first: a counter at 0 gives "Box1".
// Cameras use counter 0 and the other kinds use kind - 1, so kind must be one whose result stays
// inside kWords. A model has no word there.
void TFormObject3D::NameNew(CObject3D* object, int kind) {
  static constexpr const wchar_t* kWords[] = {L"Camera", L"Box", L"Plane", L"Roof", L"Stairway"};
  const int counter = kind == CObject3D::kCamera ? 0 : kind - 1;
  objects.SetCounter(counter, objects.GetCounter(counter) + 1);
  object->SetName(kWords[counter] + std::to_wstring(objects.GetCounter(counter)));
}

// The common end of the add commands. Null means nothing was added, and then neither a counter nor
// the picture changes.
void TFormObject3D::AfterAdd(CObject3D* object) {
  if (object == nullptr) return;
  NameNew(object, object->GetKind());
  UpdatePanels();
  Relayout();
}

void TFormObject3D::ObjectAddBoxItemClick(TObject*) { AfterAdd(objects.AddBox(defaultColor)); }
void TFormObject3D::ObjectAddPlaneItemClick(TObject*) { AfterAdd(objects.AddPlane(defaultColor)); }
void TFormObject3D::ObjectAddRoofItemClick(TObject*) { AfterAdd(objects.AddRoof(defaultColor)); }
void TFormObject3D::ObjectAddStairwayItemClick(TObject*) { AfterAdd(objects.AddStairway(defaultColor)); }

void TFormObject3D::ObjectGroundItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || !a->IsMovable()) return;
  a->PutOnGround(0);
  Redraw();
}

void TFormObject3D::ObjectBillboardItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  // Ctrl and menu paths aside, the same test guards ground, billboard and duplicate: an object
  // that cannot be moved is left as it is.
  if (a == nullptr || !a->IsMovable()) return;
  a->billboard = !a->billboard;
  UpdatePanels();
  Redraw();
}

void TFormObject3D::ObjectDupItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || !a->IsMovable()) return;
  int index = -1;
  // The index is filled in for callers that want the copy's place; here just success matters, and
  // null leaves panels and picture alone.
  if (objects.Duplicate(index) == nullptr) return;
  UpdatePanels();
  Redraw();
}

// A plane has no height, so its box gets 1: a plane of 364 by 273 becomes a box of 364, 1, 273. A
// roof keeps its three sides.
void TFormObject3D::ObjectConvertBoxItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->IsStage()) return;
  if (a->GetKind() == CObject3D::kPlane)
    a->SetBox(a->GetPlaneParams().x, 1, a->GetPlaneParams().z);
  else if (a->GetKind() == CObject3D::kRoof)
    a->SetBox(a->GetRoofParams().x, a->GetRoofParams().y, a->GetRoofParams().z);
  else
    return;
  UpdatePanels();
  Redraw();
}

// The height is dropped and not remembered: a box 100 by 50 by 100 turned into a plane and back
// comes out 1 high.
void TFormObject3D::ObjectConvertPlaneItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->IsStage()) return;
  if (a->GetKind() == CObject3D::kBox)
    a->SetPlane(a->GetBoxParams().x, a->GetBoxParams().z, 1, 1);
  else if (a->GetKind() == CObject3D::kRoof)
    a->SetPlane(a->GetRoofParams().x, a->GetRoofParams().z, 1, 1);
  else
    return;
  UpdatePanels();
  Redraw();
}

// A box keeps its sides and a plane gets a height of 10. The centre starts at 0.5, which is
// position 50 on the roof tab's bar.
void TFormObject3D::ObjectConvertRoofItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->IsStage()) return;
  if (a->GetKind() == CObject3D::kBox)
    a->SetRoof(a->GetBoxParams().x, a->GetBoxParams().y, a->GetBoxParams().z, 0.5);
  else if (a->GetKind() == CObject3D::kPlane)
    a->SetRoof(a->GetPlaneParams().x, 10, a->GetPlaneParams().z, 0.5);
  else
    return;
  UpdatePanels();
  Redraw();
}

void TFormObject3D::ObjectConvertNormalItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kModel) return;
  a->GetMesh().FlipFaces();
  // Normals follow the faces, so they are worked out after the flip.
  a->GetMesh().UpdateNormals(a->GetVertices());
  Redraw();
}

// Mirroring along one axis reverses the turning direction of the faces, and FlipFaces puts it
// right again. This holds for one flag at a time: two mirrored axes cancel out, and the flip would
// then turn the faces inside out.
void TFormObject3D::ObjectMirror(bool x, bool y, bool z) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kModel) return;
  a->GetVertices().Mirror(x, y, z);
  a->GetMesh().FlipFaces();
  a->GetMesh().UpdateNormals(a->GetVertices());
  Redraw();
}

// A rotation keeps the turning direction of the faces, so unlike in ObjectMirror nothing is
// flipped; the normals still have to be worked out from the turned vertices.
void TFormObject3D::ObjectQuarterTurn(bool x, bool y, bool z) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->GetKind() != CObject3D::kModel) return;
  a->GetVertices().RotateQuarter(x, y, z);
  a->GetMesh().UpdateNormals(a->GetVertices());
  Redraw();
}

void TFormObject3D::ObjectDeleteItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr || a->IsStage()) return;
  if (!objects.DeleteActive()) return;
  CObject3D* now = objects.ActiveItem();
  // After a deletion another object may have become active. If it is a camera, the scene takes its
  // view, so that picture and camera tab agree.
  if (now != nullptr && now->GetKind() == CObject3D::kCamera) scene.GetCamera().SetFromParams(now->GetCameraParams());
  UpdatePanels();
  Relayout();
}

void TFormObject3D::ObjectPropItemClick(TObject*) {
  if (objects.ActiveItem() != nullptr) EditObjectProperty(objects.ActiveIndex());
}

void TFormObject3D::CameraAddItemClick(TObject*) {
  if (objects.Count() >= reru::CObjects3DList::kCapacity) return;
  // Counted before the new object joins the list, so that 0 means this is the first camera.
  const int before = objects.CountKind(CObject3D::kCamera);
  CObject3D* camera = objects.Add();
  if (camera == nullptr) return;
  // Appended: the last object. (Taken from the list rather than through Add's out-parameter,
  // whose address GCC 12 at -O3 takes to outlive the call and reports as dangling here.)
  const int index = objects.Count() - 1;
  camera->SetCamera(scene.GetCamera());
  // Named after SetCamera has filled it, from the camera counter.
  NameNew(camera, CObject3D::kCamera);
  // The first camera becomes the default, so there is one for CameraDefaultItemClick to return to.
  if (before == 0) objects.SetDefaultCamera(index);
  UpdatePanels();
  Redraw();
}

// Copies the default camera's stored view into the scene's camera. The active object does not
// change, and later camera moves leave the stored view alone.
void TFormObject3D::CameraDefaultItemClick(TObject*) {
  const int i = objects.DefaultCameraIndex();
  if (i < 0) return;
  scene.GetCamera().SetFromParams(objects.Get(i)->GetCameraParams());
  UpdatePanels();
  Redraw();
}

void TFormObject3D::CameraActiveItemClick(TObject*) {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr) return;
  reru::CCamera3D& camera = scene.GetCamera();
  // The order matters: Reset would undo a target set before it, and UpdateEye has to see the new
  // target to place the eye.
  camera.Reset();
  camera.target = a->position;
  camera.UpdateEye();
  UpdatePanels();
  Redraw();
}

void TFormObject3D::CameraInitItemClick(TObject*) {
  scene.GetCamera().Reset();
  UpdatePanels();
  Redraw();
}

void TFormObject3D::SceneCullingItemClick(TObject*) {
  scene.SetCulling(!scene.GetCulling());
  Redraw();
}

void TFormObject3D::SceneShadowingItemClick(TObject*) {
  scene.SetShadowing(!scene.GetShadowing());
  Redraw();
}

void TFormObject3D::SceneOverlayItemClick(TObject*) {
  SceneOverlayItem->SetChecked(!SceneOverlayItem->Checked());
  Redraw();
  // The view gets the address of canvasPicture, not a finished picture. The Relayout below fills
  // it at the view's size when the overlay is on and redraws without it when it is off.
  view->SetOverlay(SceneOverlayItem->Checked() ? &canvasPicture : nullptr);
  Relayout();
}

// --- Picture ----------------------------------------------------------------------------------------

void TFormObject3D::Relayout() {
  const int vw = ViewWidth(), vh = ViewHeight();
  if (SceneOverlayItem->Checked()) {
    if (targetRect.width <= 0 || targetRect.height <= 0) return;
    reru::CWaitCursorScope wait;
    reru::NRECT fit;
    reru::FitAspect(vw, vh, targetRect.width, targetRect.height, fit);
    // A very narrow target could round to no width or height at all, so each is kept at one pixel
    // or more.
    canvasPicture.Resize(std::max(1, fit.width), std::max(1, fit.height));
    // White first: with no document open, nothing is rendered over it and the overlay is a blank
    // sheet.
    canvasPicture.Fill(0xFFFFFFFFu);
    if (reru::CMangaEngine* engine = ToolWindowHost().Document())
      engine->RenderSampledThumbnail(targetRect, canvasPicture.Width(), canvasPicture.Height(), canvasPicture);
  }
  PaintBoxView->SetBounds(0, 0, vw, vh);
  view->Resize(nullptr, vw, vh);
  PaintBoxTools->SetBounds(vw, 0, kColumnWidth, kToolBarHeight);
  PageControl->SetBounds(vw, kToolBarHeight, kColumnWidth, kPageHeight);
  // The list gets what the tool strip, the tab page and the OK panel leave over: a view height of
  // 467 gives 467 - 133 - 41 - 20 = 273. In a very low window it stays at 1 instead of going
  // negative.
  const int listHeight = std::max(1, vh - kPageHeight - kPanelHeight - kToolBarHeight);
  PaintBoxList->SetBounds(vw, kPageHeight + kToolBarHeight, kColumnWidth - kScrollBarWidth, listHeight);
  ScrollBar->SetBounds(vw + kColumnWidth - kScrollBarWidth, kPageHeight + kToolBarHeight, kScrollBarWidth, listHeight);
  Panel->SetBounds(vw, vh - kPanelHeight, kColumnWidth, kPanelHeight);
  // The mouse handlers pass form coordinates on to the list, so it has to know where its left edge
  // lies in the form.
  listView.SetLeft(vw);
  listView.Resize(kColumnWidth - kScrollBarWidth, listHeight);
  listView.Draw(this);
  DrawToolStrip();
  Present();
}

// Renders view and list again and shows them. A hidden window is skipped, and OnShow draws the
// view when it appears.
void TFormObject3D::Redraw() {
  if (!Visible()) return;
  view->Redraw(nullptr);
  listView.Draw(this);
  Present();
}

// Puts the pictures on screen as they are, without rendering, which makes it cheap enough for
// OnPaint.
void TFormObject3D::Present() {
  PaintBoxView->Present();
  PaintBoxList->Present();
  PaintBoxTools->Present();
}

void TFormObject3D::ShowScene3DView(const reru::CImageViewWin32&) { PaintBoxView->Present(); }

// Copies the list's picture into the buffer PaintBoxList shows, resizing that buffer first when
// the sizes differ so that the copy fills it exactly.
void TFormObject3D::ShowList3D(const reru::CImageViewWin32& picture, int, int) {
  if (listHolder_.Width() != picture.Width() || listHolder_.Height() != picture.Height())
    listHolder_.Resize(picture.Width(), picture.Height());
  listHolder_.Blt(0, 0, picture);
  PaintBoxList->Present();
}

void TFormObject3D::DrawToolStrip() {
  toolStrip.FillChecker(0xFFFFFFFFu, 0xFFE8E8E8u, 10);
  for (int i = 0; i < 3; ++i) {
    toolStrip.Blt(i * 24, 0, toolIcons[i]);
    // The tools not in use are darkened by a quarter, black at 64 of 255, so white drops to about
    // 191 and the current tool stands out.
    if (i != Tool()) toolStrip.BlendRect(i * 24, 0, 24, 20, 0xFF000000u, 64);
  }
  PaintBoxTools->Present();
}

// Builds the status text from the mode FormMouseMove has set. The tests run in rising priority, a
// later one replacing the text of an earlier one, and if none applies the present text stays.
void TFormObject3D::UpdateStatus() {
  CObject3D* a = objects.ActiveItem();
  if (lastX >= ViewWidth() || a == nullptr) return;
  // Fractions are cut towards zero: 1 radian is 57.29 degrees and shows as 57.
  auto whole = [](double v) { return std::to_wstring(static_cast<long long>(std::trunc(v))); };
  auto deg = [&](double r) { return whole(r * 180 / std::numbers::pi); };
  std::wstring text = StatusBar->SimpleText();
  const reru::CCamera3D& camera = scene.GetCamera();
  if (reru::IsKeyDown(plat::kVkMenu) || (statusMode == 0 && Tool() == CScene3DView::kSelect))
    text = Object3DMessageText(10) + whole(camera.distance) + L" cm / " + Object3DMessageText(11) + deg(camera.ry) +
           L" deg ";
  if (statusMode == 1)
    text = Object3DMessageText(4) + deg(a->ry) + L" deg / " + Object3DMessageText(5) + deg(a->rx) + L" deg / " +
           Object3DMessageText(6) + deg(a->rz) + L" deg " + Object3DMessageText(7);
  // Mode 2 means the view refused the action; the stage has a message of its own.
  if (statusMode == 2) text = Object3DMessageText(a->IsStage() ? 9 : 8);
  StatusBar->SetSimpleText(text);
}

void TFormObject3D::UpdateCaption() { SetCaption(Object3DMessageText(Tool() == CScene3DView::kMove ? 21 : 20)); }

// Works from the weakest rule to the strongest: the tool's pointer, then the camera keys, then the
// plain arrow over the right column. Without an active object the pointer stays as it is.
void TFormObject3D::UpdateCursor() {
  CObject3D* a = objects.ActiveItem();
  if (a == nullptr) return;
  TCursor cursor = crDefault;
  if (Tool() != CScene3DView::kSelect) {
    // A move or turn of an object that cannot be moved shows the "no" pointer, except while Alt is
    // down, when the mouse works the camera.
    if (a->IsMovable())
      cursor = Tool() == CScene3DView::kMove ? crSizeAll : crDefault;
    else if (!reru::IsKeyDown(plat::kVkMenu))
      cursor = crNo;
  }
  const bool ctrl = reru::IsKeyDown(plat::kVkControl);
  if (CameraKey() && !ctrl) cursor = crHandPoint;
  if (CameraKey() && ctrl) cursor = kZoomInCursor;
  if (lastX >= ViewWidth()) cursor = crDefault;
  // This runs from a 50 ms timer as well, so the pointer is set just when it changes.
  if (PaintBoxView->Cursor() != cursor) PaintBoxView->SetCursor(cursor);
}

// --- Input ------------------------------------------------------------------------------------------

void TFormObject3D::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // Left, right and other buttons become 1, 2 and 4, the codes the view and the list are given.
  button = Button == mbLeft ? 1 : Button == mbRight ? 2 : 4;
  buttonDown = true;
  const int vw = ViewWidth();
  // Kept to see whether the click chose another object; the panels are refilled just in that case.
  const int before = objects.ActiveIndex();
  if (X < vw) {
    view->MouseDown(this, X, Y, button);
    if (objects.ActiveIndex() != before) {
      UpdatePanels();
      listView.Draw(this);
    }
  } else {
    if (Y >= kToolBarHeight) {
      listView.MouseDown(this, X, Y, button);
      if (objects.ActiveIndex() != before) UpdatePanels();
    } else {
      // The icons are 24 wide from the column's left edge: 50 pixels in is tool 2, and from 72 on
      // there is no tool and the click changes none.
      const int tool = (X - vw) / 24;
      if (tool < 3) SetTool(tool);
    }
    reru::CWaitCursorScope wait;
    Redraw();
  }
  UpdateCaption();
}

void TFormObject3D::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  UpdateCursor();
  const int result = view->MouseMove(this, X, Y);
  // Turns the view's answer into the status mode: 1 shows the object's angles, 2 the refusal, 0
  // the camera or tool text.
  statusMode = result == CScene3DView::kRotated ? 1 : result == CScene3DView::kRefused ? 2 : 0;
  UpdateStatus();
  if (X >= ViewWidth()) listView.MouseMove(this, X, Y);
  lastX = X;
  lastY = Y;
}

void TFormObject3D::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int) {
  reru::CWaitCursorScope wait;
  buttonDown = false;
  view->MouseUp();
  // The drag state is asked for before the list's MouseUp ends it. A drag may have changed the
  // objects' order or state, so the panels are refilled after it but not after a plain click.
  if (X >= ViewWidth() && listView.IsDragging()) {
    listView.MouseUp(this);
    UpdatePanels();
  } else if (X >= ViewWidth()) {
    listView.MouseUp(this);
  }
  // The mouse may have moved the scene's camera away from the stored one, or back to it.
  UpdateCameraButton();
  if (Tool() == CScene3DView::kRotate) {
    statusMode = 1;
    UpdateStatus();
  }
}

// The event carries no position, so the last mouse move tells whether the pointer is over the
// column. A row of -1 means no object to open.
void TFormObject3D::FormDblClick(TObject*) {
  if (lastX < ViewWidth()) return;
  const int row = listView.DoubleClick(this);
  if (row != -1) EditObjectProperty(row);
}

void TFormObject3D::FormMouseWheel(bool down) {
  if (down)
    view->ZoomIn(this);
  else
    view->ZoomOut(this);
  UpdateStatus();
  UpdateCameraButton();
}

void TFormObject3D::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  // Digits, "-" and the arrows typed into a size or position box are the box's, not tool keys,
  // zoom or turns.
  if (TextEntryHasFocus(*this)) return;
  view->KeyDown(this, Key);
  // The codes of 1, 2 and 3 on the main keyboard and on the number pad; the row index is the tool
  // number.
  const int picks[3][2] = {{49, 97}, {50, 98}, {51, 99}};
  for (int tool = 0; tool < 3; ++tool) {
    if (reru::IsKeyDown(picks[tool][0]) || reru::IsKeyDown(picks[tool][1])) {
      // Set before Redraw so that the picture is drawn for the new tool; SetTool then brings
      // strip, status text and caption into line.
      view->tool = tool;
      Redraw();
      SetTool(tool);
      break;
    }
  }
  UpdateCursor();
}

void TFormObject3D::FormCloseQuery(TObject*, bool& CanClose) {
  CanClose = true;
  if (view->IsModified()) CanClose = reru::MsgBox(this, Object3DMessageText(22), 1, 2) == 3;
}

void TFormObject3D::BitBtnOkClick(TObject*) {
  // Cleared before the result is set, because FormCloseQuery asks for as long as the view counts
  // as modified, and accepted edits need no question.
  view->SetModified(false);
  SetModalResult(mrOk);
}
