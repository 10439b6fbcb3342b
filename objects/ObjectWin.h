#pragma once
// TFormObject: the object panel, a stay-on-top tool window beside the layer panel. For a vector
// layer of the active document it lists the layer's objects (reru::CMangaViewObject draws and hit
// tests the rows) and carries the Object and Select menus; for any other layer it shows the
// layer's information page, whose rows open the binarisation, levels and halftone dialogs.
// Without a document it is an empty grey area.
//
// Object commands (ObjectWinCommands.cpp), cut, copy and paste of objects between documents and
// the vector layer files (ObjectWinClipboard.cpp) keep no state of their own: every handler works
// on the active document through the tool window host, and on other open documents through the
// object panel host.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaVector.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "objects/ObjectRecord.h"
#include "panels/tools/ObjectListView.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/Menus.h"

namespace reru {
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaVector;
}  // namespace reru

class TFormObject : public TForm, private reru::IObjectListWindow {
 public:
  static constexpr int kClientWidth = 204;
  static constexpr int kClientHeight = 350;
  static constexpr int kScrollBarWidth = 17;
  static constexpr int kDefaultWidth = 212;
  static constexpr int kDefaultHeight = 225;
  static constexpr int kAutoScrollStep = 20;
  static constexpr int kIconSize = 12;
  static constexpr int kLineItems = 8;
  // UpdateForms bits the commands send.
  static constexpr std::uint32_t kAfterDelete = 0x81;
  static constexpr std::uint32_t kAfterChange = 0x8A0;
  static constexpr std::uint32_t kAfterTransform = 0xA20;

  explicit TFormObject(TComponent* Owner);
  ~TFormObject() override;

  // --- Components ---------------------------------------------------------------------------------
  TScrollBar* ScrollBarY = nullptr;
  // The list area left of the scroll bar, where the list view's picture shows.
  TPaintBox* PaintBoxList = nullptr;
  TMainMenu* MainMenu = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  TMenuItem* ObjectItem = nullptr;
  TMenuItem* ObjectAddItem = nullptr;
  TMenuItem* ObjectAddRectItem = nullptr;
  TMenuItem* ObjectAddEllipseItem = nullptr;
  TMenuItem* ObjectAddPolygonItem = nullptr;
  TMenuItem* ObjectAddFrameItem = nullptr;
  TMenuItem* ObjectAddFrameRectItem = nullptr;
  TMenuItem* ObjectAddTextItem = nullptr;
  TMenuItem* ObjectAddImageItem = nullptr;
  TMenuItem* ObjectAddComicItem = nullptr;
  TMenuItem* ObjectAdd3DItem = nullptr;
  TMenuItem* ObjectCopyItem = nullptr;
  TMenuItem* ObjectTransformItem = nullptr;
  TMenuItem* ObjectMoveItem = nullptr;
  TMenuItem* ObjectCenterItem = nullptr;
  TMenuItem* ObjectMirrorItem = nullptr;
  TMenuItem* ObjectUpsideItem = nullptr;
  TMenuItem* ObjectStretchItem = nullptr;
  TMenuItem* ObjectStretchFixedItem = nullptr;
  TMenuItem* ObjectConvertItem = nullptr;
  TMenuItem* ObjectConvertPolygonItem = nullptr;
  TMenuItem* ObjectConvertFrameItem = nullptr;
  TMenuItem* ObjectConvertFrameRectItem = nullptr;
  TMenuItem* ObjectConvertImageItem = nullptr;
  TMenuItem* ObjectImportItem = nullptr;
  TMenuItem* ObjectImportFileItem = nullptr;
  TMenuItem* ObjectExportItem = nullptr;
  TMenuItem* ObjectPropertyItem = nullptr;
  TMenuItem* ObjectDeleteItem = nullptr;
  TMenuItem* SelectItem = nullptr;
  TMenuItem* SelectAllItem = nullptr;
  TMenuItem* SelectInverseItem = nullptr;
  // L80Item .. L10Item: 80 - 10 i lines.
  std::array<TMenuItem*, kLineItems> lineItems{};

  // --- Run-time state -------------------------------------------------------------------------------
  bool firstActivation = true;
  // Whether the panel is shown at the next start ("Visible").
  bool visibleSetting = false;
  std::unique_ptr<reru::CMangaViewObject> listView;
  // The kind icons handed to the list view, by its icon index.
  std::array<reru::CImageViewWin32, reru::CMangaViewObject::kIconCount> icons;
  // The pointer was last seen over the list.
  bool mouseInside = false;
  // What the list area shows.
  reru::CImageViewWin32 picture;

  // --- Window ---------------------------------------------------------------------------------------
  void Redraw();
  void UpdateCaption();
  void StoreScrollPosition();
  // Width 212, height 225, left of the layer panel, bottom-aligned with the main window above its
  // status bar; shown.
  void SetDefaultPosition();
  // "Left", "Top", "Width", "Height", "Visible" to "ObjectWindow".
  void SaveConfig();
  // Drag auto-scroll, from the main window's watch timer: with the cursor's client y.
  void AutoScroll();
  void AutoScrollAt(int clientY);
  // The pointer's client position decides whether it is over the list.
  void CheckMouseLeave();
  void CheckMouseLeaveAt(TPoint client);
  // The object list of the active document's current vector layer; null otherwise.
  reru::CMangaVectors* ActiveVectorList();
  // The 1-bit layer's halftone pop-up line count.
  void SetHalftoneLines(int lines);
  // The property command: the object at the index, or the information row under the pointer on
  // a raster layer.
  void OpenProperty(int index);
  // The view centres on the object when the object's centre lies outside it.
  void BringIntoView(const reru::CMangaVector& object);

  // --- Adding objects -------------------------------------------------------------------------------
  // The Add submenu: each asks its dialog, inserts the new object at the layer's insert position
  // with one undo step and refreshes the windows. Shapes (ObjectWinAddShapes.cpp): kind 1
  // rectangle, 3 ellipse, 6 frame rectangle, 5 frame.
  void AddShapeObject(int kind);
  void AddPolygonObject();
  void Add3DObject();
  // Directly above the active object, a copy of it.
  void DuplicateObject();
  // Text (ObjectWinText.cpp): at the canvas point under the view's centre, or at (x, y).
  void AddTextAtViewCentre();
  void AddTextAt(int x, int y);
  // The face goes to the front of the ten recent fonts.
  void PushRecentFont(const std::wstring& face);
  // Image and comic guide (ObjectWinImageComic.cpp).
  void AddImageObject();
  // False, with the user told, when the picture cannot be read.
  bool AddImageFile(const std::wstring& path);
  void AddComicObject();
  // After an object was added or its dialog applied: the layer's objects rendered again, the
  // document window redrawn with fresh caches, the navigator, the layer list, the undo buttons
  // and this panel's layout.
  void RefreshAfterAdd();

  // --- The property dialogs, by object type (OpenProperty's second half) ----------------------------
  // Each keeps the object's state while its dialog previews, puts it back on Cancel and records
  // one undo step on OK. Several: two or more objects are selected.
  void EditTextObject(reru::CMangaVector& object, int layerIndex, int index, bool several);
  void EditImageObject(reru::CMangaVector& object, int layerIndex, int index);
  void EditComicObject(reru::CMangaVector& object, int layerIndex, int index);
  void Edit3DObject(reru::CMangaVector& object, int layerIndex, int index);
  // Rectangles, polygons, ellipses, frames, frame rectangles, strokes and lines.
  void EditShapeObject(reru::CMangaVector& object, int layerIndex, int index);

  // --- Commands -------------------------------------------------------------------------------------
  void DeleteObjects();
  void SelectAllObjects();
  void SelectInverseObjects();
  void MoveObjects();
  void CenterObjects();
  void MirrorObjects();
  void FlipObjects();
  // By percentages read from the zoom dialog; in place keeps each object's corner.
  void StretchObjects(bool inPlace);
  // The same with the factors given (sx, sy of 1.0 = 100 %); false, with nothing recorded, for a
  // factor that is not finite or not above 0.
  bool StretchObjectsBy(double sx, double sy, bool inPlace);
  void ConvertToPolygon();
  void ConvertToFrame();
  void ConvertToFrameRect();
  void CopyObjectImage();
  void RefreshAfterTransform();

  // --- Clipboard and files --------------------------------------------------------------------------
  void CopyObjects();
  void CutObjects();
  void PasteObjects();
  bool CanPasteObjects();
  void MarkCutObjects();
  void ClearClipboardRecord();
  // The document the record names with its layer, the indices and the objects; false when the
  // clipboard holds no valid object record or it no longer matches its document.
  struct TClipboardObjects {
    std::int32_t kind = 0;
    reru::CMangaEngine* document = nullptr;
    reru::CMangaUndo* undo = nullptr;
    int layer = -1;
    std::vector<int> indices;
    std::vector<reru::CMangaVector*> objects;
  };
  bool ReadClipboardObjects(TClipboardObjects& out);
  void ExportDialog();
  // False when the file could not be written (the user has been told).
  bool ExportFile(const std::wstring& path);
  void ImportDialog();
  // False when the file could not be read; then nothing changed and nothing was recorded.
  bool ImportFile(const std::wstring& path);

  // --- Handlers -------------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormDblClick(TObject* Sender);
  void FormMouseEnter(TObject* Sender);
  void FormMouseLeave(TObject* Sender);
  void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ScrollBarYChange(TObject* Sender);
  void ScrollBarYScroll(TObject* Sender);
  void ObjectItemClick(TObject* Sender);
  void SelectItemClick(TObject* Sender);

 private:
  void BuildMenus();
  void BuildIcons();
  // After a release with the right button or Ctrl: the halftone line pop-up on a 1-bit layer
  // with the halftone binarisation.
  void HalftonePopup(int x, int y);
  // The information rows of a raster layer at the list view's last pointer y.
  void OpenInformationRow();
  void PutObjectsOnClipboard(std::int32_t kind);
  void ShowObjectList(const reru::CImageViewWin32& image, int x, int y) override;
  bool creating_ = true;
  bool painting_ = false;
};

extern TFormObject* FormObject;
