/*
 * Runs the size pop-up: Layout takes the candidates and fits the window to the grid, and a timer
 * then polls the cursor and redraws when another cell is hit. The view holds the chosen index, and
 * hiding the window clears it, so a caller has to read it before that.
 */
#include "panels/brush/BrushSizeWin.h"

#include "forms/Screen.h"

TFormBrushSize* FormBrushSize = nullptr;

TFormBrushSize::TFormBrushSize(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsNone) {
  FormBrushSize = this;
  Name = L"FormBrushSize";
  PaintBox = new TPaintBox(this);
  PaintBox->Name = L"PaintBox";
  PaintBox->SetParent(this);
  PaintBox->SetPicture(&view.Present());
  PaintBox->OnPaint = [this](TObject* s) {
    // Draw also runs from inside a paint; the flag keeps it from calling Present on the box that
    // is being painted.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };
  PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, y);
  };
  Timer = new TTimer(this);
  Timer->Name = L"Timer";
  Timer->SetInterval(kPollInterval);
  Timer->SetOnTimer([this](TObject* s) { TimerTimer(s); });
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnHide = [this](TObject* s) { FormHide(s); };
}

TFormBrushSize::~TFormBrushSize() {
  // The box points at a picture inside view, which is destroyed once this body ends.
  if (PaintBox != nullptr) PaintBox->SetPicture(nullptr);
  if (FormBrushSize == this) FormBrushSize = nullptr;
}

void TFormBrushSize::FormCreate(TObject*) { view.SetStrongHighlight(true); }

void TFormBrushSize::Layout(const std::vector<double>* candidates) {
  // Keeps the pointer, not a copy; null is drawn as an empty grid.
  candidates_ = candidates;
  view.Layout(candidates != nullptr ? static_cast<int>(candidates->size()) : 0);
  SetClientSize(view.Panel().Width(), view.Panel().Height());
  PaintBox->SetBounds(0, 0, view.Panel().Width(), view.Panel().Height());
  Draw();
}

void TFormBrushSize::Draw() {
  static const std::vector<double> kNone;
  view.Draw(candidates_ != nullptr ? *candidates_ : kNone);
  if (!painting_) PaintBox->Present();
}

void TFormBrushSize::FormPaint(TObject*) { Draw(); }

void TFormBrushSize::FormHide(TObject*) { view.SetChosen(-1); }

void TFormBrushSize::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) { Hide(); }

void TFormBrushSize::TrackPointer(TPoint client) {
  if (view.HitTest(client.X, client.Y)) Draw();
}

void TFormBrushSize::TimerTimer(TObject*) {
  // The timer is not stopped with the window, so ticks while hidden end here.
  if (!Visible()) return;
  TrackPointer(ScreenToClient(TScreen::CursorPos()));
}
