#pragma once
// TFormLayer: the layer panel, a floating tool window beside the main window. It shows the layer
// list of the active document window (CMangaViewLayer), the blend mode, opacity and flag controls
// of the current layer, the add and remove buttons, a status line with memory figures, its own
// menus (Layer, Edit, Convert) and the row popups. It keeps no document data: every handler works
// on the active document window through the tool window host, and shows an empty panel without
// one. Other windows call its refresh entry points after they change layers.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/helpers/HookMessage.h"
#include "imaging/TrackBars.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "panels/tools/CustomLayerWin.h"
#include "panels/tools/LayerListView.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaEngine;
class CMangaLayer;
class CMangaView;
}  // namespace reru

class TFormLayer : public TForm,
                   public reru::TFormMessages<LayerMessageText, reru::MessageArgs::FilledInU>,
                   private reru::ILayerListWindow {
 public:
  // Design geometry.
  static constexpr int kClientWidth = 234;
  static constexpr int kClientHeight = 365;
  static constexpr int kPanelHeight = 73;
  static constexpr int kOpPanelHeight = 22;
  static constexpr int kStatusBarHeight = 19;
  static constexpr int kScrollBarWidth = 17;
  static constexpr int kDefaultWidth = 230;
  static constexpr int kDefaultHeight = 390;
  static constexpr int kPresets = 8;
  // Drag auto-scroll step and the hover preview's delay.
  static constexpr int kAutoScrollStep = 20;
  static constexpr std::uint32_t kPreviewDelayMs = 400;
  // The platform's drag cursor.
  static constexpr TCursor kDragCursor = crDrag;
  // Refresh bits after the layer list changed its structure: layer panel layout, canvas
  // re-layout, object window layout, navigator.
  static constexpr std::uint32_t kStructureChanged = 0xAA0;

  explicit TFormLayer(TComponent* Owner);
  ~TFormLayer() override;

  // --- Components ---------------------------------------------------------------------------------
  TPanel* Panel = nullptr;
  TLabel* LabelMode = nullptr;
  TLabel* LabelAlpha = nullptr;
  TComboBox* ComboBoxBlend = nullptr;
  TPaintBox* PaintBoxAlpha = nullptr;
  TLabel* LabelAlphaValue = nullptr;
  TCheckBox* CheckBoxProtect = nullptr;
  TCheckBox* CheckBoxClipping = nullptr;
  TCheckBox* CheckBoxLock = nullptr;
  TScrollBar* ScrollBarY = nullptr;
  TPanel* PanelLayerOp = nullptr;
  TSpeedButton* SpeedButtonAdd1 = nullptr;
  TSpeedButton* SpeedButtonAdd8 = nullptr;
  TSpeedButton* SpeedButtonAdd32 = nullptr;
  TSpeedButton* SpeedButtonAddVector = nullptr;
  TSpeedButton* SpeedButtonAddCustom = nullptr;
  TSpeedButton* SpeedButtonAddFolder = nullptr;
  TSpeedButton* SpeedButtonRemove = nullptr;
  TStatusBar* StatusBar = nullptr;
  // The list area: what the list view draws is shown here.
  TPaintBox* PaintBoxList = nullptr;
  // Hidden pictures handed to the list view.
  TImage* ImagePin = nullptr;
  TImage* ImagePin2 = nullptr;
  TImage* ImageDraft = nullptr;
  TImage* ImageLock = nullptr;
  TImage* ImageClip = nullptr;
  TImage* ImageFolderOpen = nullptr;
  TImage* ImageFolderClose = nullptr;
  TImage* ImageLayerColor = nullptr;
  TImage* ImageLayerGray = nullptr;
  TImage* ImageLayerMono = nullptr;
  TImage* ImageLayerVector = nullptr;
  TImage* ImageLayerMask = nullptr;
  TImage* ImageLayerMaskInv = nullptr;
  TImage* ImageLayerText = nullptr;

  TMainMenu* MainMenu = nullptr;
  TMenuItem* LayerItem = nullptr;
  TMenuItem* LayerAdd1Item = nullptr;
  TMenuItem* LayerAdd8Item = nullptr;
  TMenuItem* LayerAdd32Item = nullptr;
  TMenuItem* LayerAdd64Item = nullptr;
  TMenuItem* LayerAddVectorItem = nullptr;
  TMenuItem* LayerAddFolderItem = nullptr;
  TMenuItem* LayerAddMaskItem = nullptr;
  TMenuItem* LayerAddStencilItem = nullptr;
  TMenuItem* LayerAddCustomItem = nullptr;
  TMenuItem* LayerAddCustomCurrentItem = nullptr;
  TMenuItem* LayerAddFileItem = nullptr;
  TMenuItem* LayerCopyItem = nullptr;
  TMenuItem* LayerRasterItem = nullptr;
  TMenuItem* LayerCombineFolderItem = nullptr;
  TMenuItem* LayerMaskItem = nullptr;
  TMenuItem* LayerMaskInverseItem = nullptr;
  TMenuItem* LayerPropertyItem = nullptr;
  TMenuItem* LayerDeleteItem = nullptr;
  TMenuItem* EditItem = nullptr;
  TMenuItem* EditMergeItem = nullptr;
  TMenuItem* EditMergeFolderItem = nullptr;
  TMenuItem* EditStretchItem = nullptr;
  TMenuItem* EditRotateItem = nullptr;
  TMenuItem* EditRotateMirrorItem = nullptr;
  TMenuItem* EditRotateUpsideItem = nullptr;
  TMenuItem* EditRotateRightItem = nullptr;
  TMenuItem* EditRotateLeftItem = nullptr;
  TMenuItem* EditRotate180Item = nullptr;
  TMenuItem* EditRotateRadItem = nullptr;
  TMenuItem* EditMoveItem = nullptr;
  TMenuItem* EditMoveOffsetItem = nullptr;
  TMenuItem* EditMoveTopLeftItem = nullptr;
  TMenuItem* EditMoveTopCenterItem = nullptr;
  TMenuItem* EditMoveTopRightItem = nullptr;
  TMenuItem* EditMoveLeftCenterItem = nullptr;
  TMenuItem* EditMoveCenterItem = nullptr;
  TMenuItem* EditMoveRightCenterItem = nullptr;
  TMenuItem* EditMoveBottomLeftItem = nullptr;
  TMenuItem* EditMoveBottomCenterItem = nullptr;
  TMenuItem* EditMoveBottomRightItem = nullptr;
  // The nine above, top left .. bottom right in reading order.
  std::array<TMenuItem*, 9> editMoveAlignItems{};
  TMenuItem* EditExpandItem = nullptr;
  TMenuItem* EditContractItem = nullptr;
  TMenuItem* EditHomogenItem = nullptr;
  TMenuItem* EditFillHoleItem = nullptr;
  TMenuItem* EditFore2LayerItem = nullptr;
  TMenuItem* EditLayer2ForeItem = nullptr;
  TMenuItem* EtcDetailViewItem = nullptr;
  TMenuItem* ConvertItem = nullptr;
  TMenuItem* Convert1bppItem = nullptr;
  TMenuItem* Convert8bppItem = nullptr;
  TMenuItem* Convert32bppItem = nullptr;
  TMenuItem* ConvertHalftoneItem = nullptr;
  TMenuItem* ConvertAlphaItem = nullptr;
  TMenuItem* ConvertBrightItem = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  TMenuItem* PopupFore2Layer = nullptr;
  TMenuItem* PopupLayer2Fore = nullptr;
  TMenuItem* PopupCombineFolder = nullptr;
  TMenuItem* PopupSelectImport = nullptr;
  TMenuItem* PopupSelectImportAdd = nullptr;
  TPopupMenu* PopupMenuCustom = nullptr;

  // --- Form state ---------------------------------------------------------------------------------
  std::unique_ptr<reru::CMangaViewLayer> listView;
  std::array<reru::CImage32, 7> kindIcons;
  reru::CImage32 pinIcon;
  reru::CImage32 pin2Icon;
  reru::CImage32 draftIcon;
  reru::CImage32 lockIcon;
  reru::CImage32 clipIcon;
  reru::CImage32 folderOpenIcon;
  reru::CImage32 folderCloseIcon;
  reru::CImage32 gearIcon;
  reru::CMultiTrackBar opacityBar;
  // Code of the last press in the list: 1 left, 2 right, 4 middle.
  int buttonCode = 1;
  // Layer shown as the hover preview on the canvas; -1 for none.
  int previewLayer = -1;
  std::uint32_t pressTime = 0;
  // The window's visibility as the settings keep it.
  bool visibleSetting = false;
  bool pointerInside = false;
  bool firstActivation = true;
  std::array<CHookMessage, 4> keyHooks;
  std::array<CCustomLayer, kPresets> customPresets;
  std::array<TMenuItem*, kPresets> layerAddCustomItems{};
  std::array<TMenuItem*, kPresets> customItems{};
  // The picture PaintBoxList shows.
  reru::CImageViewWin32 listPicture{0, 0};

  // --- Entry points -------------------------------------------------------------------------------
  void RedrawList();
  void UpdateControls();
  void UpdateStatus();
  // "Undo 3.00 MB / Total 12 MB" from the bytes of the undo history, the document's layers and
  // the view's caches.
  static std::wstring StatusText(std::uint64_t undoBytes, std::uint64_t documentBytes, std::uint64_t viewBytes);
  void ScrollToCurrent();
  void EndLayerPreview();
  bool IsLayerPreviewing() const { return previewLayer != -1; }
  // Renders the hover preview of the preview layer again (refresh bit 0x400000).
  void RenderPreview();
  // Drag auto-scroll from the main window's timer, with the pointer's client y; a pointer resting
  // on a row gets its preview here once the delay has passed.
  void AutoScroll();
  void AutoScrollAt(int clientY);
  void DefaultPlacement();
  void SaveSettings();
  void FillBlendList(TComboBox* combo, const reru::CMangaLayer& layer);
  static int BlendIndexOf(const reru::CMangaLayer& layer);
  static int BlendModeOf(int index, bool isFolder);
  static std::wstring OpacityText(int alpha);
  void PaintOpacityBar();
  static std::wstring Text(int index) { return MessageTextU(index); }
  void UpdateCursor();
  // The list area in client coordinates.
  TRect ListArea() const;

  // --- Commands (add, remove, import, halftone; flags and the Layer menu) -----------------------------
  void AddLayer(int code);
  void RemoveLayers(bool confirm);
  void CombineInFolder();
  void AddLayersFromFile(const std::wstring& path);
  void DropFiles(const std::vector<std::wstring>& files);
  void EditHalftone(int layerIndex);
  void RefreshAfterStructureChange();
  void ToggleProtectAlpha();
  void ToggleClipping();
  void ToggleLocked();
  void DuplicateLayer();
  void DeleteLayer();
  void ToggleMask();
  void ToggleMaskInverse();
  void OpenLayerProperty();
  void EditLayerProperty(int layerIndex);
  // The text editor for a text layer (the property command's way for text layers).
  void EditTextLayer(int layerIndex);
  void ForeColorToLayerColor();
  void LayerColorToForeColor();
  void ApplyForeColor(int layerIndex);
  void RasterizeLayer();
  void MergeDown();
  void MergeFolder();
  // Align position 0 (top left) .. 8 (bottom right).
  void AlignLayer(int position);
  void ConvertTo1bpp();
  void ConvertTo8bpp(bool applyColour);
  void ConvertTo32bpp();
  void FixHalftone();
  // The current layer's pixels become (0) or are added to (1) the selection.
  void ImportLayerAsSelection(int mode);
  void AddCustomLayer(int index);
  // Caption of preset i in the menus: "&3 Ink", or "Undefined5" for an empty slot.
  std::wstring PresetCaption(int index) const;
  void ReadPresets();
  void WritePresets();
  // The row popup's items for the layer under the pointer (none outside the rows).
  void PreparePopup();

  // --- Handlers -----------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  void FormPaint(TObject* Sender);
  void ScrollBarYChange(TObject* Sender);
  void ScrollBarYScroll(TObject* Sender);
  void ComboBoxBlendSelect(TObject* Sender);
  void PaintBoxAlphaMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxAlphaMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxAlphaMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CheckBoxProtectMouseUp(TObject* Sender);
  void CheckBoxLockMouseUp(TObject* Sender);
  void CheckBoxClippingMouseUp(TObject* Sender);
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
  void LayerItemClick(TObject* Sender);
  void EditItemClick(TObject* Sender);
  void ConvertItemClick(TObject* Sender);
  void SpeedButtonAddCustomClick(TObject* Sender);
  void SpeedButtonRemoveClick(TObject* Sender);
  void PopupSelectImportClick(TObject* Sender);
  void PopupSelectImportAddClick(TObject* Sender);
  void PopupCombineFolderClick(TObject* Sender);
  void PopupFore2LayerClick(TObject* Sender);
  void PopupLayer2ForeClick(TObject* Sender);
  void LayerAddFileItemClick(TObject* Sender);
  void LayerAddCustomCurrentItemClick(TObject* Sender);
  void LayerDeleteItemClick(TObject* Sender);
  void LayerPropertyItemClick(TObject* Sender);
  void EtcDetailViewItemClick(TObject* Sender);
  void LayerCopyItemClick(TObject* Sender);
  void LayerRasterItemClick(TObject* Sender);
  void LayerMaskItemClick(TObject* Sender);
  void LayerMaskInverseItemClick(TObject* Sender);
  void EditMergeItemClick(TObject* Sender);
  void EditMergeFolderItemClick(TObject* Sender);
  void EditFore2LayerItemClick(TObject* Sender);
  void EditLayer2ForeItemClick(TObject* Sender);
  void EditStretchItemClick(TObject* Sender);
  void EditRotateMirrorItemClick(TObject* Sender);
  void EditRotateUpsideItemClick(TObject* Sender);
  void EditRotateRightItemClick(TObject* Sender);
  void EditRotateLeftItemClick(TObject* Sender);
  void EditRotate180ItemClick(TObject* Sender);
  void EditRotateRadItemClick(TObject* Sender);
  void EditMoveOffsetItemClick(TObject* Sender);
  void EditMoveTopLeftItemClick(TObject* Sender);
  void EditMoveTopCenterItemClick(TObject* Sender);
  void EditMoveTopRightItemClick(TObject* Sender);
  void EditMoveLeftCenterItemClick(TObject* Sender);
  void EditMoveCenterItemClick(TObject* Sender);
  void EditMoveRightCenterItemClick(TObject* Sender);
  void EditMoveBottomLeftItemClick(TObject* Sender);
  void EditMoveBottomCenterItemClick(TObject* Sender);
  void EditMoveBottomRightItemClick(TObject* Sender);
  void EditExpandItemClick(TObject* Sender);
  void EditContractItemClick(TObject* Sender);
  void EditHomogenItemClick(TObject* Sender);
  void EditFillHoleItemClick(TObject* Sender);
  void Convert1bppItemClick(TObject* Sender);
  void Convert8bppItemClick(TObject* Sender);
  void Convert32bppItemClick(TObject* Sender);
  void ConvertHalftoneItemClick(TObject* Sender);
  void ConvertAlphaItemClick(TObject* Sender);
  void ConvertBrightItemClick(TObject* Sender);

 private:
  void ShowList(const reru::CImageViewWin32& list, int x, int y) override;
  void BuildPanel();
  void BuildMenus();
  // The Edit and Convert menus (LayerWinEdit.cpp, LayerWinConvert.cpp).
  void BuildEditMenu(TMenuItem* root);
  void BuildConvertMenu(TMenuItem* root);
  // The wheel over the form or the list: down or up by the turn's sign.
  TMouseWheelEvent WheelHandler();
  void LoadIcons();
  // The active document, its view, and the layer index under the row popup.
  reru::CMangaEngine* Document() const;
  reru::CMangaView* View() const;
  // Commands refuse without a document and while a floating selection or free transform is
  // edited.
  bool CanEditLayers() const;
  // Every control of the panel that changes the document finishes the active document's pending
  // transform or anchor edit first, asking where the user must choose; false when the user
  // cancelled or the transform stayed, and then the controls show the layer's own state again (a
  // box the click ticked, a mode chosen in the list, the bar where it was let go).
  bool PendingEditResolved();
  int LayerUnderPointer() const;
  void HoverPreview();
  // The pointer left the list area (or came back).
  void LeaveCheck();

 public:
  // The leave check with the pointer at a client point.
  void LeaveCheckAt(TPoint client);

 private:
  bool painting_ = false;
  bool updatingControls_ = false;
  bool creating_ = true;
};

extern TFormLayer* FormLayer;
