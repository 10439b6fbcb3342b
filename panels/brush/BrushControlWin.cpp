/*
 * Hosts the brush panel's view in a tool window and ties it to the current tool, the status bar
 * and the brush palette below. SyncFromTool attaches the tool's brush to the stroke, loads the
 * bars from it and fits the window's height to its option rows; a change of height may make the
 * palette give way. Mouse events go to the view first, then Redraw paints the result and reports
 * the dragged bar in the status bar. FormCreate has to run before the view can find a brush, as it
 * hands over the control. Much of the rest is shared state: placed_ holds the palette still during
 * start-up, and painting_ keeps a paint from presenting again.
 */
#include "panels/brush/BrushControlWin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "brush/BrushInfo.h"
#include "foundation/ConfigFile.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "input/state/MangaControl.h"
#include "panels/brush/BrushListView.h"
#include "panels/brush/BrushSizeWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/FormParts.h"
#include "panels/brush/StackedWindows.h"
#include "panels/brush/WindowPlace.h"
#include "platform/Clock.h"
#include "forms/Screen.h"

TFormBrushControl* FormBrushControl = nullptr;

namespace {

constexpr const char* kSection = "BrushControlWindow";

// A picture of the form copied as it is, opaque.
void CopyPicture(const TImage& image, reru::CImage32& target) {
  reru::CImage32 picture;
  // Without a picture the target keeps what it had.
  if (!image.GetPicture(picture)) return;
  target.Fill(0xFF808080u);
  target.Blt(0, 0, picture);
  // Runs over the target, not the picture, so the grey around a smaller picture becomes opaque as
  // well: 0x00C0C0C0 turns into 0xFFC0C0C0.
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < target.Width(); ++x) target.SetPixel(x, y, target.GetPixel(x, y) | 0xFF000000u);
  }
}

// The image is a hidden carrier for the resource: FormCreate copies its pixels out for the view.
TImage* HiddenPicture(TForm* owner, const wchar_t* name, const char* resource) {
  auto* image = new TImage(owner);
  image->Name = name;
  image->SetParent(owner);
  image->Hide();
  image->LoadPicture(resource);
  return image;
}

std::wstring Fixed(double value, int decimals) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal sign is a point everywhere; 2.1167 with two
  // decimals gives "2.12".
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::wstring(buffer, r.ptr);
}

}  // namespace

TFormBrushControl::TFormBrushControl(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsToolWindow) {
  FormBrushControl = this;
  Name = L"FormBrushControl";
  SetCaption(reru::GetLanguage() == 0 ? L"ブラシコントロール" : L"Brush Control");
  SetFont(L"MS UI Gothic", 9);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetHeight(kStatusBarHeight);
  StatusBar->SetAlign(alBottom);

  PaintBoxView = new TPaintBox(this);
  PaintBoxView->Name = L"PaintBoxView";
  // The option names keep their shapes at 125 % and 150 %, as the lists' names do.
  PaintBoxView->SetSmoothAtFractionalScale(true);
  PaintBoxView->SetParent(this);
  // The paint box refers to the view's own picture, so the destructor has to detach it before the
  // view is destroyed.
  PaintBoxView->SetPicture(&view.Panel());
  RouteMouseToForm(PaintBoxView, this);
  // Entering and leaving share one handler, since UpdateHover works out from the cursor's position
  // which of the two applies.
  PaintBoxView->OnMouseEnter = [this](TObject*) { UpdateHover(); };
  PaintBoxView->OnMouseLeave = [this](TObject*) { UpdateHover(); };
  PaintBoxView->OnPaint = [this](TObject* s) {
    // Redraw checks this flag and leaves out Present, which would otherwise ask for another paint
    // from inside this one.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };

  ImageBrushSize = HiddenPicture(this, L"ImageBrushSize", ":/brush/ImageBrushSize.png");
  ImageBrushRate = HiddenPicture(this, L"ImageBrushRate", ":/brush/ImageBrushRate.png");
  ImageBrushTrans = HiddenPicture(this, L"ImageBrushTrans", ":/brush/ImageBrushTrans.png");
  ImageBrushUnchecked = HiddenPicture(this, L"ImageBrushUnchecked", ":/brush/ImageBrushUnchecked.png");
  ImageBrushChecked = HiddenPicture(this, L"ImageBrushChecked", ":/brush/ImageBrushChecked.png");

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnResize = [this](TObject* s) { FormResize(s); };
  ForwardDocumentInput(*this);
}

TFormBrushControl::~TFormBrushControl() {
  if (PaintBoxView != nullptr) PaintBoxView->SetPicture(nullptr);
  if (FormBrushControl == this) FormBrushControl = nullptr;
}

void TFormBrushControl::FormCreate(TObject*) {
  CopyPicture(*ImageBrushSize, sizeIcon);
  CopyPicture(*ImageBrushRate, rateIcon);
  CopyPicture(*ImageBrushTrans, opacityIcon);
  CopyPicture(*ImageBrushUnchecked, uncheckedImage);
  CopyPicture(*ImageBrushChecked, checkedImage);
  // Comes before FitHeight, which finds the brush through the control given here; without it the
  // window would be sized for no rows.
  view.Setup(&sizeIcon, &rateIcon, &opacityIcon, &uncheckedImage, &checkedImage, &BrushWindowHost().Control());
  // Sized first, so that the default place above the brush palette counts the real height.
  FitHeight();
  if (ReadWindowPlace(BrushWindowHost().Settings(), kSection, *this, visibleSetting)) {
    // A window that was closed in the last run gets its place back but stays hidden.
    if (visibleSetting) Show();
  } else {
    PlaceDefault();
  }
  // Set last: the FitHeight above must not move the palette while this window has no place yet.
  placed_ = true;
}

void TFormBrushControl::FormActivate(TObject*) {
  // Done on the first activation only; the flag below blocks later ones.
  if (firstActivation) BrushWindowHost().TranslateCaptions(*this);
  firstActivation = false;
}

// Remembered for SaveSettings, so a window the user closed is not shown at the next start.
void TFormBrushControl::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

void TFormBrushControl::PlaceDefault() {
  const TForm* palette = FormBrush;
  // Without a palette there is nothing to line up with: the window stays where it is and is still
  // shown.
  if (palette != nullptr) {
    SetLeft(palette->Left());
    // Top is where the window's frame begins. The place is that of the window without option
    // rows, as a first start makes it: the rows of a brush chosen since then reach down over the
    // palette's top, where they would otherwise push the title bar up under the window above.
    SetTop(palette->Top() - FrameHeightWithoutRows());
    // The palette placed just before this window is one without them: it moves its top down to
    // below the rows.
    MakeRoomBelow(DeskFrame(*this));
  }
  visibleSetting = true;
  if (!Visible()) Show();
}

// The client height for zero rows, plus what the frame adds around the client area.
int TFormBrushControl::FrameHeightWithoutRows() const { return ClientHeightFor(0) + FrameExtraHeight(); }

// The argument is this window's frame before it moved or grew. GiveWayBelow compares it with the
// present frame to decide whether and how the palette moves.
void TFormBrushControl::MakeRoomBelow(const TRect& before) {
  TFormBrush* palette = FormBrush;
  if (palette == nullptr) return;
  // DeskFrame includes the window's frame, but SetBounds takes a height without it. The difference
  // is added to the shortest height here and taken off again below.
  const int extra = palette->FrameExtraHeight();
  const TRect frame = DeskFrame(*palette);
  // Let down for the rows of an earlier brush and not moved since: its own lower edge is the one
  // it had before.
  TRect own = frame;
  // Say the palette's lower edge was 700 and was pushed to 748. While it is still at 748, the
  // reckoning starts from 700, so the palette can return there once the rows are gone.
  if (paletteLoweredTo_ == frame.Bottom) own.Bottom = paletteBottom_;
  const std::optional<TRect> moved = GiveWayBelow(own, before, DeskFrame(*this), extra + palette->ShortestHeight(),
                                                  BrushWindowHost().VirtualScreenHeight());
  // No answer means no move, and the remembered edges stay valid for the next call.
  if (!moved) return;
  paletteLoweredTo_.reset();
  // Remembered only when the lower edge really leaves its own place; otherwise the reset above
  // stands and the present edge counts as the palette's own.
  if (moved->Bottom != own.Bottom) {
    paletteBottom_ = own.Bottom;
    paletteLoweredTo_ = moved->Bottom;
  }
  // Compared with the real frame, not with own: a palette going back from 748 to 700 equals own
  // but still has to be moved.
  if (*moved == frame) return;
  palette->SetBounds(moved->Left, moved->Top, moved->Width(), moved->Height() - extra);
  // Lowered over the window below it, the palette's list would lie under that window.
  BrushWindowHost().WindowsBelowGiveWay(*palette, frame);
}

void TFormBrushControl::SaveSettings() {
  reru::CConfigFile* settings = BrushWindowHost().Settings();
  if (settings == nullptr) return;
  WriteWindowPlace(settings, kSection, *this, visibleSetting);
  settings->SetNum(kSection, "ClientWidth", ClientWidth());
  settings->SetNum(kSection, "ClientHeight", ClientHeight());
}

// --- The brush shown --------------------------------------------------------------------------------

void TFormBrushControl::SyncFromTool() {
  reru::CMangaControl& control = BrushWindowHost().Control();
  const reru::CMangaTool& tool = reru::GetMangaTool();
  reru::CBrushInfo* brush = control.GetBrushInfo();
  if (tool.IsEraser()) brush = &control.GetEraserInfo();
  // Tested after the eraser, so the stamp's brush wins if both should hold.
  if (tool.IsStamp()) brush = &control.GetStampInfo();
  // Attached before FitHeight, because view.Brush() reads the brush from the stroke.
  control.GetStroke().SetBrushInfo(brush);
  // The limits are set ahead of the values so that each value meets the limit now in force.
  view.SizeBar().SetLowerLimit(reru::CBrushInfo::kMinSize);
  view.MinBar().SetLowerLimit(reru::CBrushInfo::MinWidthLimit());
  // With no brush the bars keep their last values, and FitHeight leaves no room for rows.
  if (brush != nullptr) {
    view.SizeBar().SetValue(brush->size);
    view.MinBar().SetValue(0, brush->minR);
    view.AlphaBar().SetValue(0, brush->alpha);
  }
  FitHeight();
}

void TFormBrushControl::FitHeight() {
  const reru::CBrushInfo* brush = view.Brush();
  // The count is held within the slots that exist, the same bound the view uses when drawing.
  const int slots = brush != nullptr ? std::clamp<int>(brush->property.count, 0, reru::CBrushProperty::kSlots) : 0;
  const int height = ClientHeightFor(slots);
  // Taken before the resize, since MakeRoomBelow needs the frame as it was.
  const TRect before = DeskFrame(*this);
  // The window is not sizeable: its width is fixed (the client's width is only known once the
  // window manager has laid out a new size).
  SetClientSize(kWindowWidth, height);
  // Given the height just worked out instead of asking ClientHeight(), which may not have followed
  // the new size yet.
  LayoutView(height);
  // Its rows would otherwise reach under the palette, or leave a gap above it. Not while the
  // desk has yet to frame it (start-up, with the places the last run kept, which were right for
  // the brush it kept): the frames reckoned with would be guesses.
  if (placed_ && !AwaitsFrame()) MakeRoomBelow(before);
}

int TFormBrushControl::ClientHeightFor(int optionRows) const {
  int height = StatusBar->Height() + reru::CMangaBrushControlView::kPreviewSide;
  // Three rows add 3 * 16 + 1 = 49 pixels below the 64 of the preview; without rows the extra
  // pixel is left out too.
  if (optionRows > 0) height += reru::CMangaBrushControlView::kRowHeight * optionRows + 1;
  return height;
}

void TFormBrushControl::RefreshSize() {
  // Brings the bar up to a size that was changed outside it; the layout below then redraws the
  // panel, and the status line switches to the size.
  if (const reru::CBrushInfo* brush = view.Brush()) view.SizeBar().SetValue(brush->size);
  FormResize(this);
  ShowStatus(0);
}

void TFormBrushControl::FormResize(TObject*) { LayoutView(ClientHeight()); }

void TFormBrushControl::LayoutView(int clientHeight) {
  // Kept at 1 or more for a client area no taller than the status bar.
  const int height = std::max(1, clientHeight - StatusBar->Height());
  PaintBoxView->SetBounds(0, 0, kWindowWidth, height);
  view.Resize(kWindowWidth, height);
  Redraw();
}

void TFormBrushControl::FormPaint(TObject*) { Redraw(); }

void TFormBrushControl::Redraw() {
  // Reported from here so that every redraw during a drag refreshes the figure of the bar being
  // dragged.
  if (view.SizeBar().IsDragging()) ShowStatus(0);
  if (view.MinBar().IsDragging()) ShowStatus(1);
  if (view.AlphaBar().IsDragging()) ShowStatus(2);
  view.Draw(BrushWindowHost().ViewZoom());
  if (!painting_) PaintBoxView->Present();
}

// --- Status -------------------------------------------------------------------------------------

std::wstring TFormBrushControl::StatusText(int kind) const {
  const reru::CBrushInfo* brush = view.Brush();
  if (brush == nullptr) return {};
  switch (kind) {
    case 0: {
      std::wstring text = MessageTextU(2) + L": " + reru::CMangaBrushListView::SizeText(brush->size) + L" [px]";
      IBrushWindowHost& host = BrushWindowHost();
      if (host.Document() != nullptr) {
        const int dpi = host.DocumentDpi();
        // 50 pixels at 600 dpi are 50 * 25.4 / 600, shown as 2.12 mm. A resolution of 0 gives 0.00
        // instead of a division by zero.
        const double mm = dpi != 0 ? brush->size * 25.4 / dpi : 0.0;
        text += L"  " + Fixed(mm, 2) + L" [mm]";
      }
      return text;
    }
    case 1: return MessageTextU(3) + L": " + std::to_wstring(std::lround(brush->minR * 100)) + L" [%]";
    case 2: return MessageTextU(4) + L": " + std::to_wstring(std::lround(brush->alpha * 100)) + L" [%]";
    default: return {};
  }
}

void TFormBrushControl::SetStatusText(const std::wstring& text) {
  // Skips equal text, as mouse moves ask for the same line again and again.
  if (StatusBar->SimpleText() != text) StatusBar->SetSimpleText(text);
}

void TFormBrushControl::ShowStatus(int kind) {
  // An unknown kind changes neither the text nor the remembered kind.
  if (kind < 0 || kind > 2) return;
  SetStatusText(StatusText(kind));
  // Hints set through SetStatusText leave this alone, so RefreshStatus can bring back the last
  // value line after them.
  statusKind = kind;
}

void TFormBrushControl::RefreshStatus() { ShowStatus(statusKind); }

// --- Mouse --------------------------------------------------------------------------------------------

void TFormBrushControl::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  view.MouseDown(X, Y);
  const bool inPreview = view.InPreview(X, Y);
  reru::CBrushInfo* brush = view.Brush();
  // A press on the preview puts an altered size back to the saved one; an unaltered size skips
  // this and its message.
  if (inPreview && brush != nullptr && brush->size != brush->savedSize) {
    reru::CWaitCursorScope wait;
    brush->SetSize(brush->savedSize);
    // Read back from the brush, so the bar shows what SetSize really stored.
    view.SizeBar().SetValue(brush->size);
    SetStatusText(MessageTextU(0));
    // Starts the time during which FormMouseMove leaves the message standing.
    resetTime = plat::TickMs();
    if (FormBrush != nullptr) FormBrush->FormResize(FormBrush);
  }
  Redraw();
  if (inPreview && FormBrushSize != nullptr && FormBrush != nullptr) {
    // Laid out before its width is used for the place below.
    FormBrushSize->Layout(&FormBrush->sizes);
    // Left of this window with a gap of 10: at Left 300 a popup 200 wide goes to 90. At Left 150
    // it would start at -60, so it goes below the window instead.
    const int x = Left() - FormBrushSize->Width() - 10;
    if (x > 0) {
      FormBrushSize->SetLeft(x);
      FormBrushSize->SetTop(Top());
    } else {
      FormBrushSize->SetLeft(Left());
      FormBrushSize->SetTop(Top() + Height() + 10);
    }
    FormBrushSize->Show();
  }
}

void TFormBrushControl::FormMouseMove(TObject*, TShiftState, int X, int Y) {
  view.MouseMove(X, Y);
  Redraw();
  IBrushWindowHost& host = BrushWindowHost();
  if (view.SizeBar().IsDragging() && host.Document() != nullptr) {
    // The bar can be dragged far past its end, so the size shown is capped at the brush's maximum.
    host.ShowBrushSize(std::min(view.SizeBar().GetValue(), reru::CBrushInfo::kMaxSize));
  }
  // Away from the preview the hint gives way to the last value line.
  if (!view.InPreview(X, Y)) {
    RefreshStatus();
    return;
  }
  // Inside the preview the message about the reset stays until its time is up; only then may a
  // hint replace it.
  if (plat::TickMs() - resetTime < kResetMessageMs) return;
  if (FormBrush != nullptr) {
    if (const reru::CBrushInfo* selected = FormBrush->SelectedBrush()) {
      // The hint depends on whether the palette's selected brush has a size other than its saved
      // one.
      SetStatusText(MessageTextU(selected->size != selected->savedSize ? 1 : 5));
    }
  }
}

void TFormBrushControl::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  IBrushWindowHost& host = BrushWindowHost();
  // Asked before view.MouseUp, which ends the drag and would make the test fail.
  if (view.SizeBar().IsDragging() && host.Document() != nullptr) host.PresentDocument();
  view.MouseUp(X, Y);
  Redraw();
  if (FormBrush != nullptr) {
    reru::CWaitCursorScope wait;
    FormBrush->FormResize(FormBrush);
  }
  if (FormBrushSize != nullptr) {
    const int chosen = FormBrushSize->view.Chosen();
    reru::CBrushInfo* selected = FormBrush != nullptr ? FormBrush->SelectedBrush() : nullptr;
    // A negative index means no choice, and the upper bound keeps the index inside the palette's
    // present list.
    if (selected != nullptr && chosen >= 0 && chosen < static_cast<int>(FormBrush->sizes.size())) {
      selected->SetSize(FormBrush->sizes[static_cast<std::size_t>(chosen)]);
      FormBrush->Redraw();
      view.SizeBar().SetValue(selected->size);
      Redraw();
    }
    // Any release closes the popup, with or without a choice.
    if (FormBrushSize->Visible()) FormBrushSize->Hide();
  }
}

void TFormBrushControl::UpdateHover() { UpdateHoverAt(ScreenToClient(TScreen::CursorPos())); }

void TFormBrushControl::UpdateHoverAt(TPoint client) {
  // During a drag the pointer may leave the panel; dropping the hover then would send a false
  // position into the drag.
  if (view.IsPressed()) return;
  const bool now = client.X >= 0 && client.Y >= 0 && client.X < view.Panel().Width() &&
                   client.Y < view.Panel().Height();
  if (inside && !now) {
    // (-1, -1) lies outside the preview, so its red hover frame goes with the next drawing. This
    // runs only on the change from inside to outside, not on each call.
    view.MouseMove(-1, -1);
    Redraw();
    RefreshStatus();
  }
  inside = now;
}

