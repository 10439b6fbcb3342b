/*
 * Builds the developer window in code: the constructor creates the buttons and the paint box,
 * wires the handlers and sizes the client area. A click runs to its end inside the handler, which
 * either lets a test draw into view_ or puts a measured number in the caption, and finishes with
 * ShowView. view_ is shared by the drawing tests and holds the last result, while FormResize keeps
 * it at the client area's size. The paint box refers to it by pointer, so the two must be
 * separated before the form goes.
 */
#include "devtools/DevTestWin.h"

#include <algorithm>
#include <string>

#include "devtools/DevTestPictures.h"
#include "devtools/LeakProbe.h"
#include "document/MangaViewInterface.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "image/Random.h"

TFormDevTest* FormDevTest = nullptr;

namespace {

// Wide enough for "Leak (Possible)" in the window's face.
constexpr int kButtonWidth = 94;
constexpr int kButtonHeight = 25;
constexpr int kButtonStep = 96;
constexpr int kRowStep = 31;
// Row 2 ends at 8 + 2 * 31 + 25 = 95, just above the picture at 100. A fourth row would start at
// 101, so it needs a larger kViewTop.
constexpr int kFirstRow = 8;

// The window's picture as the engine draws into it.
class TViewTarget final : public reru::IRedrawTarget {
 public:
  explicit TViewTarget(reru::CImageViewWin32& view) : view_(view) {}
  reru::CImageViewWin32* Picture() override { return &view_; }

 private:
  reru::CImageViewWin32& view_;
};

}  // namespace

TFormDevTest::TFormDevTest(TComponent* Owner) : TForm(Owner, fsNormal, bsSizeable) {
  FormDevTest = this;
  Name = L"FormDevTest";
  Position = poScreenCenter;
  SetCaption(L"Dev Test");
  SetColor(clGray);

  ButtonLine = MakeButton(L"ButtonLine", L"Line", 0, 0);
  ButtonCircle = MakeButton(L"ButtonCircle", L"Circle", 1, 0);
  ButtonStroke = MakeButton(L"ButtonStroke", L"Stroke", 2, 0);
  ButtonLine2 = MakeButton(L"ButtonLine2", L"Line 2", 3, 0);
  ButtonMipmap = MakeButton(L"ButtonMipmap", L"Mipmap", 4, 0);
  ButtonLeakPossible = MakeButton(L"ButtonLeakPossible", L"Leak (Possible)", 0, 1);
  ButtonLeakRough = MakeButton(L"ButtonLeakRough", L"Leak (Rough)", 1, 1);
  ButtonTexmap = MakeButton(L"ButtonTexmap", L"Texmap", 2, 1);
  ButtonTexmap2 = MakeButton(L"ButtonTexmap2", L"Texmap2", 3, 1);
  ButtonRot = MakeButton(L"ButtonRot", L"Rot", 0, 2);
  ButtonCurve = MakeButton(L"ButtonCurve", L"Curve", 1, 2);
  ButtonBltRot32 = MakeButton(L"ButtonBltRot32", L"BltRot32", 2, 2);
  ButtonLine->OnClick = [this](TObject* s) { ButtonLineClick(s); };
  ButtonCircle->OnClick = [this](TObject* s) { ButtonCircleClick(s); };
  ButtonStroke->OnClick = [this](TObject* s) { ButtonStrokeClick(s); };
  ButtonLine2->OnClick = [this](TObject* s) { ButtonLine2Click(s); };
  ButtonMipmap->OnClick = [this](TObject* s) { ButtonMipmapClick(s); };
  ButtonLeakPossible->OnClick = [this](TObject* s) { ButtonLeakPossibleClick(s); };
  ButtonLeakRough->OnClick = [this](TObject* s) { ButtonLeakRoughClick(s); };
  ButtonTexmap->OnClick = [this](TObject* s) { ButtonTexmapClick(s); };
  ButtonTexmap2->OnClick = [this](TObject* s) { ButtonTexmap2Click(s); };
  ButtonRot->OnClick = [this](TObject* s) { ButtonRotClick(s); };
  ButtonCurve->OnClick = [this](TObject* s) { ButtonCurveClick(s); };
  ButtonBltRot32->OnClick = [this](TObject* s) { ButtonBltRot32Click(s); };

  // The picture is shown at the first button's left, 5 pixels below the last row.
  PaintBoxView = new TPaintBox(this);
  PaintBoxView->Name = L"PaintBoxView";
  PaintBoxView->SetParent(this);
  PaintBoxView->SetPicture(&view_);
  PaintBoxView->SetBounds(kViewLeft, kViewTop, kClientWidth - kViewLeft, kClientHeight - kViewTop);

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  // Sizing comes last: FormResize uses PaintBoxView without a null test, so the paint box must
  // exist before a resize can reach it.
  SetClientSize(kClientWidth, kClientHeight);
}

TFormDevTest::~TFormDevTest() {
  // view_ is destroyed when this body ends, before the TForm base, so the paint box is detached
  // first and cannot paint from a dead picture.
  if (PaintBoxView != nullptr) PaintBoxView->SetPicture(nullptr);
  // The test keeps a newer window registered when an older one is destroyed after it.
  if (FormDevTest == this) FormDevTest = nullptr;
}

TButton* TFormDevTest::MakeButton(const wchar_t* name, const wchar_t* caption, int column, int row) {
  auto* button = new TButton(this);
  button->Name = name;
  button->SetParent(this);
  button->SetBounds(kViewLeft + column * kButtonStep, kFirstRow + row * kRowStep, kButtonWidth, kButtonHeight);
  button->SetCaption(caption);
  return button;
}

// The client area is sized with the window (800 x 800) and the picture made at that size; from
// then on the picture follows the client area (FormResize).
void TFormDevTest::FormCreate(TObject*) {}

// An empty client area returns early, so the picture keeps its last size. At 800 x 800 the box
// gets 792 x 700, and the max calls stop it going negative when the window is lower than the
// button rows.
void TFormDevTest::FormResize(TObject*) {
  const int w = ClientWidth();
  const int h = ClientHeight();
  if (w <= 0 || h <= 0) return;
  if (view_.Width() != w || view_.Height() != h) view_.Resize(w, h);
  // The picture is the client area's size but shown from below the buttons: the window shows the
  // part of it that fits.
  PaintBoxView->SetBounds(kViewLeft, kViewTop, std::max(0, w - kViewLeft), std::max(0, h - kViewTop));
}

// The tests write to view_ in memory, so until this call the window still shows the former
// picture.
void TFormDevTest::ShowView() { PaintBoxView->Present(); }

void TFormDevTest::ButtonLineClick(TObject*) {
  reru::DrawLineTest(view_);
  ShowView();
}

void TFormDevTest::ButtonCircleClick(TObject*) {
  reru::DrawCircleTest(view_);
  ShowView();
}

void TFormDevTest::ButtonStrokeClick(TObject*) {
  TViewTarget target(view_);
  // The stroke is timed while it draws into view_; showing it afterwards keeps the copy to the
  // window out of the milliseconds.
  const std::uint32_t ms = reru::RunStrokeTest(target, StrokeSide);
  SetCaption(std::to_wstring(ms) + L" ms");
  ShowView();
}

void TFormDevTest::ButtonLine2Click(TObject*) {
  reru::DrawLine2Test(view_);
  ShowView();
}

void TFormDevTest::ButtonMipmapClick(TObject*) {
  reru::DrawMipmapTest(view_);
  ShowView();
}

void TFormDevTest::ButtonLeakPossibleClick(TObject*) {
  reru::CWaitCursorScope wait;
  // Nothing is drawn here, so ShowView presents the last picture again. Allocator must not be
  // null.
  SetCaption(std::to_wstring(reru::CountAllocatableMB(*Allocator, true)) + L" MB");
  ShowView();
}

void TFormDevTest::ButtonLeakRoughClick(TObject*) {
  reru::CWaitCursorScope wait;
  SetCaption(std::to_wstring(reru::CountAllocatableMB(*Allocator, false)) + L" MB");
  ShowView();
}

void TFormDevTest::ButtonTexmapClick(TObject*) {
  reru::DrawTexmapTest(view_);
  ShowView();
}

void TFormDevTest::ButtonTexmap2Click(TObject*) {
  reru::DrawTexmap2Test(view_, reru::GetTickMs());
  ShowView();
}

void TFormDevTest::ButtonRotClick(TObject*) {
  reru::DrawRotTest(view_);
  ShowView();
}

void TFormDevTest::ButtonCurveClick(TObject*) {
  reru::DrawCurveTest(view_);
  ShowView();
}

void TFormDevTest::ButtonBltRot32Click(TObject*) {
  // The angle is in radians, so the turn stays within about 17 degrees (0.3 * 180 / pi = 17.2).
  reru::DrawBltRot32Test(view_, reru::RandRange(0.0, 0.3));
  ShowView();
}
