#include "panels/tools/UndoWin.h"

#include <algorithm>
#include <string>

#include "foundation/MessageTable.h"
#include "image/Image32.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/WindowPlace.h"
#include "platform/forms/Screen.h"

TFormUndo* FormUndo = nullptr;

namespace {

constexpr const char* kSection = "UndoWindow";
// The gap between the tool options window and the bar placed below it.
constexpr int kGapBelowOptions = 20;
constexpr const wchar_t* kPictures[] = {L"ImageUndo", L"ImageRedo", L"ImageUndoMenu"};

// One of the panel's own pictures (icon encoding) as a grey picture with alpha; the hidden image
// carries it on the way, as the form designer's image list is filled from pictures.
reru::CImage32 ButtonPicture(TImage& loader, const wchar_t* name) {
  const std::wstring file = std::wstring(L":/undo/") + name + L".png";
  loader.LoadPicture(std::string(file.begin(), file.end()));
  reru::CImage32 picture;
  LoadIconPicture(loader, picture, TFormUndo::kPictureSize, TFormUndo::kPictureSize);
  DecodeIconImage(picture);
  return picture;
}

}  // namespace

TFormUndo::TFormUndo(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsNone) {
  FormUndo = this;
  Name = L"FormUndo";
  SetColor(clSkyBlue);

  Image = new TImage(this);
  Image->Name = L"Image";
  Image->SetParent(this);
  Image->SetBounds(0, 0, kGripWidth, kToolBarHeight);
  Image->SetVisible(false);

  ImageList = new TImageList(this, kPictureSize, kPictureSize);
  ImageList->Name = L"ImageList";

  ToolBar = new TToolBar(this);
  ToolBar->Name = L"ToolBar";
  ToolBar->SetParent(this);
  ToolBar->SetBounds(kGripWidth, 0, kToolBarWidth, kToolBarHeight);
  ToolBar->SetImages(ImageList);

  ToolButtonUndo = new TToolButton(this, ToolBar);
  ToolButtonUndo->Name = L"ToolButtonUndo";
  ToolButtonUndo->SetImageIndex(0);
  ToolButtonUndo->SetEnabled(false);
  ToolButtonRedo = new TToolButton(this, ToolBar);
  ToolButtonRedo->Name = L"ToolButtonRedo";
  ToolButtonRedo->SetImageIndex(1);
  ToolButtonRedo->SetEnabled(false);
  ToolButtonMenu = new TToolButton(this, ToolBar);
  ToolButtonMenu->Name = L"ToolButtonMenu";
  ToolButtonMenu->SetImageIndex(2);

  PopupMenu = new TPopupMenu(this);
  PopupMenu->Name = L"PopupMenu";
  ItemClearLayer = new TMenuItem(this);
  ItemClearLayer->Name = L"ItemClearLayer";
  ItemClearLayer->SetCaption(L"レイヤーをクリア");
  PopupMenu->Items()->Add(ItemClearLayer);

  ToolButtonUndo->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonUndoMouseDown(s, b, sh, x, y);
  };
  ToolButtonRedo->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonRedoMouseDown(s, b, sh, x, y);
  };
  ToolButtonMenu->OnClick = [this](TObject* s) { ToolButtonMenuClick(s); };
  ItemClearLayer->OnClick = [this](TObject* s) { ItemClearLayerClick(s); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnDestroy = [this](TObject*) {
    if (FormUndo == this) FormUndo = nullptr;
  };
}

TFormUndo::~TFormUndo() {
  if (FormUndo == this) FormUndo = nullptr;
}

void TFormUndo::FormCreate(TObject*) {
  for (const wchar_t* name : kPictures) ImageList->Add(ButtonPicture(*Image, name));
  ToolBar->SetImages(ImageList);
  SetClientSize(kClientWidth, ToolBar->Height());
  if (ReadWindowPlace(ToolWindowHost().Settings(), kSection, *this, visibleSetting)) {
    creating_ = false;
    if (visibleSetting) Show();
  } else {
    creating_ = false;
    PlaceDefault();
  }
}

void TFormUndo::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

void TFormUndo::UpdateButtons() {
  IToolWindowHost& host = ToolWindowHost();
  const bool document = host.Document() != nullptr;
  ToolButtonUndo->SetEnabled(document && host.CanUndo());
  ToolButtonRedo->SetEnabled(document && host.CanRedo());
}

void TFormUndo::PlaceDefault() {
  if (FormControl != nullptr) {
    const int left = FormControl->Left() + FormControl->Width() / 2 - Width() / 2;
    // Below the options window's frame as tall as its tallest tool panel makes it: the window
    // grows and shrinks with every tool change, and this bar stays on top of it, so anything
    // higher would cover the options of some tool.
    const int bottom = FormControl->Top() + FormControl->FrameExtraHeight() +
                       std::max(FormControl->Height(), FormControl->TallestClientHeight());
    const int top = bottom + kGapBelowOptions;
    SetBounds(left, top, Width(), Height());
  }
  visibleSetting = true;
  if (!creating_ && !Visible()) Show();
}

void TFormUndo::SaveSettings() { WriteWindowPlace(ToolWindowHost().Settings(), kSection, *this, visibleSetting); }

void TFormUndo::StartDrag() { StartSystemMove(); }

void TFormUndo::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  // The bar has no caption: the bare strip beside the buttons is where it is taken hold of.
  if (Button == mbLeft) StartDrag();
}

void TFormUndo::ToolButtonUndoMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().EditUndo();
}

void TFormUndo::ToolButtonRedoMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().EditRedo();
}

void TFormUndo::ToolButtonMenuClick(TObject*) {
  menuPoint = TScreen::CursorPos();
  IToolWindowHost& host = ToolWindowHost();
  // Clearing the layer under a floating selection or free transform would lose what floats.
  ItemClearLayer->SetEnabled(host.Document() != nullptr && !host.FloatingActive());
  if (reru::GetLanguage() != 0) ItemClearLayer->SetCaption(L"Clear Layer");
  PopupMenu->Popup(menuPoint.X, menuPoint.Y);
}

void TFormUndo::ItemClearLayerClick(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  host.UpdateAfterEdit();
  host.EditClear();
}
