// The document window: its controls, creation and placement, layout, caption and status
// texts, zoom commands, the close question and the document it shows.

#include "app/childwin.h"
#include "app/AutoSaveFiles.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <initializer_list>

#include "app/FreeRoom.h"
#include "i18n/messages/SaveFailure.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowFrames.h"
#include "app/main.h"
#include "forms/CaptionFit.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "fileformats/pictures/Jpeg.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "image/DisplayProfile.h"
#include "input/MangaEvent.h"
#include "input/WaitCursor.h"
#include "platform/MessageBox.h"
#include "platform/OperationPump.h"
#include "forms/Application.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

// Qt last: its keyword macros must not reach the engine headers.
#include <QWidget>

namespace {

// A window without a document shows a white page.
constexpr std::uint32_t kEmptyPage = 0xFFFFFFFF;
// Message texts of the window's table.
constexpr int kMsgSaveBeforeClosing = 5;
constexpr int kMsgInvert = 6;
// The frame's "Failed to save the file".
constexpr int kMsgSaveFailed = 46;
// The smallest new-window size a geometry reset gives.
constexpr int kMinChildSize = 200;

// Narrows the span [left, left + width) of a window at rows [top, top + height) to its widest
// part beside `cover` when the two overlap; left alone when that part would be narrower than a
// window may be.
void StepAside(const TRect& cover, int top, int height, int& left, int& width) {
  if (cover.Width() <= 0 || cover.Height() <= 0) return;
  const int right = left + width;
  if (cover.Bottom <= top || cover.Top >= top + height || cover.Right <= left || cover.Left >= right) return;
  const int rightPart = right - std::max(left, cover.Right);
  const int leftPart = std::min(right, cover.Left) - left;
  if (std::max(rightPart, leftPart) < kMinChildSize) return;
  if (rightPart >= leftPart) {
    left = right - rightPart;
    width = rightPart;
  } else {
    width = leftPart;
  }
}
// Rulers take this many pixels of the view on each axis.
constexpr int kRulerSize = 20;

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring Fixed2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return reru::Utf8ToWide(text);
}

}  // namespace

TMDIChild::TMDIChild(TComponent* Owner)
    : TForm(Owner, fsMDIChild), FController(CreateChildController()), FPicture(0, 0) {
  Name = L"MDIChild";
  SetClientSize(711, 435);
  CreateControls();
  CreateMenus();
  BindHandlers();
  FTarget = TPaintBoxTarget(PaintBox);
  FScrollXView = TScrollBarView(ScrollBarX);
  FScrollYView = TScrollBarView(ScrollBarY);
}

TMDIChild::~TMDIChild() {
  // The input thread hands records to this window's controller: it ends first. Nothing may lay
  // out the view while the controls go.
  if (FInputThread) FInputThread->Stop();
  FClosing = true;
  OnResize = nullptr;
  FPointerInput.Remove();
  PaintBox->SetPicture(nullptr);
}

void TMDIChild::CreateControls() {
  // Bottom controls stack upwards in the order they are made.
  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SetHeight(19);
  StatusBar->SetAlign(alBottom);
  for (int width : {80, 110, 110, 60, 50}) StatusBar->AddPanel(width);
  FitStatusPanels();

  ScrollBarX = new TScrollBar(this, sbHorizontal);
  ScrollBarX->Name = L"ScrollBarX";
  ScrollBarX->SetParent(this);
  ScrollBarX->SetHeight(18);
  ScrollBarX->SetAlign(alBottom);
  ScrollBarX->SetEnabled(false);
  ScrollBarX->SetParams(0, 0, 0, 0);

  ScrollBarY = new TScrollBar(this, sbVertical);
  ScrollBarY->Name = L"ScrollBarY";
  ScrollBarY->SetParent(this);
  ScrollBarY->SetWidth(19);
  ScrollBarY->SetAlign(alRight);
  ScrollBarY->SetEnabled(false);

  // The view keeps its size when a bottom panel shows: the panel lies over the canvas.
  PaintBox = new TPaintBox(this);
  PaintBox->Name = L"PaintBox";
  PaintBox->SetParent(this);
  PaintBox->SetPicture(&FPicture);

  auto label = [](TControl* parent, const wchar_t* name, int x, int y) {
    auto* l = new TLabel(parent);
    l->Name = name;
    l->SetParent(parent);
    l->SetBounds(x, y, 60, 16);
    return l;
  };
  auto combo = [](TControl* parent, const wchar_t* name, int x, int y, int width) {
    auto* c = new TComboBox(parent);
    c->Name = name;
    c->SetParent(parent);
    c->SetBounds(x, y, width, 22);
    return c;
  };
  auto check = [](TControl* parent, const wchar_t* name, int x, int y, int width) {
    auto* c = new TCheckBox(parent);
    c->Name = name;
    c->SetParent(parent);
    c->SetBounds(x, y, width, 20);
    return c;
  };
  auto bitbtn = [](TControl* parent, const wchar_t* name, int x, int y) {
    auto* b = new TBitBtn(parent);
    b->Name = name;
    b->SetParent(parent);
    b->SetBounds(x, y, 75, 25);
    return b;
  };
  auto speed = [](TControl* parent, const wchar_t* name, const wchar_t* glyph, int x, int y) {
    auto* b = new TSpeedButton(parent);
    b->Name = name;
    b->SetParent(parent);
    b->SetBounds(x, y, 23, 22);
    b->SetFlat(true);
    b->SetCaption(glyph);
    return b;
  };

  PanelTransform = new TPanel(this);
  PanelTransform->Name = L"PanelTransform";
  PanelTransform->SetParent(this);
  PanelTransform->SetHeight(64);
  PanelTransform->SetAlign(alBottom);
  LabelTransform = label(PanelTransform, L"LabelTransform", 8, 6);
  SpeedButtonFlip = speed(PanelTransform, L"SpeedButtonFlip", L"\u21C6", 8, 32);
  SpeedButtonLeft = speed(PanelTransform, L"SpeedButtonLeft", L"\u21B6", 33, 32);
  SpeedButtonRight = speed(PanelTransform, L"SpeedButtonRight", L"\u21B7", 58, 32);
  CheckBoxPersp = check(PanelTransform, L"CheckBoxPersp", 90, 33, 110);
  CheckBoxPersp->SetChecked(true);
  ComboBoxFilter = combo(PanelTransform, L"ComboBoxFilter", 206, 32, 152);
  ComboBoxAnchor = combo(PanelTransform, L"ComboBoxAnchor", 364, 32, 105);
  BitBtnOk = bitbtn(PanelTransform, L"BitBtnOk", 478, 30);
  BitBtnCancel = bitbtn(PanelTransform, L"BitBtnCancel", 558, 30);
  PanelTransform->Hide();

  PanelMesh = new TPanel(this);
  PanelMesh->Name = L"PanelMesh";
  PanelMesh->SetParent(this);
  PanelMesh->SetHeight(64);
  PanelMesh->SetAlign(alBottom);
  LabelMeshX = label(PanelMesh, L"LabelMeshX", 8, 10);
  ComboBoxMeshX = combo(PanelMesh, L"ComboBoxMeshX", 70, 6, 50);
  LabelMeshY = label(PanelMesh, L"LabelMeshY", 130, 10);
  ComboBoxMeshY = combo(PanelMesh, L"ComboBoxMeshY", 192, 6, 50);
  for (TComboBox* box : {ComboBoxMeshX, ComboBoxMeshY}) {
    for (int i = 1; i <= 12; ++i) box->AddItem(std::to_wstring(i));
  }
  CheckBoxLock = check(PanelMesh, L"CheckBoxLock", 8, 36, 240);
  ComboBoxFilter2 = combo(PanelMesh, L"ComboBoxFilter2", 256, 6, 152);
  BitBtnOk2 = bitbtn(PanelMesh, L"BitBtnOk2", 478, 30);
  BitBtnCancel2 = bitbtn(PanelMesh, L"BitBtnCancel2", 558, 30);
  PanelMesh->Hide();
}

void TMDIChild::CreateMenus() {
  auto item = [this](TPopupMenu* menu, TMenuItem*& slot, const wchar_t* name) {
    slot = new TMenuItem(this);
    slot->Name = name;
    menu->Items()->Add(slot);
  };
  auto line = [this](TPopupMenu* menu) {
    auto* l = new TMenuItem(this);
    l->SetCaption(L"-");
    menu->Items()->Add(l);
  };
  PopupMenuBrush = new TPopupMenu(this);
  PopupMenuBrush->Name = L"PopupMenuBrush";
  item(PopupMenuBrush, ItemSnapNone, L"ItemSnapNone");
  item(PopupMenuBrush, ItemSnapPara, L"ItemSnapPara");
  item(PopupMenuBrush, ItemSnapXY, L"ItemSnapXY");
  item(PopupMenuBrush, ItemSnapFour, L"ItemSnapFour");
  item(PopupMenuBrush, ItemSnapRad, L"ItemSnapRad");
  item(PopupMenuBrush, ItemSnapCircle, L"ItemSnapCircle");
  item(PopupMenuBrush, ItemSnapCurve, L"ItemSnapCurve");
  item(PopupMenuBrush, ItemSnap3D, L"ItemSnap3D");
  line(PopupMenuBrush);
  item(PopupMenuBrush, ItemSnapCenter, L"ItemSnapCenter");
  item(PopupMenuBrush, ItemSnapWay, L"ItemSnapWay");
  line(PopupMenuBrush);
  item(PopupMenuBrush, ItemCurveSnapCenter, L"ItemCurveSnapCenter");
  item(PopupMenuBrush, ItemCurveSnapCenterEnd, L"ItemCurveSnapCenterEnd");
  item(PopupMenuBrush, ItemCurveSnapFixed, L"ItemCurveSnapFixed");
  line(PopupMenuBrush);
  item(PopupMenuBrush, RowDivItem2, L"RowDivItem2");
  item(PopupMenuBrush, ColumnDivItem2, L"ColumnDivItem2");
  item(PopupMenuBrush, KomaDivItem2, L"KomaDivItem2");
  ItemSnapNone->SetChecked(true);

  PopupMenuShape = new TPopupMenu(this);
  PopupMenuShape->Name = L"PopupMenuShape";
  item(PopupMenuShape, ItemShapeNone, L"ItemShapeNone");
  item(PopupMenuShape, ItemShapeGrid, L"ItemShapeGrid");
  item(PopupMenuShape, ItemShapeRuler, L"ItemShapeRuler");
  item(PopupMenuShape, ItemShapeRuler2, L"ItemShapeRuler2");
  line(PopupMenuShape);
  item(PopupMenuShape, RowDivItem, L"RowDivItem");
  item(PopupMenuShape, ColumnDivItem, L"ColumnDivItem");
  item(PopupMenuShape, KomaDivItem, L"KomaDivItem");
  ItemShapeNone->SetChecked(true);

  PopupMenuDiv = new TPopupMenu(this);
  PopupMenuDiv->Name = L"PopupMenuDiv";
  item(PopupMenuDiv, RowDivItem3, L"RowDivItem3");
  item(PopupMenuDiv, ColumnDivItem3, L"ColumnDivItem3");
  item(PopupMenuDiv, KomaDivItem3, L"KomaDivItem3");
}

void TMDIChild::BindHandlers() {
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  OnDropFiles = [this](TObject* s, const std::vector<UnicodeString>& f, TPoint p) { DropFiles(s, f, p); };
  OnResize = [this](TObject* s) { FormResize(s); };
  // The paint box copies the presented picture on every paint itself, which is all FormPaint
  // would do there.
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, y);
  };
  PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
  PaintBox->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseUp(s, b, sh, x, y);
  };
  PaintBox->OnDblClick = [this](TObject* s) { FormDblClick(s); };
  OnMouseWheel = [this](TObject* s, TShiftState sh, int delta, TPoint at, bool& handled) {
    // Towards the user the wheel turns "down".
    if (delta < 0) FormMouseWheelDown(s, sh, at, handled);
    if (delta > 0) FormMouseWheelUp(s, sh, at, handled);
  };
  PaintBox->OnMouseWheel = OnMouseWheel;
  KeyPreview = true;
  OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  ScrollBarX->OnScroll = [this](TObject* s) { ScrollBarXScroll(s); };
  ScrollBarY->OnScroll = [this](TObject* s) { ScrollBarYScroll(s); };

  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
  BitBtnOk2->OnClick = BitBtnOk->OnClick;
  BitBtnCancel->OnClick = [this](TObject* s) { BitBtnCancelClick(s); };
  BitBtnCancel2->OnClick = BitBtnCancel->OnClick;
  SpeedButtonLeft->OnClick = [this](TObject* s) { SpeedButtonLeftClick(s); };
  SpeedButtonRight->OnClick = [this](TObject* s) { SpeedButtonRightClick(s); };
  SpeedButtonFlip->OnClick = [this](TObject* s) { SpeedButtonFlipClick(s); };
  CheckBoxPersp->OnClick = [this](TObject* s) { CheckBoxPerspClick(s); };
  CheckBoxLock->OnClick = [this](TObject* s) { CheckBoxLockClick(s); };
  ComboBoxFilter->OnChange = [this](TObject* s) { ComboBoxFilterSelect(s); };
  ComboBoxFilter2->OnChange = ComboBoxFilter->OnChange;
  ComboBoxMeshX->OnChange = [this](TObject* s) { ComboBoxMeshXSelect(s); };
  ComboBoxMeshY->OnChange = [this](TObject* s) { ComboBoxMeshYSelect(s); };
  ComboBoxAnchor->OnChange = [this](TObject* s) { ComboBoxAnchorSelect(s); };

  ItemSnapNone->OnClick = [this](TObject* s) { ItemSnapNoneClick(s); };
  ItemSnapPara->OnClick = [this](TObject* s) { ItemSnapParaClick(s); };
  ItemSnapXY->OnClick = [this](TObject* s) { ItemSnapXYClick(s); };
  ItemSnapFour->OnClick = [this](TObject* s) { ItemSnapFourClick(s); };
  ItemSnapRad->OnClick = [this](TObject* s) { ItemSnapRadClick(s); };
  ItemSnapCircle->OnClick = [this](TObject* s) { ItemSnapCircleClick(s); };
  ItemSnapCurve->OnClick = [this](TObject* s) { ItemSnapCurveClick(s); };
  ItemSnap3D->OnClick = [this](TObject* s) { ItemSnap3DClick(s); };
  ItemSnapCenter->OnClick = [this](TObject* s) { ItemSnapCenterClick(s); };
  ItemSnapWay->OnClick = [this](TObject* s) { ItemSnapWayClick(s); };
  ItemCurveSnapCenter->OnClick = [this](TObject* s) { ItemCurveSnapCenterClick(s); };
  ItemCurveSnapCenterEnd->OnClick = [this](TObject* s) { ItemCurveSnapCenterEndClick(s); };
  ItemCurveSnapFixed->OnClick = [this](TObject* s) { ItemCurveSnapFixedClick(s); };
  ItemShapeNone->OnClick = [this](TObject* s) { ItemShapeNoneClick(s); };
  ItemShapeGrid->OnClick = [this](TObject* s) { ItemShapeGridClick(s); };
  ItemShapeRuler->OnClick = [this](TObject* s) { ItemShapeRulerClick(s); };
  ItemShapeRuler2->OnClick = [this](TObject* s) { ItemShapeRuler2Click(s); };
  RowDivItem->OnClick = [this](TObject* s) { RowDivItemClick(s); };
  RowDivItem2->OnClick = [this](TObject* s) { RowDivItem2Click(s); };
  RowDivItem3->OnClick = [this](TObject* s) { RowDivItem3Click(s); };
  ColumnDivItem->OnClick = [this](TObject* s) { ColumnDivItemClick(s); };
  ColumnDivItem2->OnClick = [this](TObject* s) { ColumnDivItem2Click(s); };
  ColumnDivItem3->OnClick = [this](TObject* s) { ColumnDivItem3Click(s); };
  KomaDivItem->OnClick = [this](TObject* s) { KomaDivItemClick(s); };
  KomaDivItem2->OnClick = [this](TObject* s) { KomaDivItem2Click(s); };
  KomaDivItem3->OnClick = [this](TObject* s) { KomaDivItem3Click(s); };
}

// --- Creation ----------------------------------------------------------------------------------

namespace {

// The transform bars' design leaves five to nine pixels between neighbours.
constexpr int kLeastGap = 6;

// Moves each control right as far as it would otherwise come nearer than its design's gap (at most
// kLeastGap) to the one before it, which ended at `designRight` and now ends at `right`.
void MoveAlong(int designRight, int right, std::initializer_list<TControl*> controls) {
  for (TControl* control : controls) {
    const int gap = std::min(kLeastGap, control->Left() - designRight);
    designRight = control->Left() + control->Width();
    control->SetLeft(std::max(control->Left(), right + gap));
    right = control->Left() + control->Width();
  }
}

// A drop-down list of the transform bars takes the width its longest item needs in the interface
// language (the Japanese filter names are wider than the design's box). The room comes from the
// bar's free space beside it first, then from what the check box on its left and the drop-down list
// on its right leave unused of their widths, and only then do the controls to its right move along,
// so that the bar stays as long as it was wherever its controls' texts leave room.
void WidenToItems(TComboBox& box, TCheckBox* left, TComboBox* next, std::initializer_list<TControl*> rest) {
  const int needed = ComboBoxItemsWidth(box);
  if (needed <= box.Width()) return;
  const int designRight = box.Left() + box.Width();
  const TControl* after = next != nullptr ? next : (rest.size() > 0 ? *rest.begin() : nullptr);
  const int free = after != nullptr ? std::max(0, after->Left() - kLeastGap - designRight) : needed;
  if (const int lacking = needed - box.Width() - free; lacking > 0 && left != nullptr) {
    const int taken = std::clamp(left->Width() - CaptionWidth(*left), 0, lacking);
    left->SetWidth(left->Width() - taken);
    box.SetLeft(box.Left() - taken);
  }
  box.SetWidth(needed);
  int right = box.Left() + box.Width();
  int nextRight = designRight;
  if (next != nullptr) {
    nextRight = next->Left() + next->Width();
    const int overlap = right + std::min(kLeastGap, next->Left() - designRight) - next->Left();
    if (overlap > 0) {
      // Narrowed from its left edge as far as its own items allow, then moved.
      const int taken = std::clamp(next->Width() - ComboBoxItemsWidth(*next), 0, overlap);
      next->SetBounds(next->Left() + overlap, next->Top(), next->Width() - taken, next->Height());
    }
    right = next->Left() + next->Width();
  }
  MoveAlong(nextRight, right, rest);
}

}  // namespace

void TMDIChild::FormCreate(TObject*) {
  FQueuedTarget = MakeQueuedTarget();
  FInputThread = std::make_unique<reru::LumbraMouseThread>([widget = Widget()](std::function<void()> call) {
    // Dropped by Qt when the window is gone before the call runs.
    QMetaObject::invokeMethod(widget, std::move(call), Qt::QueuedConnection);
  });
  FInputThread->SetTarget(FQueuedTarget.get());
  FQueuedStroke = false;
  FPenDown = false;

  TShellHooks& hooks = ShellHooks();
  FHooks[0].Hook(this, ComboBoxFilter, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  FHooks[1].Hook(this, ComboBoxFilter2, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  FHooks[2].Hook(this, CheckBoxPersp, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  FHooks[3].Hook(this, CheckBoxLock, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  FHooks[4].Hook(this, ComboBoxAnchor, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  FCursorInView = false;
  FAskOnClose = false;

  View().SetScrollBars(&FScrollXView, &FScrollYView);
  if (ITablet* tablet = hooks.tablet.get()) Event().SetTablet(tablet->Device());
  LoadDisplayProfile();

  PlaceNewWindow();
  FormResize(this);

  LabelTransform->SetCaption(MessageTextU(30));
  CheckBoxPersp->SetCaption(MessageTextU(31));
  BitBtnOk->SetCaption(MessageTextU(33));
  BitBtnOk2->SetCaption(MessageTextU(33));
  BitBtnCancel->SetCaption(MessageTextU(34));
  BitBtnCancel2->SetCaption(MessageTextU(34));
  LabelMeshX->SetCaption(MessageTextU(38));
  LabelMeshY->SetCaption(MessageTextU(39));
  CheckBoxLock->SetCaption(MessageTextU(40));
  for (TComboBox* box : {ComboBoxFilter, ComboBoxFilter2}) {
    box->Clear();
    for (int id : {35, 36, 37}) box->AddItem(MessageTextU(id));
  }
  ComboBoxAnchor->Clear();
  for (int id : {41, 42}) ComboBoxAnchor->AddItem(MessageTextU(id));
  WidenToItems(*ComboBoxFilter, CheckBoxPersp, ComboBoxAnchor, {BitBtnOk, BitBtnCancel});
  WidenToItems(*ComboBoxFilter2, nullptr, nullptr, {BitBtnOk2, BitBtnCancel2});

  SetAcceptFiles(true);
  DisablePenFeedback();
  FPointerInput.Install(PaintBox, [this](TObject*, TPointerPhase phase, std::uint32_t id, bool& handled) {
    PaintBoxPointer(phase, id, handled);
  });
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  FAutoSaveId = reru::FreshAutoSaveId(MainForm != nullptr ? MainForm->FAutoSaveFolder : std::wstring(),
                                      std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

void TMDIChild::PlaceNewWindow() {
  if (MainForm == nullptr) return;
  CMainConfig& config = MainForm->FConfig;
  if (config.ChildPlacementUnset) ResetChildGeometry();
  // Windows cascade in three steps from the stored place and then start over.
  const int n = std::max(MainForm->MDIChildCount(), 1);
  const int offset = MainForm->MDICascadeStep() * ((n - 1) % 3);
  int left = config.ChildLeft + offset;
  const int top = config.ChildTop + offset;
  int width = config.ChildWidth;
  int height = config.ChildHeight;
  // A window larger than the visible workspace is cut to it, so that it starts inside.
  const TRect area = MainForm->MDIClientArea();
  if (area.Width() > 0 && area.Height() > 0) {
    width = std::max(std::min(width, area.Width() - left), std::min(width, kMinChildSize));
    height = std::max(std::min(height, area.Height() - top), std::min(height, kMinChildSize));
  }
  // The project window stays on top of document windows: a page opened from it would show only
  // in part under it.
  StepAside(ShellHooks().childFiles->ProjectWindowArea(), top, height, left, width);
  SetBounds(left, top, width, height);
  // The bounds above stay the window's normal place when it is restored.
  if (config.ChildMaximized) SetWindowState(wsMaximized);
}

void TMDIChild::KeepWindowState() {
  if (MainForm == nullptr) return;
  const TWindowState state = WindowState();
  if (state != wsMinimized) MainForm->FConfig.ChildMaximized = state == wsMaximized;
}

void TMDIChild::ResetChildGeometry() {
  if (MainForm == nullptr) return;
  CMainConfig& config = MainForm->FConfig;
  config.ChildLeft = 0;
  config.ChildTop = 0;
  config.ChildWidth =
      std::max(MainForm->Width() - ShellHooks().childPanels->ToolBarWidth() - 492, kMinChildSize);
  config.ChildHeight = std::max(MainForm->Height() - 125, kMinChildSize);
  config.ChildPlacementUnset = false;
}

void TMDIChild::FormDestroy(TObject*) {}

// --- Document ----------------------------------------------------------------------------------

reru::CMangaView& TMDIChild::View() { return *FController->GetView(); }
reru::CMangaEvent& TMDIChild::Event() { return *FController->GetEvent(); }
reru::CMangaEngine* TMDIChild::Document() const { return FController->GetEngine(); }

void TMDIChild::SetEngine(reru::CMangaEngine* engine) {
  FController->SetEngine(engine);
  View().CenterCanvas();
  LoadDisplayProfile();
  if (engine == nullptr) {
    FPicture.Fill(kEmptyPage);
    PaintBox->Present();
  }
  FormResize(this);
}

bool TMDIChild::NewDocument(int width, int height) {
  TShellHooks& hooks = ShellHooks();
  auto document = std::make_unique<reru::CMangaEngine>(hooks.align, hooks.system);
  if (!document->NewDocument(width, height, reru::CMangaLayer::k32bpp)) return false;
  SetEngine(document.release());
  return true;
}

void TMDIChild::LoadDisplayProfile() {
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return;
  reru::CMangaEngineCMS& cms = *engine->GetCMS();
  if (std::vector<std::uint8_t> bytes; reru::CMangaEngineCMS::ReadProfileFile(reru::GetDisplayProfileName(), bytes))
    cms.SetMonitorProfile(bytes.data(), bytes.size());
  // A desktop without a colour service names no profile for the display (nor does one whose file
  // cannot be read). Such a display is taken to show sRGB, as a display does unless it is
  // calibrated, so that the colours can be managed and the CMYK proof and export be had.
  if (!cms.HasProfile(reru::CMangaEngineCMS::kMonitor)) cms.SetSrgbMonitorProfile();
}

bool TMDIChild::EncodeJpeg90(const reru::CImage32& image, std::vector<std::uint8_t>& out) {
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
  if (!reru::EncodeJpeg(&image, 90, data, size)) return false;
  out.assign(data, data + size);
  std::free(data);
  return true;
}

bool TMDIChild::IsProjectPage() {
  const reru::CMangaEngine* engine = Document();
  if (engine == nullptr || engine->GetName() == L"Untitled") return false;
  IChildFiles& files = *ShellHooks().childFiles;
  return files.ProjectShown() && files.ProjectContainsPage(engine->GetName());
}

bool TMDIChild::CanUndo() {
  return FController->HistoryCanUndo() && !Dragging() && Event().PendingClickPoints() == 0;
}

bool TMDIChild::UndoStep(bool redo) {
  if (redo ? !CanRedo() : !CanUndo()) return false;
  Event().CancelStroke(&FTarget);
  const std::uint32_t mask = FController->ApplyHistory(&FTarget, redo);
  Refresh(mask);
  UpdateCaption();
  return true;
}

bool TMDIChild::CanRedo() {
  return FController->HistoryCanRedo() && !Dragging() && Event().PendingClickPoints() == 0;
}

// --- Layout and drawing ------------------------------------------------------------------------

void TMDIChild::FormResize(TObject*) { LayoutView(true); }

void TMDIChild::FormPaint(TObject*) { Present(); }

void TMDIChild::LayoutView(bool refreshNavigator) {
  if (FClosing || Busy()) return;
  const int w = ClientWidth() - ScrollBarY->Width();
  const int h = ClientHeight() - ScrollBarX->Height() - StatusBar->Height();
  if (w <= 0 || h <= 0) return;
  PaintBox->SetBounds(0, 0, w, h);
  // A long operation is changing the document: the page keeps its last picture (resizing the
  // view would wipe it), and the view fits the window once the operation is over.
  if (Document() != nullptr && Document()->IsHeld()) {
    PaintBox->Present();
    return;
  }
  if (FPicture.Width() != w || FPicture.Height() != h || FPicture.Pixels() == nullptr) {
    if (!FPicture.Resize(w, h)) return;
    FPicture.Fill(kEmptyPage);
  }
  reru::CMangaView& view = View();
  if (Document() != nullptr && (view.ViewWidth() != w || view.ViewHeight() != h)) {
    view.GetViewEvent()->Resize(w, h);
    view.SetupScrollBars();
  }
  Redraw();
  if (refreshNavigator) Refresh(reru::RefreshNavigator);
}

void TMDIChild::Redraw() {
  if (Busy()) return;
  if (Document() != nullptr) View().Redraw(&FTarget);
  else PaintBox->Present();
  UpdateCaption();
}

void TMDIChild::ClearAndRedraw() {
  if (Busy()) return;
  if (Document() != nullptr) View().ClearAndRedraw(&FTarget);
  else PaintBox->Present();
  UpdateCaption();
}

void TMDIChild::Present() {
  PaintBox->Present();
  UpdateCaption();
}

void TMDIChild::UpdateScrollBars() {
  if (Document() == nullptr) return;
  View().UpdateScrollBars();
  const bool on = Document() != nullptr;
  ScrollBarX->SetEnabled(on);
  ScrollBarY->SetEnabled(on);
}

void TMDIChild::FitStatusPanels() {
  // The widths suit a narrow 9-point face; the bar takes a face in which these texts show whole
  // in the language of this run. The samples carry the most digits a zoom (up to 6400 %), a
  // document size (up to 32760 pixels) and its size in cm at a low resolution get.
  const std::wstring zoom[] = {L"8888%" + MessageTextU(kMsgInvert)};
  const std::wstring pixels[] = {L"88888 * 88888 pixel"};
  const std::wstring cm[] = {Fixed2(8888.88) + L" * " + Fixed2(8888.88) + L" cm"};
  const std::wstring dpi[] = {L"8888dpi"};
  StatusBar->SetPanelFitTexts(0, zoom);
  StatusBar->SetPanelFitTexts(1, pixels);
  StatusBar->SetPanelFitTexts(2, cm);
  StatusBar->SetPanelFitTexts(3, dpi);
}

void TMDIChild::SetPanel(int index, const std::wstring& text) {
  if (StatusBar->Panel(index).Text != text) StatusBar->SetPanelText(index, text);
}

void TMDIChild::UpdateCaption() {
  const reru::CMangaView& view = View();
  const reru::CMangaViewInfo* info = view.GetInfo();
  // Truncated: a zoom a hair below 100 % shows 99.
  const std::wstring zoom = std::to_wstring(static_cast<long long>(std::trunc(info->Zoom() * 100.0)));
  reru::CMangaEngine* engine = Document();
  std::wstring name = engine != nullptr ? engine->GetName() : L"Untitled";
  if (name.empty()) name = L"Untitled";
  if (name != L"Untitled") {
    const std::wstring file = FileNameOf(name);
    const bool fullPath = MainForm != nullptr && MainForm->FConfig.DisplayFullPath;
    name = fullPath ? file + L" - " + name : file;
  }
  std::wstring caption = name + L" ( " + zoom + L"% )";
  if (engine != nullptr) {
    reru::CMangaEngineCMS& cms = *engine->GetCMS();
    if (cms.IsEnabled() && cms.HasMonitorProfile()) {
      const bool cmyk = cms.IsCmykView() && cms.HasProfile(reru::CMangaEngineCMS::kCmyk);
      const std::string& description = cmyk ? cms.GetCmykProfileName() : cms.GetRgbProfileName();
      caption += L" [ " + reru::Utf8ToWide(description) + L" ]";
    }
  }
  if (Caption() != caption) SetCaption(caption);

  SetPanel(0, zoom + L"%" + (info->IsMirrored() ? MessageTextU(kMsgInvert) : L""));
  if (engine != nullptr) {
    const int w = engine->GetWidth();
    const int h = engine->GetHeight();
    const double dpi = engine->GetDpi();
    SetPanel(1, std::to_wstring(w) + L" * " + std::to_wstring(h) + L" pixel");
    SetPanel(2, Fixed2(w / dpi * 2.54) + L" * " + Fixed2(h / dpi * 2.54) + L" cm");
    SetPanel(3, std::to_wstring(engine->GetDpi()) + L"dpi");
  } else {
    for (int i = 1; i <= 3; ++i) SetPanel(i, L"");
  }
  reru::CMangaEvent& event = Event();
  SetPanel(4, event.KeyHintText());
  if (MainForm != nullptr && MainForm->StatusBar->PanelCount() >= 2) {
    MainForm->SetStatusText(event.StatusText());
    MainForm->SetStatusText2(event.HelpText());
  }
}

void TMDIChild::FitToWindow() {
  if (RefusedWhileHeld()) return;
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return;
  reru::CWaitCursorScope wait;
  reru::CMangaView& view = View();
  double vw = 0;
  double vh = 0;
  PageRoom(vw, vh);
  if (vw < 10 || vh < 10) return;
  double cw = engine->GetWidth();
  double ch = engine->GetHeight();
  const double angle = view.GetInfo()->GetAngle();
  if (angle != 0.0) {
    // The bounding box of the turned canvas.
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    const double bw = cw * c + ch * s;
    const double bh = cw * s + ch * c;
    cw = std::trunc(bw + 1);
    ch = std::trunc(bh + 1);
  }
  view.GetInfo()->SetZoom(0.99 * std::min(vw / cw, vh / ch));
  CenterPage();
  FormResize(this);
  Refresh(reru::RefreshNavigator);
}

void TMDIChild::PageRoom(double& width, double& height) {
  reru::CMangaView& view = View();
  width = view.ViewWidth();
  height = view.ViewHeight();
  if (ShellHooks().system->RulerShow()) {
    width -= kRulerSize;
    height -= kRulerSize;
  }
}

void TMDIChild::CenterPage() {
  reru::CMangaView& view = View();
  view.CenterCanvas();
  // The rulers take the view's top and left edges: half their size moves the page to the middle
  // of what they leave.
  if (ShellHooks().system->RulerShow()) {
    reru::CMangaViewInfo* info = view.GetInfo();
    info->SetScroll(info->GetScrollX() + kRulerSize / 2.0, info->GetScrollY() + kRulerSize / 2.0);
  }
}

TRect TMDIChild::PageRoomBesideToolWindows(int pageWidth, int pageHeight) {
  reru::CMangaView& view = View();
  const int ruler = ShellHooks().system->RulerShow() ? kRulerSize : 0;
  const TRect whole{ruler, ruler, view.ViewWidth(), view.ViewHeight()};
  // A part of the view narrower than the smallest document window shows too little of a page.
  const TRect free = LargestFreeRoom(whole, ToolWindowFrames(*PaintBox), pageWidth, pageHeight, kMinChildSize);
  return free == whole ? TRect{} : free;
}

void TMDIChild::CenterPageIn(const TRect& room) {
  reru::CMangaView& view = View();
  view.CenterCanvas();
  reru::CMangaViewInfo* info = view.GetInfo();
  info->SetScroll(info->GetScrollX() + (room.Left + room.Right - view.ViewWidth()) / 2.0,
                  info->GetScrollY() + (room.Top + room.Bottom - view.ViewHeight()) / 2.0);
}

void TMDIChild::ZoomTo(double zoom) {
  if (RefusedWhileHeld()) return;
  reru::CWaitCursorScope wait;
  const std::uint32_t mask = Event().SetZoomAt(&FTarget, zoom);
  UpdateCaption();
  Refresh(mask);
  Refresh(reru::RefreshNavigator);
}

void TMDIChild::Refresh(std::uint32_t mask) {
  if (mask != 0 && MainForm != nullptr) MainForm->UpdateForms(mask);
}

// --- Guards ------------------------------------------------------------------------------------

bool TMDIChild::Busy() const {
  const reru::CMangaEngine* engine = Document();
  return engine != nullptr && engine->IsResizing();
}

bool TMDIChild::Previewing() { return View().GetFilter()->IsPreviewing(); }

bool TMDIChild::CommandRunning() {
  // A press made while a command runs, whether the progress window's event loop hands it over or
  // the window system kept it until the command's end (the progress window then takes it with the
  // busy flag set), was aimed at a screen that did not answer: it never edits a document.
  return reru::CMangaEngine::IsBusy() || reru::IsProgressRunning();
}

bool TMDIChild::RefusedWhileCommandRuns() { return plat::RefusedWhile(CommandRunning()); }

bool TMDIChild::RefusedWhileHeld() {
  const reru::CMangaEngine* engine = Document();
  return plat::RefusedWhile(engine != nullptr && engine->IsHeld());
}

// --- Closing -----------------------------------------------------------------------------------

bool TMDIChild::CloseQuery() {
  // The operation may be working on this very document below this close request.
  if (RefusedWhileCommandRuns()) return false;
  return TForm::CloseQuery();
}

bool TMDIChild::HasUnsavedWork() const {
  const reru::CMangaEngine* engine = Document();
  const bool changed = engine != nullptr && FController->UnsavedChanges() != 0 && engine->IsModified();
  return FAskOnClose || changed;
}

void TMDIChild::FormCloseQuery(TObject*, bool& CanClose) {
  if (MainForm == nullptr || MainForm->ActiveChild() == nullptr) return;
  TShellHooks& hooks = ShellHooks();
  // A pending move is part of the document the user decides to save or not.
  CommitPendingMove();
  if (hooks.floating->IsActive(View())) {
    // A changed transform is the user's work: asked whether to apply it, it then counts as a
    // change like any other, and Cancel keeps the window open. Nobody answers at a signal's end:
    // the pixels go back to their layer for the recovery copy.
    if (MainForm->EndingBySignal()) {
      CancelTransform();
    } else if (!ResolvePendingTransform()) {
      CanClose = false;
      return;
    }
    hooks.childPanels->UpdateAfterEdit();
  }
  if (Previewing() || Busy() || hooks.childPanels->ProgressVisible()) {
    CanClose = false;
    return;
  }
  reru::CMangaEngine* engine = Document();
  if (MainForm->EndingBySignal()) {
    // Nobody is there to answer: the copy written for the unsaved work stays for the next start,
    // other sets go as at any close.
    if (!FKeepRecoveryCopy) hooks.childFiles->DeleteAutoSave(FAutoSaveId);
    FClosing = true;
    return;
  }
  if (HasUnsavedWork()) {
    const std::wstring path = engine != nullptr ? engine->GetName() : L"Untitled";
    const int answer = plat::MessageBox(MessageTextU(kMsgSaveBeforeClosing) + L"\n\n" + path,
                                        Application != nullptr ? Application->Title() : L"",
                                        plat::MsgIcon::Question, plat::MsgButtons::YesNoCancel);
    if (answer == plat::kMsgYes) {
      bool cancelled = false;
      IChildFiles& files = *hooks.childFiles;
      const bool saved = path == L"Untitled"
                             ? files.SaveAs(*this, cancelled)
                             : files.SaveInPlace(*this, path, false, !IsProjectPage(), cancelled);
      if (!saved) {
        if (!cancelled) {
          // The file Save As chose, for an untitled document.
          plat::MessageBox(savefailure::Text(MainForm->MessageTextU(kMsgSaveFailed), FSaveErrorPath, FSaveError,
                                             savefailure::TAdvice::kKeep),
                           Application != nullptr ? Application->Title() : L"",
                           plat::MsgIcon::Warning, plat::MsgButtons::Ok);
        }
        CanClose = false;
        return;
      }
    } else if (answer != plat::kMsgNo) {
      // Cancel, or a box that could not be shown: the document stays open.
      CanClose = false;
      return;
    }
  }
  hooks.childFiles->DeleteAutoSave(FAutoSaveId);
  FClosing = true;
}

void TMDIChild::FormClose(TObject*, TCloseAction& Action) {
  Action = caFree;
  KeepWindowState();
  // Nothing queued may reach the document once the window is on its way out.
  if (FInputThread) FInputThread->Stop();
  if (MainForm != nullptr) {
    if (const reru::CMangaEngine* engine = Document()) MainForm->ReleaseLock(engine->GetName());
  }
}
