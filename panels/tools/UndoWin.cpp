#include "panels/tools/UndoWin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/MessageTable.h"
#include "image/Image32.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/WindowPlace.h"
#include "forms/Screen.h"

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
  SetBorderIcons(TBorderIcons());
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
    // Below the options window's frame as tall as its tallest tool panel makes it: the window
    // grows and shrinks with every tool change, and this bar stays on top of it, so anything
    // higher would cover the options of some tool.
    const int left = FormControl->Left() + FormControl->Width() / 2 - Width() / 2;
    const int top = FormControl->Top() + FormControl->FrameExtraHeight() +
                    std::max(FormControl->Height(), FormControl->TallestClientHeight()) + kGapBelowOptions;
    const TPoint place = NearestFreePlace({left, top});
    SetBounds(place.X, place.Y, Width(), Height());
  }
  visibleSetting = true;
  if (!creating_ && !Visible()) Show();
}

TPoint TFormUndo::NearestFreePlace(TPoint wanted) const {
  // The frames of the other tool windows, the options window's at its tallest, with a margin.
  constexpr int kMargin = 4;
  std::vector<TRect> taken;
  for (const TForm* form : TForm::AllForms()) {
    if (form == this || form->FormStyle() != fsStayOnTop || !form->Visible()) continue;
    int height = form->Height();
    if (form == FormControl) height = std::max(height, FormControl->TallestClientHeight());
    taken.push_back({form->Left() - kMargin, form->Top() - kMargin, form->Left() + form->Width() + kMargin,
                     form->Top() + form->FrameExtraHeight() + height + kMargin});
  }
  // The main window's area below its caption and menu, where the tool windows stand.
  TRect desk = ToolWindowHost().FrameRect();
  desk.Top = ToolWindowHost().ClampToolWindowTop(desk.Top);
  const auto free = [&](int x, int y) {
    if (x < desk.Left || y < desk.Top || x + Width() > desk.Right || y + Height() > desk.Bottom) return false;
    return std::none_of(taken.begin(), taken.end(), [&](const TRect& r) {
      return x < r.Right && r.Left < x + Width() && y < r.Bottom && r.Top < y + Height();
    });
  };
  if (free(wanted.X, wanted.Y)) return wanted;
  // On a desk too short for the column of tool windows the place below the options window is
  // taken (by the layer panel): the nearest place where the bar covers no tool window.
  constexpr int kStep = 4;
  TPoint best = wanted;
  long long bestDistance = -1;
  for (int y = desk.Top; y + Height() <= desk.Bottom; y += kStep) {
    for (int x = desk.Left; x + Width() <= desk.Right; x += kStep) {
      const long long dx = x - wanted.X, dy = y - wanted.Y, distance = dx * dx + dy * dy;
      if ((bestDistance < 0 || distance < bestDistance) && free(x, y)) {
        best = {x, y};
        bestDistance = distance;
      }
    }
  }
  return best;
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
