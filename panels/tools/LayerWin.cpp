// The layer panel window: its layout, pictures, settings and placement, the list's redraw and
// layout, and the attribute controls of the current layer (blend mode, opacity, the three flags)
// with the status line.

#include "panels/tools/LayerWin.h"

#include <charconv>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/LayerCommands.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "foundation/NumberText.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "input/MangaEvent.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/WindowPlace.h"
#include "view/MangaView.h"

// Builds the layer panel's controls in code, turns its pictures into the icons of the list, and
// keeps the attribute strip in step with the document's current layer. Construction makes the
// controls and hidden images; FormCreate then makes the list view, reads the stored place and
// loads the icons, so nothing is drawn before it has run. A new blend mode or opacity waits for
// PendingEditResolved, goes into the layer, and is read back by UpdateControls and RedrawList. Two
// shared guards matter: painting_ keeps a paint handler from asking for another paint, and
// updatingControls_ keeps flag boxes set by code from acting as clicks.
TFormLayer* FormLayer = nullptr;

namespace {

// FormCreate and SaveSettings both use this section name; under another name the stored place and
// size would no longer be found.
constexpr const char* kSection = "LayerWindow";
constexpr std::uint32_t kKeyColour = 0xFF0000FFu;
// Also used by FormResize to place the remove button, so both its size and its distance from the
// right edge follow from this number.
constexpr int kButtonSize = 20;

// Language 0 picks the Japanese text and any other number the English one; FormActivate later
// passes the form to the host's TranslateCaptions.
bool Japanese() { return reru::GetLanguage() == 0; }
const wchar_t* T(const wchar_t* ja, const wchar_t* en) { return Japanese() ? ja : en; }

// The form is passed as the owner of each control, while parent only decides where it sits.
// Nothing in this file deletes a control made here.
template <class C>
C* Make(TFormLayer& form, TControl* parent, const wchar_t* name, int left, int top, int width, int height) {
  C* control = new C(&form);
  control->Name = name;
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A picture of the panel's own resources in a hidden image, as the form designer keeps them.
TImage* HiddenPicture(TFormLayer& form, const wchar_t* name, int width, int height) {
  auto* image = Make<TImage>(form, &form, name, 0, 0, width, height);
  image->SetVisible(false);
  // The control's name is also the file name, so renaming an image means renaming its picture:
  // ImagePin becomes ":/layer/ImagePin.png". The copy to a narrow string takes one char per wide
  // character, which holds only for plain ASCII names.
  const std::wstring file = std::wstring(L":/layer/") + name + L".png";
  image->LoadPicture(std::string(file.begin(), file.end()));
  return image;
}

// The picture of a hidden image at a size; without its picture, nothing (the key colour) shows.
void LoadPicture(const TImage* image, reru::CImage32& icon, int width, int height) {
  // A failed load in HiddenPicture goes unreported there and is dealt with here: the icon still
  // gets its full width and height, so the list has an image of the expected size to draw.
  if (image == nullptr || !LoadIconPicture(*image, icon, width, height)) {
    icon.Resize(width, height);
    icon.Fill(kKeyColour);
  }
}

}  // namespace

// --- Construction ---------------------------------------------------------------------------------

TFormLayer::TFormLayer(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormLayer = this;
  Name = L"FormLayer";
  SetCaption(T(L"レイヤー", L"Layer"));
  SetFont(L"MS UI Gothic", 9);
  SetClientSize(kClientWidth, kClientHeight);
  BuildPanel();
  BuildMenus();

  // LoadIcons takes the icon sizes of the pins, marks and folders from these images, so the
  // numbers here decide how large they are drawn into their icons. All of the images must exist
  // before FormCreate runs.
  ImagePin = HiddenPicture(*this, L"ImagePin", 16, 40);
  ImagePin2 = HiddenPicture(*this, L"ImagePin2", 16, 40);
  ImageDraft = HiddenPicture(*this, L"ImageDraft", 12, 12);
  ImageLock = HiddenPicture(*this, L"ImageLock", 9, 14);
  ImageClip = HiddenPicture(*this, L"ImageClip", 9, 10);
  ImageFolderOpen = HiddenPicture(*this, L"ImageFolderOpen", 41, 41);
  ImageFolderClose = HiddenPicture(*this, L"ImageFolderClose", 41, 41);
  ImageLayerColor = HiddenPicture(*this, L"ImageLayerColor", 11, 11);
  ImageLayerGray = HiddenPicture(*this, L"ImageLayerGray", 11, 11);
  ImageLayerMono = HiddenPicture(*this, L"ImageLayerMono", 11, 11);
  ImageLayerVector = HiddenPicture(*this, L"ImageLayerVector", 11, 11);
  ImageLayerMask = HiddenPicture(*this, L"ImageLayerMask", 11, 11);
  ImageLayerMaskInv = HiddenPicture(*this, L"ImageLayerMaskInv", 11, 11);
  ImageLayerText = HiddenPicture(*this, L"ImageLayerText", 11, 11);

  // Attached after the panel and the hidden images are made, because FormCreate uses both without
  // testing for them.
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  OnMouseWheel = WheelHandler();
  OnDropFiles = [this](TObject*, const std::vector<UnicodeString>& files, TPoint) { DropFiles(files); };
  KeyPreview = true;
}

// The paint boxes hold plain pointers to listPicture and to the opacity bar's view. Those are
// members and die when this body ends, while controls owned by the base form can outlive them, so
// the pointers are cleared first.
TFormLayer::~TFormLayer() {
  if (PaintBoxList != nullptr) PaintBoxList->SetPicture(nullptr);
  if (PaintBoxAlpha != nullptr) PaintBoxAlpha->SetPicture(nullptr);
  // Cleared only while it still points here, so that another panel which has taken over the global
  // keeps it.
  if (FormLayer == this) FormLayer = nullptr;
}

// Returns a new closure on each call; the form and PaintBoxList each get one, so the wheel ends in
// the same two methods over either. A negative delta is down, and zero counts as up.
TMouseWheelEvent TFormLayer::WheelHandler() {
  return [this](TObject* s, TShiftState sh, int delta, TPoint at, bool& handled) {
    if (delta < 0) {
      FormMouseWheelDown(s, sh, at, handled);
    } else {
      FormMouseWheelUp(s, sh, at, handled);
    }
  };
}

void TFormLayer::BuildPanel() {
  // Edges in the order they take their place: the attribute strip at the top, the status bar at
  // the very bottom with the button strip above it, the scroll bar at the right of what is left.
  Panel = Make<TPanel>(*this, this, L"Panel", 0, 0, kClientWidth, kPanelHeight);
  Panel->SetBevel(false);
  Panel->SetAlign(alTop);
  StatusBar = Make<TStatusBar>(*this, this, L"StatusBar", 0, 0, kClientWidth, kStatusBarHeight);
  StatusBar->SimplePanel = true;
  StatusBar->SetAlign(alBottom);
  PanelLayerOp = Make<TPanel>(*this, this, L"PanelLayerOp", 0, 0, kClientWidth, kOpPanelHeight);
  PanelLayerOp->SetBevel(false);
  PanelLayerOp->SetAlign(alBottom);
  ScrollBarY = new TScrollBar(this, sbVertical);
  ScrollBarY->Name = L"ScrollBarY";
  ScrollBarY->SetParent(this);
  // The height of 100, here and for the list box, is provisional: alRight and alClient stretch
  // both controls to the space that is left.
  ScrollBarY->SetBounds(kClientWidth - kScrollBarWidth, kPanelHeight, kScrollBarWidth, 100);
  ScrollBarY->SetAlign(alRight);
  // Starts with an empty range and disabled. ScrollToCurrent reads the disabled state as "nothing
  // to scroll" and leaves the position alone.
  ScrollBarY->SetParams(0, 0, 0, 0);
  ScrollBarY->SetEnabled(false);
  ScrollBarY->OnChange = [this](TObject* s) { ScrollBarYChange(s); };
  ScrollBarY->OnScroll = [this](TObject* s) { ScrollBarYScroll(s); };
  PaintBoxList = Make<TPaintBox>(*this, this, L"PaintBoxList", 0, kPanelHeight, kClientWidth - kScrollBarWidth, 100);
  PaintBoxList->SetAlign(alClient);
  // The box keeps the address of listPicture, so ShowList can resize and refill that image in
  // place without setting it again.
  PaintBoxList->SetPicture(&listPicture);
  PaintBoxList->SetSmoothAtFractionalScale(true);
  PaintBoxList->SetAcceptFiles(true);
  PaintBoxList->OnDropFiles = [this](TObject*, const std::vector<UnicodeString>& files, TPoint) { DropFiles(files); };
  PaintBoxList->OnPaint = [this](TObject* s) {
    // The surface is about to copy the picture: draw into it without asking for another paint.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };
  // The list's mouse methods work in form coordinates, while the box counts y from its own top.
  // With the top at 72, a press at y 5 is passed on as 77. x needs no shift because the box starts
  // at the left edge. ShowList makes the opposite correction when it draws.
  const auto listY = [this](int y) { return y + PaintBoxList->Top(); };
  PaintBoxList->OnMouseDown = [this, listY](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, listY(y));
  };
  PaintBoxList->OnMouseMove = [this, listY](TObject* s, TShiftState sh, int x, int y) {
    FormMouseMove(s, sh, x, listY(y));
  };
  PaintBoxList->OnMouseUp = [this, listY](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseUp(s, b, sh, x, listY(y));
  };
  PaintBoxList->OnDblClick = [this](TObject* s) { FormDblClick(s); };
  PaintBoxList->OnMouseEnter = [this](TObject* s) { FormMouseEnter(s); };
  PaintBoxList->OnMouseLeave = [this](TObject* s) { FormMouseLeave(s); };
  PaintBoxList->OnMouseWheel = WheelHandler();

  LabelMode = Make<TLabel>(*this, Panel, L"LabelMode", 8, 10, 56, 13);
  LabelMode->SetCaption(T(L"合成", L"Mode"));
  LabelAlpha = Make<TLabel>(*this, Panel, L"LabelAlpha", 8, 32, 56, 13);
  LabelAlpha->SetCaption(T(L"不透明度", L"Opacity"));
  ComboBoxBlend = Make<TComboBox>(*this, Panel, L"ComboBoxBlend", 68, 6, 100, 20);
  ComboBoxBlend->SetMaxVisibleItems(20);
  ComboBoxBlend->SetImeMode(imDisable);
  ComboBoxBlend->OnSelect = [this](TObject* s) { ComboBoxBlendSelect(s); };
  PaintBoxAlpha = Make<TPaintBox>(*this, Panel, L"PaintBoxAlpha", 68, 28, 100, 17);
  PaintBoxAlpha->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxAlphaMouseDown(s, b, sh, x, y);
  };
  PaintBoxAlpha->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxAlphaMouseMove(s, sh, x, y); };
  PaintBoxAlpha->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxAlphaMouseUp(s, b, sh, x, y);
  };
  // With the guard set, PaintOpacityBar only redraws the bar's image; presenting it from inside
  // its own paint would ask for yet another paint.
  PaintBoxAlpha->OnPaint = [this](TObject*) {
    painting_ = true;
    PaintOpacityBar();
    painting_ = false;
  };
  LabelAlphaValue = Make<TLabel>(*this, Panel, L"LabelAlphaValue", 174, 32, 40, 13);
  LabelAlphaValue->SetCaption(L"100%");
  // Wide enough for the longest caption of each box in the three languages ("Lock Alpha",
  // "クリッピング").
  CheckBoxProtect = Make<TCheckBox>(*this, Panel, L"CheckBoxProtect", 8, 51, 82, 17);
  CheckBoxProtect->SetCaption(T(L"透明保護", L"Protect"));
  CheckBoxClipping = Make<TCheckBox>(*this, Panel, L"CheckBoxClipping", 92, 51, 80, 17);
  CheckBoxClipping->SetCaption(T(L"クリッピング", L"Clipping"));
  CheckBoxLock = Make<TCheckBox>(*this, Panel, L"CheckBoxLock", 174, 51, 52, 17);
  CheckBoxLock->SetCaption(T(L"ロック", L"Lock"));
  // The flag toggles run once the box shows its new state: a box is toggled by the click itself,
  // and the handlers then show the layer's own flag (the guard keeps that from clicking again).
  CheckBoxProtect->OnClick = [this](TObject* s) {
    if (!updatingControls_) CheckBoxProtectMouseUp(s);
  };
  CheckBoxClipping->OnClick = [this](TObject* s) {
    if (!updatingControls_) CheckBoxClippingMouseUp(s);
  };
  CheckBoxLock->OnClick = [this](TObject* s) {
    if (!updatingControls_) CheckBoxLockMouseUp(s);
  };

  // Each row points at the form field to fill. The loop below sets the fields, and only then can
  // the OnClick lines use them by name, so those lines have to stay after the loop.
  struct Button {
    TSpeedButton** member;
    const wchar_t* name;
    int left;
    const wchar_t* ja;
    const wchar_t* en;
  };
  const Button buttons[] = {
      {&SpeedButtonAdd1, L"SpeedButtonAdd1", 0, L"1bpp レイヤーを追加", L"Add 1bpp Layer"},
      {&SpeedButtonAdd8, L"SpeedButtonAdd8", 20, L"8bpp レイヤーを追加", L"Add 8bpp Layer"},
      {&SpeedButtonAdd32, L"SpeedButtonAdd32", 40, L"32bpp レイヤーを追加", L"Add 32bpp Layer"},
      {&SpeedButtonAddVector, L"SpeedButtonAddVector", 60, L"ベクターレイヤーを追加", L"Add Vector Layer"},
      {&SpeedButtonAddCustom, L"SpeedButtonAddCustom", 84, L"カスタムレイヤーを追加", L"Add Custom Layer"},
      {&SpeedButtonAddFolder, L"SpeedButtonAddFolder", 110, L"フォルダを追加", L"Add Folder"},
      {&SpeedButtonRemove, L"SpeedButtonRemove", 213, L"レイヤーを削除", L"Delete Layer"},
  };
  for (const Button& b : buttons) {
    TSpeedButton* button = Make<TSpeedButton>(*this, PanelLayerOp, b.name, b.left, 1, kButtonSize, kButtonSize);
    button->SetFlat(true);
    button->SetHint(T(b.ja, b.en));
    *b.member = button;
  }
  SpeedButtonAdd1->OnClick = [this](TObject*) { AddLayer(reru::kAdd1bpp); };
  SpeedButtonAdd8->OnClick = [this](TObject*) { AddLayer(reru::kAdd8bpp); };
  SpeedButtonAdd32->OnClick = [this](TObject*) { AddLayer(reru::kAdd32bpp); };
  SpeedButtonAddVector->OnClick = [this](TObject*) { AddLayer(reru::kAddVector); };
  SpeedButtonAddFolder->OnClick = [this](TObject*) { AddLayer(reru::kAddFolder); };
  SpeedButtonAddCustom->OnClick = [this](TObject* s) { SpeedButtonAddCustomClick(s); };
  SpeedButtonRemove->OnClick = [this](TObject* s) { SpeedButtonRemoveClick(s); };
}

// Needs listView and the hidden images. Kind, link and gear icons are handed to the view as
// addresses of this form's members, so those members must stay in place for as long as the view is
// in use.
void TFormLayer::LoadIcons() {
  const std::pair<TImage*, int> kinds[] = {
      {ImageLayerColor, reru::CMangaViewLayer::kIconColour},
      {ImageLayerGray, reru::CMangaViewLayer::kIconGrey},
      {ImageLayerMono, reru::CMangaViewLayer::kIconMono},
      {ImageLayerVector, reru::CMangaViewLayer::kIconVector},
      {ImageLayerMask, reru::CMangaViewLayer::kIconMask},
      {ImageLayerMaskInv, reru::CMangaViewLayer::kIconMaskInverse},
      {ImageLayerText, reru::CMangaViewLayer::kIconText},
  };
  // The slot comes from the view's own kIcon constants and not from the order of the rows, so the
  // rows can be reordered without mixing up the pictures.
  for (const auto& [image, i] : kinds) LoadPicture(image, kindIcons[size_t(i)], 11, 11);
  LoadPicture(ImagePin, pinIcon, ImagePin->Width(), ImagePin->Height());
  // Sized from ImagePin as well, so the two link icons always match; both images are made 16 by
  // 40.
  LoadPicture(ImagePin2, pin2Icon, ImagePin->Width(), ImagePin->Height());
  LoadPicture(ImageDraft, draftIcon, ImageDraft->Width(), ImageDraft->Height());
  LoadPicture(ImageLock, lockIcon, ImageLock->Width(), ImageLock->Height());
  LoadPicture(ImageClip, clipIcon, ImageClip->Width(), ImageClip->Height());
  // The clip mark is multiplied onto the list: without its picture it is white, which shows
  // nothing.
  if (!ImageClip->HasPicture()) clipIcon.Fill(0xFFFFFFFFu);
  LoadPicture(ImageFolderOpen, folderOpenIcon, ImageFolderOpen->Width(), ImageFolderOpen->Height());
  LoadPicture(ImageFolderClose, folderCloseIcon, ImageFolderClose->Width(), ImageFolderClose->Height());
  // Only the folder pictures, the gear and the button glyphs go through DecodeIconImage; the kind,
  // pin and mark icons are used as loaded.
  DecodeIconImage(folderOpenIcon);
  DecodeIconImage(folderCloseIcon);
  // The gear belongs to another form, which may not exist. Each test protects the next one, and if
  // any fails, the view is given nullptr further down instead of an icon that was not loaded.
  const bool gear = FormResource != nullptr && FormResource->ImageGear18 != nullptr &&
                    LoadIconPicture(*FormResource->ImageGear18, gearIcon, 18, 18);
  if (gear) {
    DecodeIconImage(gearIcon);
    TintIconImage(gearIcon, 128, 128, 128);
  }

  // The bound of 7 matches the rows of kinds above; a new kind of icon has to raise it too, or its
  // picture never reaches the view.
  for (int i = 0; i < 7; ++i) listView->SetKindIcon(i, &kindIcons[size_t(i)]);
  listView->SetLinkIcon(0, &pinIcon);
  listView->SetLinkIcon(1, &pin2Icon);
  listView->SetDraftIcon(draftIcon);
  listView->SetLockIcon(lockIcon);
  listView->SetClipIcon(clipIcon);
  listView->SetFolderIcon(0, folderOpenIcon);
  listView->SetFolderIcon(1, folderCloseIcon);
  listView->SetGearIcon(gear ? &gearIcon : nullptr);

  // The buttons' own glyphs, in the icon encoding of the tool windows.
  auto* loader = new TImage(this);
  // One hidden image loads all the glyphs in turn. It is owned by the form, so it is not deleted
  // here.
  loader->SetVisible(false);
  const std::pair<TSpeedButton*, const char*> glyphs[] = {
      {SpeedButtonAdd1, ":/layer/ImageLayerAdd1.png"},       {SpeedButtonAdd8, ":/layer/ImageLayerAdd8.png"},
      {SpeedButtonAdd32, ":/layer/ImageLayerAdd32.png"},     {SpeedButtonAddVector, ":/layer/ImageLayerAddVector.png"},
      {SpeedButtonAddCustom, ":/layer/ImageLayerAddCustom.png"}, {SpeedButtonAddFolder, ":/layer/ImageLayerAddFolder.png"},
      {SpeedButtonRemove, ":/layer/ImageLayerRemove.png"},
  };
  for (const auto& [button, file] : glyphs) {
    reru::CImage32 glyph;
    // A button whose picture cannot be loaded is skipped and goes without a glyph, while the
    // remaining buttons still get theirs.
    if (!loader->LoadPicture(file) || !LoadIconPicture(*loader, glyph, 16, 16)) continue;
    DecodeIconImage(glyph);
    button->SetGlyph(glyph);
  }
}

// --- Life cycle -----------------------------------------------------------------------------------

void TFormLayer::FormCreate(TObject*) {
  previewLayer = -1;
  pressTime = 0;
  SetAcceptFiles(true);

  // The bar covers exactly the paint box, starting at 0, 0, so the box's mouse positions can be
  // passed to it unchanged.
  opacityBar.SetRect(0, 0, PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
  opacityBar.SetRange(0, 255, 255);
  // Adds the value that is addressed as index 0 everywhere else, so it must come before
  // UpdateControls and any mouse handling.
  opacityBar.AddValue(255);
  PaintBoxAlpha->SetPicture(&opacityBar.View());

  // Until the view exists, RedrawList and the list part of FormResize return at their null test,
  // so early events do no harm.
  listView = std::make_unique<reru::CMangaViewLayer>();
  listView->SetScrollBar(ScrollBarY, Panel->Height());

  reru::CConfigFile* settings = ToolWindowHost().Settings();
  // The branch uses settings directly, so ReadWindowPlace must return true only when there is a
  // settings object. A width, height or list style that is not stored leaves the present one in
  // force.
  if (ReadWindowPlace(settings, kSection, *this, visibleSetting)) {
    std::int32_t value = 0;
    if (settings->GetNum(kSection, "Width", value)) SetWidth(value);
    if (settings->GetNum(kSection, "Height", value)) SetHeight(value);
    bool detail = true;
    if (settings->GetBool(kSection, "DetailView", detail)) listView->SetDetailView(detail);
  } else {
    DefaultPlacement();
  }

  LoadIcons();
  // While the form is still hidden, this only moves the remove button to the right edge, as the
  // list part waits for a visible window.
  FormResize(this);
  const std::array<TControl*, 4> hooked = {ComboBoxBlend, CheckBoxProtect, CheckBoxLock, CheckBoxClipping};
  // The same index addresses hooked and keyHooks, so keyHooks needs at least as many entries as
  // there are controls here, which is 4.
  for (std::size_t i = 0; i < hooked.size(); ++i) {
    keyHooks[i].Hook(this, hooked[i], CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  }
  ReadPresets();
  UpdateControls();
  // From here on DefaultPlacement may show the window itself; before this point it leaves that to
  // the line below.
  creating_ = false;
  // Shown once sized and placed, so that the window manager frames it where it belongs.
  if (visibleSetting) Show();
}

// Dropping the view also turns later calls of RedrawList into no-ops through their null test.
void TFormLayer::FormDestroy(TObject*) {
  if (PaintBoxList != nullptr) PaintBoxList->SetPicture(nullptr);
  listView.reset();
}

// Translates the captions once, at the first activation; later ones return at once.
void TFormLayer::FormActivate(TObject*) {
  if (!firstActivation) return;
  firstActivation = false;
  ToolWindowHost().TranslateCaptions(*this);
}

// Only records that the panel is hidden. SaveSettings writes the flag, and FormCreate calls Show
// only if it is set, so a closed panel stays closed at the next start.
void TFormLayer::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

// Puts the panel in the lower right corner of the main frame, 2 pixels in from the right and 4
// above its status bar. With a frame at left 100, 1200 wide, and a default width of 240, left is
// 100 + 1200 - 240 - 2 = 1058. The host then clamps the top. During FormCreate only the flag is
// set, because the window is shown at the end of it.
void TFormLayer::DefaultPlacement() {
  IToolWindowHost& host = ToolWindowHost();
  const TRect frame = host.FrameRect();
  const int left = frame.Left + frame.Width() - kDefaultWidth - 2;
  const int top = host.ClampToolWindowTop(frame.Top + frame.Height() - kDefaultHeight - host.FrameStatusBarHeight() - 4);
  SetBounds(left, top, kDefaultWidth, kDefaultHeight);
  visibleSetting = true;
  if (!creating_ && !Visible()) Show();
}

void TFormLayer::SaveSettings() {
  reru::CConfigFile* settings = ToolWindowHost().Settings();
  if (settings == nullptr) return;
  WriteWindowPlace(settings, kSection, *this, visibleSetting);
  settings->SetNum(kSection, "Width", Width());
  settings->SetNum(kSection, "Height", Height());
  // Without a view the detail style is written as on, so a style the user turned off is kept only
  // if this runs before FormDestroy.
  settings->SetBool(kSection, "DetailView", listView == nullptr || listView->IsDetailView());
  WritePresets();
}

// --- The list -------------------------------------------------------------------------------------

reru::CMangaEngine* TFormLayer::Document() const { return ToolWindowHost().Document(); }
reru::CMangaView* TFormLayer::View() const { return ToolWindowHost().View(); }

// The part of the client area left for rows, in form coordinates. With a client height of 400, a
// top panel of 72, a button strip of 22 and a status bar of 20, the height is 286 and the area
// runs from 72 to 358. A window smaller than its strips gives an empty area and not a negative
// size.
TRect TFormLayer::ListArea() const {
  const int top = Panel->Height();
  const int width = ClientWidth() - ScrollBarY->Width();
  const int height = ClientHeight() - StatusBar->Height() - Panel->Height() - PanelLayerOp->Height();
  return {0, top, std::max(width, 0), top + std::max(height, 0)};
}

// Takes y in form coordinates, hence the subtraction of the box's top below. Whatever the list
// image does not cover keeps the grey fill, so nothing from the previous picture shows through.
// Inside a paint only the picture is updated.
void TFormLayer::ShowList(const reru::CImageViewWin32& list, int x, int y) {
  const int width = PaintBoxList->Width();
  const int height = PaintBoxList->Height();
  if (listPicture.Width() != width || listPicture.Height() != height) listPicture.Resize(width, height);
  listPicture.Fill(0xFF808080u);
  listPicture.Blt(x, y - PaintBoxList->Top(), list);
  if (painting_) return;
  PaintBoxList->Present();
}

// Callers need not test anything first: without a view, or with the window hidden, nothing
// happens. The list's paint handler comes through here as well, so painting_ decides whether the
// result is also presented.
void TFormLayer::RedrawList() {
  if (listView == nullptr || !Visible()) return;
  listView->Draw(this, View());
  PaintOpacityBar();
}

// The remove button is placed before the visibility test, so its position is right even if the
// resize came while the window was hidden. A strip 234 wide gives 234 - 20 - 1 = 213, the left
// edge it is built with.
void TFormLayer::FormResize(TObject*) {
  if (SpeedButtonRemove != nullptr && PanelLayerOp != nullptr) {
    SpeedButtonRemove->SetLeft(PanelLayerOp->Width() - kButtonSize - 1);
  }
  if (listView == nullptr || !Visible()) return;
  const TRect area = ListArea();
  // The view has to know the new size before RedrawList draws with it.
  listView->Resize(this, View(), area.Width(), area.Height());
  RedrawList();
}

void TFormLayer::FormPaint(TObject*) { RedrawList(); }

void TFormLayer::ScrollBarYChange(TObject*) { RedrawList(); }

void TFormLayer::ScrollToCurrent() {
  reru::CMangaEngine* document = Document();
  if (document != nullptr && ScrollBarY->Enabled()) {
    const int current = document->GetLayers().ActiveIndex();
    // A layer inside a closed folder has no row to scroll to, so the position stays as it is.
    if (document->AreParentsOpen(current)) {
      std::vector<reru::CMangaLayer*> layers;
      std::vector<int> indices;
      document->CollectPanelRows(layers, indices);
      const int p = reru::CMangaViewLayer::FindDisplayPosition(indices, current);
      if (p != -1) {
        // The rows are collected in the reverse of their order on screen, so the number of rows
        // above the current one is count - p - 1. With 10 rows and p at 7, two rows lie above and
        // the position is 2 * RowHeight, which brings the layer to the top of the list; p at 9
        // gives 0. The clamp then pulls back positions too far down for the last rows.
        ScrollBarY->SetPosition((int(indices.size()) - p - 1) * reru::CMangaViewLayer::RowHeight);
        reru::ScrollBarClampPosition(ScrollBarY);
      }
    }
  }
  // Runs on every path, including those that did not scroll, so callers get a fresh list in any
  // case.
  RedrawList();
}

// --- Attribute controls ---------------------------------------------------------------------------

int TFormLayer::BlendIndexOf(const reru::CMangaLayer& layer) {
  // A folder's list starts with mode 0 and any other layer's with mode 1, so mode 5 is entry 5 for
  // a folder and entry 4 otherwise.
  return layer.IsFolder() ? layer.GetMode() : layer.GetMode() - 1;
}

// The inverse of BlendIndexOf: entry 4 is mode 4 for a folder and mode 5 for other layers. An
// index outside the list, such as -1 for no selection, gives mode 1.
int TFormLayer::BlendModeOf(int index, bool isFolder) {
  if (isFolder) return index >= 0 && index <= 19 ? index : 1;
  return index >= 0 && index <= 18 ? index + 1 : 1;
}

// The division rounds down, so 128 reads 50%, 254 reads 99% and 2 reads 0%; only the full 255
// reads 100%.
std::wstring TFormLayer::OpacityText(int alpha) { return std::to_wstring(alpha * 100 / 255) + L"%"; }

// Adds the names in order of mode number, which BlendIndexOf and BlendModeOf depend on. A folder
// gets 20 entries, messages 102 to 121; any other layer gets 19, starting at 103. The selection is
// set last, once its entry exists.
void TFormLayer::FillBlendList(TComboBox* combo, const reru::CMangaLayer& layer) {
  combo->Clear();
  // "Through" (pass-through) only for folders.
  for (int mode = layer.IsFolder() ? 0 : 1; mode < 20; ++mode) combo->AddItem(reru::GetMessageText(102 + mode));
  combo->SetItemIndex(BlendIndexOf(layer));
}

// When the list's own paint leads here through RedrawList, painting_ is set too, so the bar is
// redrawn in memory but not presented.
void TFormLayer::PaintOpacityBar() {
  opacityBar.Draw();
  if (!painting_) PaintBoxAlpha->Present();
}

void TFormLayer::UpdateControls() {
  // Setting a box's state from code can raise its OnClick, which would toggle the layer's flag.
  // The guard has to be cleared at the end on every path: an early return added in between would
  // leave all three boxes without effect.
  updatingControls_ = true;
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  const reru::CMangaLayer* current = document != nullptr ? document->GetCurrentLayer() : nullptr;
  TSpeedButton* const addButtons[] = {SpeedButtonAdd1, SpeedButtonAdd8, SpeedButtonAdd32,
                                      SpeedButtonAddVector, SpeedButtonAddCustom, SpeedButtonAddFolder};
  if (current != nullptr) {
    const auto& list = document->GetLayers();
    // The mode can be changed only with exactly one layer selected, although the list still shows
    // the current layer's mode.
    ComboBoxBlend->SetEnabled(list.SelectedCount() == 1);
    FillBlendList(ComboBoxBlend, *current);
    opacityBar.SetValue(0, current->GetAlpha());
    LabelAlphaValue->SetCaption(OpacityText(current->GetAlpha()));
    LabelAlphaValue->SetVisible(true);
    CheckBoxLock->SetEnabled(true);
    CheckBoxLock->SetChecked(current->Locked());
    CheckBoxClipping->SetEnabled(document->CanSetClipping(list.ActiveIndex()));
    CheckBoxClipping->SetChecked(current->IsClipping());
    const bool colour = current->Is32bpp();
    CheckBoxProtect->SetEnabled(colour);
    // For a layer that is not 32bpp the box is shown unticked and disabled, whatever its flag
    // says.
    CheckBoxProtect->SetChecked(colour && current->ProtectAlpha());
    for (TSpeedButton* button : addButtons) button->SetEnabled(document->CanAddLayer());
    SpeedButtonRemove->SetEnabled(document->CanDelete());
  } else {
    ComboBoxBlend->Clear();
    ComboBoxBlend->SetEnabled(false);
    opacityBar.SetValue(0, 255);
    LabelAlphaValue->SetVisible(false);
    LabelAlphaValue->SetCaption(L"255");
    for (TCheckBox* box : {CheckBoxProtect, CheckBoxLock, CheckBoxClipping}) {
      box->SetEnabled(false);
      box->SetChecked(false);
    }
    for (TSpeedButton* button : addButtons) button->SetEnabled(false);
    SpeedButtonRemove->SetEnabled(false);
  }
  PaintOpacityBar();
  updatingControls_ = false;
}

void TFormLayer::ComboBoxBlendSelect(TObject*) {
  IToolWindowHost& host = ToolWindowHost();
  if (host.Document() == nullptr) return;
  // Chosen before the pending edit is finished: the refresh after an applied transform fills the
  // list again with the layer's own mode.
  const int chosen = ComboBoxBlend->ItemIndex();
  if (!PendingEditResolved()) return;
  // Document and layer are fetched after the pending edit is finished, so no pointer from before
  // that step is used.
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* current = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (current == nullptr) return;
  {
    reru::CWaitCursorScope wait;
    if (reru::CMangaUndo* undo = host.Undo()) {
      // Must come before SetMode, as the record has to hold the old properties. Without an undo
      // object the mode still changes, but no step is recorded.
      undo->PushLayerProp(document->GetLayers().ActiveIndex(), current->GetProp(), "Layer Property (Blend)");
    }
    current->SetMode(BlendModeOf(chosen, current->IsFolder()));
    host.ClearAndRedraw();
    document->SetModified();
  }
  // Reads the mode back from the layer, so the box shows what was stored, even where BlendModeOf
  // fell back to 1.
  UpdateControls();
  host.UpdateForms(0x20);
  host.RefreshUndoButtons();
  RedrawList();
}

void TFormLayer::PaintBoxAlphaMouseDown(TObject* s, TMouseButton b, TShiftState sh, int X, int Y) {
  (void)b;
  if (Document() == nullptr) return;
  opacityBar.MouseDown(X, Y);
  // Handling the press as a first move makes a plain click show its value at once, without the
  // pointer having to travel.
  PaintBoxAlphaMouseMove(s, sh, X, Y);
}

void TFormLayer::PaintBoxAlphaMouseMove(TObject*, TShiftState, int X, int Y) {
  // The bar is told of every move, but only a drag updates the picture and the percentage. The
  // layer itself is not touched until the button is released.
  opacityBar.MouseMove(X, Y);
  if (!opacityBar.IsDragging()) return;
  PaintOpacityBar();
  LabelAlphaValue->SetCaption(OpacityText(int(opacityBar.GetValue(0))));
}

void TFormLayer::PaintBoxAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  IToolWindowHost& host = ToolWindowHost();
  const bool dragged = opacityBar.IsDragging();
  // Read before the pending edit is finished, because the refresh after it can set the bar back to
  // the layer's present opacity.
  const int alpha = int(opacityBar.GetValue(0));
  // The drag is over before anything is asked: the question's window takes the pointer.
  opacityBar.MouseUp();
  // The pending edit is finished at the release, where the opacity changes, rather than at the
  // press: a question shown under a held button would leave the bar dragging after it.
  if (dragged && host.Document() != nullptr && host.Event() != nullptr && PendingEditResolved()) {
    reru::CMangaEngine* document = host.Document();
    {
      reru::CWaitCursorScope wait;
      reru::SetLayerOpacity(host.Event(), alpha);
      host.ClearAndRedraw();
      document->SetModified();
    }
    // An applied transform refreshed the controls to the opacity before this one.
    UpdateControls();
    RedrawList();
    host.UpdateForms(0x20);
    host.RefreshUndoButtons();
  }
  PaintOpacityBar();
}

// These three are called from the boxes' OnClick in BuildPanel, and only while updatingControls_
// is off.
void TFormLayer::CheckBoxProtectMouseUp(TObject*) { ToggleProtectAlpha(); }
void TFormLayer::CheckBoxLockMouseUp(TObject*) { ToggleLocked(); }
void TFormLayer::CheckBoxClippingMouseUp(TObject*) { ToggleClipping(); }

// --- Status line ----------------------------------------------------------------------------------

std::wstring TFormLayer::StatusText(std::uint64_t u, std::uint64_t d, std::uint64_t v) {
  // The arguments are the bytes used by the undo history, the document and the view. Whole
  // megabytes round down: no history reads "0 MB", 1572864 bytes read "1.50 MB", and from exactly
  // 10 MB on the decimals are dropped.
  constexpr std::uint64_t kMB = 1048576;
  std::wstring undoFigure = std::to_wstring(u / kMB) + L" MB";
  // Small histories get two decimals, written the same whatever the user's locale.
  if (u > 0 && u < 10 * kMB) {
    char digits[32];
    // Values here stay below 10 MB, so the longest text is "10.00" and 32 characters always
    // suffice; the error code therefore goes unread.
    const auto end = std::to_chars(digits, digits + sizeof digits, double(u) / double(kMB), std::chars_format::fixed, 2);
    undoFigure = std::wstring(digits, end.ptr) + L" MB";
  }
  // The three sizes are added before dividing, so their remainders count: 0.6 MB and 0.6 MB make a
  // total of 1 MB, not 0.
  return L"Undo " + undoFigure + L" / Total " + std::to_wstring((u + d + v) / kMB) + L" MB";
}

// A missing undo object or view counts as 0 bytes, and without a document the line is emptied.
void TFormLayer::UpdateStatus() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  std::wstring text;
  if (document != nullptr) {
    const reru::CMangaUndo* undo = host.Undo();
    const reru::CMangaView* view = host.View();
    text = StatusText(undo != nullptr ? undo->GetSize() : 0, document->MemorySize(),
                      view != nullptr ? view->MemoryUsage() : 0);
  }
  // Sets the text only when it differs, so frequent calls with unchanged figures leave the status
  // bar alone.
  if (StatusBar->SimpleText() != text) StatusBar->SetSimpleText(text);
}
