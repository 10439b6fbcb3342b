#pragma once
// TFormUndo: the undo panel, a small borderless bar kept above the main window with an Undo
// button, a Redo button and a menu button. The buttons run the main window's Edit > Undo and
// Edit > Redo as soon as they are pressed; the menu offers "Clear Layer". The bar keeps no
// history of its own: the buttons follow the active document's (UpdateButtons). The bare strip
// at its left is the grip by which the bar is dragged.

#include <cstdint>

#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/ImgList.h"
#include "forms/ListCtrls.h"
#include "forms/Menus.h"

class TFormUndo : public TForm {
 public:
  static constexpr int kClientWidth = 96;
  static constexpr int kGripWidth = 24;
  static constexpr int kToolBarWidth = 71;
  static constexpr int kToolBarHeight = 24;
  static constexpr int kPictureSize = 16;

  explicit TFormUndo(TComponent* Owner);
  ~TFormUndo() override;

  // Hidden; the grip is the strip it covers.
  TImage* Image = nullptr;
  TToolBar* ToolBar = nullptr;
  TToolButton* ToolButtonUndo = nullptr;
  TToolButton* ToolButtonRedo = nullptr;
  TToolButton* ToolButtonMenu = nullptr;
  TImageList* ImageList = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  TMenuItem* ItemClearLayer = nullptr;

  // The value written as "Visible".
  bool visibleSetting = false;
  // Where the last menu was asked for, in screen pixels.
  TPoint menuPoint{0, 0};

  // The buttons as the active document's history allows; both off without a document.
  void UpdateButtons();
  // Centred below the tool options window, 20 pixels under its tallest tool panel, and shown; on a
  // desk where another tool window stands there, at the nearest place that covers none.
  void PlaceDefault();
  // Writes "Left", "Top", "Visible" to "UndoWindow".
  void SaveSettings();
  // Lets the desktop move the bar with the mouse, as a drag of a caption would.
  void StartDrag();

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonUndoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonRedoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ToolButtonMenuClick(TObject* Sender);
  void ItemClearLayerClick(TObject* Sender);

 private:
  TPoint NearestFreePlace(TPoint wanted) const;
  // Until the end of FormCreate the bar waits with showing itself.
  bool creating_ = true;
};

extern TFormUndo* FormUndo;
