/*
 * Puts the navigator picture into a tool window with view buttons, a status bar and mouse and key
 * handling. Pointer events go from the paint box to the form's handlers and on to the
 * CMangaNaviView, which changes the document's view and hands its finished picture back through
 * ShowNavigator. The document is asked for anew from ToolWindowHost in each call, so the form
 * works with none open. FormCreate has to run before layout: it loads the button pictures, tells
 * the view the tool bar's height and clears creating_, which until then keeps FormResize from
 * doing anything.
 */
#include "panels/tools/NaviWin.h"

#include <string>

#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "foundation/TextConvert.h"
#include "foundation/WaitCursor.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/WindowPlace.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/OperationPump.h"
#include "forms/ControlBuilder.h"
#include "forms/ListCtrls.h"
#include "foundation/SystemServices.h"
#include "view/MangaView.h"

TFormNavi* FormNavi = nullptr;

namespace {

constexpr const char* kSection = "NaviWindow";
// The position in this array is the image index the constructor gives each button (0 zoom in, up
// to 6 default), so both must change together.
constexpr const wchar_t* kPictures[] = {L"ImageNaviZoomIn", L"ImageNaviZoomOut", L"ImageNaviZoomDefault",
                                        L"ImageNaviLeft",   L"ImageNaviRight",   L"ImageNaviFlip",
                                        L"ImageNaviDefault"};

using TViewCommand = IToolWindowHost::TViewCommand;

// One of the navigator's own pictures (icon encoding) as a grey picture with alpha.
reru::CImage32 ButtonPicture(TImage& loader, const wchar_t* name) {
  const std::wstring file = std::wstring(L":/navi/") + name + L".png";
  // The names are plain ASCII, so copying each wide character into a char loses nothing.
  loader.LoadPicture(std::string(file.begin(), file.end()));
  reru::CImage32 picture;
  LoadIconPicture(loader, picture, TFormNavi::kPictureSize, TFormNavi::kPictureSize);
  DecodeIconImage(picture);
  return picture;
}

// Empty when there is no step, which UpdateStatus shows as a blank panel.
std::wstring StepLabel(const reru::TUndoData* step) {
  return step != nullptr ? reru::Utf8ToWide(step->label) : std::wstring();
}

// Matches kLeft, kRight and kMiddle of CMangaNaviView; a button other than right or middle counts
// as left.
int ButtonCode(TMouseButton button) { return button == mbRight ? 2 : button == mbMiddle ? 4 : 1; }

}  // namespace

TFormNavi::TFormNavi(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormNavi = this;
  Name = L"FormNavi";
  SetCaption(L"ナビゲータ");
  SetClientSize(kClientWidth, kClientHeight);
  SetCursor(crHandPoint);

  ImageList = new TImageList(this, kPictureSize, kPictureSize);
  ImageList->Name = L"ImageList";

  ToolBar = MakeControl<TToolBar>(*this, this, L"ToolBar", 0, 0, kClientWidth, kToolBarHeight);
  ToolBar->SetAlign(alTop);
  ToolBar->SetButtonSize(ToolBar->ButtonWidth(), kButtonHeight);
  // Hidden until ShowToolbar finds a document.
  ToolBar->SetVisible(false);
  const auto button = [this](const wchar_t* name, int image) {
    auto* b = new TToolButton(this, ToolBar);
    b->Name = name;
    b->SetImageIndex(image);
    return b;
  };
  ToolButtonZoomIn = button(L"ToolButtonZoomIn", 0);
  ToolButtonZoomOut = button(L"ToolButtonZoomOut", 1);
  ToolButtonZoomDefault = button(L"ToolButtonZoomDefault", 2);
  // Serves as a gap between the zoom and the rotation buttons: no image, disabled and of separator
  // width.
  ToolButton1 = button(L"ToolButton1", -1);
  ToolButton1->SetEnabled(false);
  ToolButton1->SetWidth(kSeparatorWidth);
  ToolButtonLeft = button(L"ToolButtonLeft", 3);
  ToolButtonRight = button(L"ToolButtonRight", 4);
  ToolButtonFlip = button(L"ToolButtonFlip", 5);
  ToolButtonDefault = button(L"ToolButtonDefault", 6);

  StatusBar = MakeControl<TStatusBar>(*this, this, L"StatusBar", 0, kClientHeight - kStatusBarHeight, kClientWidth,
                                      kStatusBarHeight);
  StatusBar->SetAlign(alBottom);
  StatusBar->AddPanel(50);
  StatusBar->AddPanel(50);

  PaintBox = MakeControl<TPaintBox>(*this, this, L"PaintBox", 0, 0, kClientWidth, kClientHeight - kStatusBarHeight);
  PaintBox->SetAlign(alClient);
  PaintBox->SetCursor(crHandPoint);
  // The box is given the address of a member of this form; the destructor takes it back.
  PaintBox->SetPicture(&picture);
  PaintBox->OnPaint = [this](TObject* s) {
    // Tells ShowNavigator that a paint is already under way, so that it fills the picture without
    // calling Present from inside the paint.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };
  // The view works in the form's client pixels; the paint box starts below the tool bar.
  const auto formY = [this](int y) { return y + PaintBox->Top(); };
  PaintBox->OnMouseDown = [this, formY](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, formY(y));
  };
  PaintBox->OnMouseMove = [this, formY](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, formY(y)); };
  PaintBox->OnMouseUp = [this, formY](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseUp(s, b, sh, x, formY(y));
  };
  PaintBox->OnDblClick = [this](TObject* s) { FormDblClick(s); };
  // A negative delta is a turn downwards; zero and positive ones go up. The paint box and the form
  // share the handler, so the wheel works over either.
  const TMouseWheelEvent wheel = [this](TObject* s, TShiftState sh, int delta, TPoint at, bool& handled) {
    if (delta < 0) {
      FormMouseWheelDown(s, sh, at, handled);
    } else {
      FormMouseWheelUp(s, sh, at, handled);
    }
  };
  PaintBox->OnMouseWheel = wheel;
  OnMouseWheel = wheel;

  const auto down = [](auto handler) {
    return [handler](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { handler(s, b, sh, x, y); };
  };
  // The buttons act on the press and not on the release, hence mouse-down handlers throughout.
  ToolButtonZoomIn->OnMouseDown = down([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonZoomInMouseDown(s, b, sh, x, y);
  });
  ToolButtonZoomOut->OnMouseDown = down([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonZoomOutMouseDown(s, b, sh, x, y);
  });
  ToolButtonZoomDefault->OnMouseDown = down([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonZoomDefaultMouseDown(s, b, sh, x, y);
  });
  ToolButtonLeft->OnMouseDown = down([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonLeftMouseDown(s, b, sh, x, y);
  });
  ToolButtonRight->OnMouseDown = down([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonRightMouseDown(s, b, sh, x, y);
  });
  ToolButtonFlip->OnMouseDown = down([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonFlipMouseDown(s, b, sh, x, y);
  });
  ToolButtonDefault->OnMouseDown = down([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ToolButtonDefaultMouseDown(s, b, sh, x, y);
  });

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  // The destructor makes the same test; whichever runs second finds the global already cleared or
  // taken by another form and leaves it alone.
  OnDestroy = [this](TObject*) {
    if (FormNavi == this) FormNavi = nullptr;
  };
  // Lets the form's key handlers see keys even when one of its controls has the focus.
  KeyPreview = true;
}

TFormNavi::~TFormNavi() {
  // Members are destroyed before the TForm base, so the box must let go of the picture while it
  // still exists.
  if (PaintBox != nullptr) PaintBox->SetPicture(nullptr);
  if (FormNavi == this) FormNavi = nullptr;
}

void TFormNavi::FormCreate(TObject*) {
  // AddDragTiming averages over the whole array, so the slots need a defined start value.
  frameTimes.fill(0);
  frameIndex = 0;
  auto* loader = new TImage(this);
  loader->SetVisible(false);
  // Added in array order, which makes the indices match the buttons; one hidden loader serves all
  // the pictures and is freed afterwards.
  for (const wchar_t* name : kPictures) ImageList->Add(ButtonPicture(*loader, name));
  TObject::Free(loader);
  ToolBar->SetImages(ImageList);
  // The view takes this height off the picture and off pointer positions, so it must be known
  // before the first layout below.
  view.SetTop(kToolBarHeight);
  reru::CConfigFile* settings = ToolWindowHost().Settings();
  if (ReadWindowPlace(settings, kSection, *this, visibleSetting)) {
    ReadWindowSize(settings, kSection, *this);
    // Cleared before Show, and in the other branch before PlaceDefault, which shows the window
    // only once creation is over.
    creating_ = false;
    if (visibleSetting) Show();
  } else {
    creating_ = false;
    PlaceDefault();
  }
  // Resizes during creation were ignored, so the first layout is made here.
  FormResize(this);
}

// Includes the tool bar's height, because the view's Setup subtracts its top itself; taking it off
// here as well would count it twice.
int TFormNavi::PictureAreaHeight() const {
  return ClientHeight() - (StatusBar->Visible() ? StatusBar->Height() : 0);
}

void TFormNavi::ShowNavigator(const reru::CImageViewWin32& image, int x, int y) {
  const int width = PaintBox->Width(), height = PaintBox->Height();
  if (width <= 0 || height <= 0) return;
  // Allocated again only when the box has changed size; the fill below covers what the image
  // leaves free.
  if (picture.Width() != width || picture.Height() != height) picture.Resize(width, height);
  picture.Fill(reru::CMangaNaviView::kBackground);
  // From the form's coordinates to the box's: with a tool bar 30 high the image comes in at y =
  // 30, the box's top is 30, and it is drawn at 0.
  picture.Blt(x, y - PaintBox->Top(), image);
  if (!painting_) PaintBox->Present();
}

void TFormNavi::Redraw() {
  // A hidden window is not drawn.
  if (!Visible()) return;
  view.Draw(this, ToolWindowHost().View());
}

// Fits the picture to the window. Setup has to precede Redraw, which draws the preview Setup has
// sized. The undo serial serves as the change count, so an edit since the last render leads to a
// new one; without a document or an undo it is 0.
void TFormNavi::Relayout(bool force) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaUndo* undo = host.Document() != nullptr ? host.Undo() : nullptr;
  view.Setup(host.View(), ClientWidth(), PictureAreaHeight(), host.NaviHighQuality(),
             undo != nullptr ? undo->GetSerial() : 0, force);
  Redraw();
  UpdateStatus();
  StatusBar->SetPanelWidth(0, ClientWidth() / 2);
}

void TFormNavi::RefreshPreview() {
  IToolWindowHost& host = ToolWindowHost();
  if (host.Document() == nullptr || host.FloatingActive()) return;
  // Draws only when the view did render; an unchanged or held document costs no redraw.
  if (view.RefreshPicture(host.View(), host.NaviHighQuality())) Redraw();
}

void TFormNavi::ShowToolbar() {
  ToolBar->SetVisible(ToolWindowHost().Document() != nullptr);
  UpdateStatus();
}

void TFormNavi::UpdateStatus() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaView* documentView = host.View();
  // Without a document the panels are blanked, and the buttons keep the state they had.
  if (host.Document() == nullptr || documentView == nullptr) {
    StatusBar->SetPanelText(0, L"");
    StatusBar->SetPanelText(1, L"");
    return;
  }
  const reru::CMangaViewInfo& info = *documentView->GetInfo();
  // Each of these two buttons is enabled only while it has something to put back: a zoom other
  // than exactly 1.0, or a transformed view.
  ToolButtonZoomDefault->SetEnabled(info.Zoom() != 1.0);
  ToolButtonDefault->SetEnabled(info.IsTransformed());
  reru::CMangaUndo* undo = host.Undo();
  const std::wstring back = undo != nullptr ? StepLabel(undo->NextUndo()) : std::wstring();
  const std::wstring forth = undo != nullptr ? StepLabel(undo->NextRedo()) : std::wstring();
  // The arrows appear only together with a label, so a missing step leaves its panel empty.
  StatusBar->SetPanelText(0, back.empty() ? std::wstring() : L"<< " + back);
  StatusBar->SetPanelText(1, forth.empty() ? std::wstring() : L">> " + forth);
}

void TFormNavi::UpdateCursor() {
  // Code 2 is a right-button drag. Callers set dragButton before calling, as the result depends on
  // it.
  const bool zoom = (reru::IsKeyDown(plat::kVkControl) && reru::IsKeyDown(plat::kVkSpace)) || dragButton == 2;
  const TCursor cursor = zoom ? kZoomInCursor : crHandPoint;
  if (Cursor() != cursor) SetCursor(cursor);
  // The box covers the picture area and has a cursor of its own, so the form's alone would not be
  // seen there.
  if (PaintBox->Cursor() != cursor) PaintBox->SetCursor(cursor);
}

void TFormNavi::AddDragTiming(int ms) {
  if (ToolWindowHost().Document() == nullptr) return;
  // A ring: each new time overwrites the oldest, and the average always divides by the full size,
  // so zeros left from FormCreate pull it down until the ring is full.
  frameIndex = (frameIndex + 1) % static_cast<int>(frameTimes.size());
  frameTimes[static_cast<std::size_t>(frameIndex)] = ms;
  int sum = 0;
  for (int t : frameTimes) sum += t;
  const int average = sum / static_cast<int>(frameTimes.size());
  // Also guards the division below. An average of 20 ms shows as 50 fps; one of 30 ms gives 33,
  // the fraction dropped.
  if (average == 0) return;
  // One line of text takes the place of the two panels until ClearDragStatus switches back at the
  // end of the drag.
  StatusBar->SimplePanel = true;
  StatusBar->SetSimpleText(std::to_wstring(average) + L" [ms] / " + std::to_wstring(1000 / average) + L" [fps] ");
}

void TFormNavi::ClearDragStatus() {
  StatusBar->SimplePanel = false;
  StatusBar->SetSimpleText(L"");
}

void TFormNavi::ShowBenchTimings() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaBench& bench = reru::CMangaBench::GetInstance();
  if (host.DebugLogVisible()) {
    const auto slot = [&bench](int i) { return std::to_wstring(bench.Elapsed(i)); };
    if (host.DevViewMode() == 3) {
      host.DebugLog(L"rsz tmp " + slot(40) + L", " + L"raster " + slot(41) + L", " + L"disp " + slot(42));
    } else {
      host.DebugLog(L"rsz tmp " + slot(10) + L", " + L"rsz show " + slot(11) + L", " + L"vector " + slot(12) +
                    L" , " + L"draw show " + slot(13));
      host.DebugLog(L"show tmp " + slot(14) + L", " + L"tmp dest " + slot(15) + L", " + L"post " + slot(16));
    }
    host.DebugLog(L"");
  }
  // Runs whether or not the log is visible.
  bench.ResetView();
}

void TFormNavi::PlaceDefault() {
  IToolWindowHost& host = ToolWindowHost();
  const TRect frame = host.FrameRect();
  const int width = kNavigatorWidth, height = kNavigatorHeight;
  // Leaves 2 pixels to the right edge of the frame: with a right edge of 1000 and a width of 200,
  // the window spans 798 to 998. The host adjusts the top.
  SetBounds(frame.Right - width - 2, host.ClampToolWindowTop(frame.Top), width, height);
  visibleSetting = true;
  if (!creating_ && !Visible()) Show();
}

// Stores visibleSetting, the wish that FormCreate reads back, and not whether the window happens
// to be visible now.
void TFormNavi::SaveSettings() { WriteSizedWindowPlace(ToolWindowHost().Settings(), kSection, *this, visibleSetting); }

void TFormNavi::FormPaint(TObject*) { Redraw(); }

void TFormNavi::FormResize(TObject*) {
  if (creating_) return;
  Relayout(false);
}

void TFormNavi::FormActivate(TObject*) {
  // Captions are translated once, on the first activation.
  if (firstActivation) ToolWindowHost().TranslateCaptions(*this);
  firstActivation = false;
}

// A closed navigator stays closed: once saved, this setting keeps FormCreate from showing it.
void TFormNavi::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

void TFormNavi::FormDblClick(TObject*) { ToolWindowHost().RunViewCommand(TViewCommand::Reset); }

void TFormNavi::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  IToolWindowHost& host = ToolWindowHost();
  // The page a long command works on keeps its view (and its last picture) until the command is
  // over; another document brought to the front navigates as usual.
  if (const reru::CMangaEngine* document = host.Document();
      document != nullptr && document->IsHeld() && plat::RefusedWhileOperationRuns()) {
    return;
  }
  // Kept for the whole drag, because a move event does not say which button started it.
  dragButton = ButtonCode(Button);
  if (host.Document() != nullptr) UpdateCursor();
  view.MouseDown(this, host.DocumentTarget(), host.Event(), host.View(), X, Y, dragButton);
}

void TFormNavi::FormMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  IToolWindowHost& host = ToolWindowHost();
  const std::uint32_t t0 = plat::TickMs();
  // Timed as a whole, including the redraw of the document the move brings about. The unsigned
  // difference stays right even when the tick counter wraps.
  view.MouseMove(this, host.DocumentTarget(), host.Event(), host.View(), X, Y, dragButton);
  if (host.Document() == nullptr) return;
  if (Shift.Contains(ssLeft)) AddDragTiming(static_cast<int>(plat::TickMs() - t0));
  // A right drag changes the zoom, so the host's caption is updated with each move.
  if (Shift.Contains(ssRight)) host.UpdateCaption();
}

void TFormNavi::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  IToolWindowHost& host = ToolWindowHost();
  // Back to the left button before UpdateCursor reads it, so the zoom cursor goes away unless Ctrl
  // and Space are still held.
  dragButton = 1;
  if (host.Document() != nullptr) UpdateCursor();
  view.MouseUp(this, host.DocumentTarget(), host.Event(), host.View());
  {
    reru::CWaitCursorScope wait;
    host.RedrawBrushWindows();
    // The drag's timing line has to go first, so that the panels UpdateStatus fills are shown
    // again.
    ClearDragStatus();
    UpdateStatus();
  }
  ShowBenchTimings();
}

void TFormNavi::FormMouseWheelDown(TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
  // Handled stays as it came when there is no document to scroll.
  if (ToolWindowHost().Document() == nullptr) return;
  ToolWindowHost().MouseWheel(true, Shift, MousePos);
  Handled = true;
}

void TFormNavi::FormMouseWheelUp(TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
  if (ToolWindowHost().Document() == nullptr) return;
  ToolWindowHost().MouseWheel(false, Shift, MousePos);
  Handled = true;
}

// Keys typed while the navigator has the focus are passed to the host.
void TFormNavi::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) { ToolWindowHost().ForwardKeyDown(Key); }

void TFormNavi::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) { ToolWindowHost().ForwardKeyUp(Key); }

// As in the other button handlers, the status is updated after the command, because the new zoom
// or rotation decides which buttons are enabled.
void TFormNavi::ToolButtonZoomInMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().RunViewCommand(TViewCommand::ZoomIn);
  UpdateStatus();
}

void TFormNavi::ToolButtonZoomOutMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().RunViewCommand(TViewCommand::ZoomOut);
  UpdateStatus();
}

void TFormNavi::ToolButtonZoomDefaultMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().RunViewCommand(TViewCommand::Zoom100);
  UpdateStatus();
}

void TFormNavi::ToolButtonLeftMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().RunViewCommand(TViewCommand::RotateLeft);
  UpdateStatus();
}

void TFormNavi::ToolButtonRightMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().RunViewCommand(TViewCommand::RotateRight);
  UpdateStatus();
}

void TFormNavi::ToolButtonFlipMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().RunViewCommand(TViewCommand::Flip);
  UpdateStatus();
}

void TFormNavi::ToolButtonDefaultMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ToolWindowHost().RunViewCommand(TViewCommand::Reset);
  UpdateStatus();
}
