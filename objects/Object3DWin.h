#pragma once
// TFormObject3D: the modal editor of a 3D perspective guide's scene. It edits private copies of
// the object's list and scene in an interactive view, with menus to add, convert and delete
// objects, per-kind tabs for their sizes and divisions, and model import. The object panel
// prepares it with NewScene or LoadObject and, after OK, writes the copies back with
// StoreObject; the window itself records no undo step and changes no document data.

#include <array>
#include <vector>
#include <cstdint>
#include <string>

#include "forms/helpers/HookMessage.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "image/Rect.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "objects/scene3d/Scene3DView.h"
#include "panels/tools/List3DView.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaVector;
}

class TFormObject3D : public TForm, public reru::IScene3DViewWindow, public reru::IList3DWindow {
 public:
  explicit TFormObject3D(TComponent* Owner);
  ~TFormObject3D() override;

  // The column right of the view: tools, property pages, the object list and OK. The list shows
  // each object's kind and size in one line; the column leaves it room for a stairway of three
  // ten-metre sides.
  static constexpr int kColumnWidth = 256;
  // The view's width when the window opens.
  static constexpr int kDesignViewWidth = 485;

  // --- What the object panel calls ------------------------------------------------------------
  // A fresh scene holding only the stage, for the target rectangle stored beforehand.
  void NewScene();
  // Copies of the object's list and scene; the target rectangle becomes the object's rectangle.
  void LoadObject(const reru::CMangaVector& object);
  // Writes the copies into the object; a camera never stays the active object.
  void StoreObject(reru::CMangaVector& object) const;
  // True for a Space key-down while the window is visible: the editor reads Space through the
  // key state, so the frame drops the message before it can press a focused button.
  bool SwallowsKey(int virtualKey) const;

  reru::NRECT targetRect{0, 0, 0, 0};
  reru::CObjects3DList backupList;
  reru::CScene3D backupScene;

  // --- Designer controls ----------------------------------------------------------------------
  TMainMenu* MainMenu = nullptr;
  TMenuItem* ObjectItem = nullptr;
  TMenuItem* ObjectAddBoxItem = nullptr;
  TMenuItem* ObjectAddPlaneItem = nullptr;
  TMenuItem* ObjectAddRoofItem = nullptr;
  TMenuItem* ObjectAddStairwayItem = nullptr;
  TMenuItem* ObjectAddFileItem = nullptr;
  TMenuItem* ObjectGroundItem = nullptr;
  TMenuItem* ObjectBillboardItem = nullptr;
  TMenuItem* ObjectDupItem = nullptr;
  TMenuItem* ObjectConvertItem = nullptr;
  TMenuItem* ObjectConvertBoxItem = nullptr;
  TMenuItem* ObjectConvertPlaneItem = nullptr;
  TMenuItem* ObjectConvertRoofItem = nullptr;
  TMenuItem* ObjectConvertNormalItem = nullptr;
  TMenuItem* ObjectConvertXItem = nullptr;
  TMenuItem* ObjectConvertYItem = nullptr;
  TMenuItem* ObjectConvertZItem = nullptr;
  TMenuItem* ObjectRotXItem = nullptr;
  TMenuItem* ObjectRotYItem = nullptr;
  TMenuItem* ObjectRotZItem = nullptr;
  TMenuItem* ObjectDeleteItem = nullptr;
  TMenuItem* ObjectPropItem = nullptr;
  TMenuItem* CameraItem = nullptr;
  TMenuItem* CameraAddItem = nullptr;
  TMenuItem* CameraDefaultItem = nullptr;
  TMenuItem* CameraActiveItem = nullptr;
  TMenuItem* CameraInitItem = nullptr;
  TMenuItem* SceneItem = nullptr;
  TMenuItem* SceneCullingItem = nullptr;
  TMenuItem* SceneShadowingItem = nullptr;
  TMenuItem* SceneOverlayItem = nullptr;

  TPaintBox* PaintBoxView = nullptr;
  TPaintBox* PaintBoxTools = nullptr;
  TPaintBox* PaintBoxList = nullptr;
  TPageControl* PageControl = nullptr;
  TTabSheet* TabSheetBox = nullptr;
  TTabSheet* TabSheetPlane = nullptr;
  TTabSheet* TabSheetCamera = nullptr;
  TTabSheet* TabSheetRoof = nullptr;
  TTabSheet* TabSheetStairway = nullptr;
  TTabSheet* TabSheetObj = nullptr;
  TEdit *EditBoxX = nullptr, *EditBoxY = nullptr, *EditBoxZ = nullptr;
  TEdit *EditBoxDivLong = nullptr, *EditBoxDivShort = nullptr;
  TUpDown *UpDownBoxDivLong = nullptr, *UpDownBoxDivShort = nullptr;
  TLabel* LabelBoxLong = nullptr;
  TEdit *EditPlaneX = nullptr, *EditPlaneZ = nullptr;
  TEdit *EditPlaneDivLong = nullptr, *EditPlaneDivShort = nullptr;
  TUpDown *UpDownPlaneDivLong = nullptr, *UpDownPlaneDivShort = nullptr;
  TLabel* LabelPlaneLong = nullptr;
  TLabel *LabelPlaneLongValue = nullptr, *LabelPlaneShortValue = nullptr;
  TComboBox* ComboBoxPlaneTemplate = nullptr;
  TTrackBar *TrackBarCameraAngle = nullptr, *TrackBarCameraRot = nullptr;
  TLabel *LabelCameraAngleValue = nullptr, *LabelCameraRotValue = nullptr;
  TCheckBox* CheckBoxDefaultCamera = nullptr;
  TButton* ButtonCameraUpdate = nullptr;
  TEdit *EditRoofX = nullptr, *EditRoofY = nullptr, *EditRoofZ = nullptr;
  TEdit *EditRoofDivLong = nullptr, *EditRoofDivShort = nullptr;
  TUpDown *UpDownRoofDivLong = nullptr, *UpDownRoofDivShort = nullptr;
  TLabel* LabelRoofLong = nullptr;
  TTrackBar* TrackBarRoofCenter = nullptr;
  TLabel* LabelRoofCenterValue = nullptr;
  TEdit *EditStairwayX = nullptr, *EditStairwayY = nullptr, *EditStairwayZ = nullptr;
  TEdit *EditStairwayDivLong = nullptr, *EditStairwayDivShort = nullptr, *EditStairwayStep = nullptr;
  TUpDown *UpDownStairwayDivLong = nullptr, *UpDownStairwayDivShort = nullptr, *UpDownStairwayStep = nullptr;
  TLabel* LabelStairwayLong = nullptr;
  TEdit *EditObjX = nullptr, *EditObjY = nullptr, *EditObjZ = nullptr;
  TCheckBox* CheckBoxObjAspect = nullptr;
  TScrollBar* ScrollBar = nullptr;
  TPanel* Panel = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TStatusBar* StatusBar = nullptr;
  TTimer* Timer = nullptr;

  // --- State --------------------------------------------------------------------------------
  reru::CObjects3DList objects;
  reru::CScene3D scene;
  reru::CScene3DView* view = nullptr;
  reru::CMangaViewList3D listView;
  std::uint32_t defaultColor = 0xFF40FF40u;
  int statusMode = 0;
  int button = 0;
  bool buttonDown = false;
  int lastX = 0;
  int lastY = 0;
  reru::CImageViewWin32 toolStrip{kColumnWidth, 20};
  reru::CImageViewWin32 canvasPicture{8, 8};
  std::array<reru::CImage32, 3> axisIcons;
  std::array<reru::CImage32, 3> toolIcons;

  int Tool() const { return view ? view->tool : 0; }
  void SetTool(int tool);
  int ViewWidth() const;
  int ViewHeight() const;

  // --- Handlers -----------------------------------------------------------------------------
  void ObjectItemClick(TObject* Sender);
  void CameraItemClick(TObject* Sender);
  void SceneItemClick(TObject* Sender);
  void ObjectAddBoxItemClick(TObject* Sender);
  void ObjectAddPlaneItemClick(TObject* Sender);
  void ObjectAddRoofItemClick(TObject* Sender);
  void ObjectAddStairwayItemClick(TObject* Sender);
  void ObjectAddFileItemClick(TObject* Sender);
  void ObjectGroundItemClick(TObject* Sender);
  void ObjectBillboardItemClick(TObject* Sender);
  void ObjectDupItemClick(TObject* Sender);
  void ObjectConvertBoxItemClick(TObject* Sender);
  void ObjectConvertPlaneItemClick(TObject* Sender);
  void ObjectConvertRoofItemClick(TObject* Sender);
  void ObjectConvertNormalItemClick(TObject* Sender);
  void ObjectMirror(bool x, bool y, bool z);
  void ObjectQuarterTurn(bool x, bool y, bool z);
  void ObjectDeleteItemClick(TObject* Sender);
  void ObjectPropItemClick(TObject* Sender);
  void CameraAddItemClick(TObject* Sender);
  void CameraDefaultItemClick(TObject* Sender);
  void CameraActiveItemClick(TObject* Sender);
  void CameraInitItemClick(TObject* Sender);
  void SceneCullingItemClick(TObject* Sender);
  void SceneShadowingItemClick(TObject* Sender);
  void SceneOverlayItemClick(TObject* Sender);

  // Reads a model file and appends it to the list; false (after message 3) when it cannot be
  // used, with the list unchanged.
  bool ImportModel(const std::wstring& path);

  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormDblClick(TObject* Sender);
  void FormMouseWheel(bool down);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void BitBtnOkClick(TObject* Sender);

  // --- Tabs ---------------------------------------------------------------------------------
  void UpdatePanels();
  void UpdateCameraButton();
  void ApplyBoxPanel();
  void ApplyPlanePanel();
  void ApplyRoofPanel(bool fromTrackBar = false);
  void ApplyStairwayPanel();
  void ApplyCameraPanel();
  void ApplyModelPanel();
  // A typed key in a size box: the decimal-point keys wait for the digits that follow.
  void SizeKeyUp(TEdit* edit, std::uint16_t key);
  void ObjSizeKeyUp(int axis, std::uint16_t key);
  void StepDivision(TEdit* edit, int delta);
  void ComboBoxPlaneTemplateSelect(TObject* Sender);
  void ButtonCameraUpdateClick(TObject* Sender);

  // --- Picture ------------------------------------------------------------------------------
  void Relayout();
  void Redraw();
  void Present();
  void UpdateStatus();
  void UpdateCaption();
  void UpdateCursor();
  void DrawToolStrip();
  void EditObjectProperty(int index);

  void ShowScene3DView(const reru::CImageViewWin32& picture) override;
  void ShowList3D(const reru::CImageViewWin32& picture, int x, int y) override;

 private:
  void BuildMenus();
  void BuildTabs();
  void NameNew(reru::CObject3D* object, int kind);
  void AfterAdd(reru::CObject3D* object);
  void ShowOnlyTab(TTabSheet* sheet);
  void EqualSides(bool equal, TLabel* label, TEdit* edit, TUpDown* upDown);
  bool ReadDivisions(TEdit* longEdit, TEdit* shortEdit, int& divLong, int& divShort) const;
  // The boxes of sizes, divisions and steps of every tab.
  std::vector<TEdit*> SizeBoxes() const;

  std::array<CHookMessage, 33> hooks_;
  reru::CImageViewWin32 listHolder_{8, 8};
  bool filling_ = false;
  bool translated_ = false;
};

extern TFormObject3D* FormObject3D;
