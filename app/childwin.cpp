#include "app/childwin.h"

namespace {
// An empty document shows a white page.
constexpr std::uint32_t kEmptyPage = 0xFFFFFFFF;
}  // namespace

TMDIChild::TMDIChild(TComponent* Owner) : TForm(Owner, fsMDIChild), FPicture(0, 0) {
  Name = L"MDIChild";
  // Sized only: the frame places each new document window where it overlaps least.
  SetWidth(640);
  SetHeight(480);
  PaintBox = new TPaintBox(this);
  PaintBox->Name = L"PaintBox";
  PaintBox->SetParent(this);
  PaintBox->SetAlign(alClient);
  PaintBox->SetPicture(&FPicture);
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  PaintBox->OnResize = [this](TObject* s) { FormResize(s); };
  FormResize(this);
}

void TMDIChild::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TMDIChild::FormResize(TObject*) {
  const int w = PaintBox->Width();
  const int h = PaintBox->Height();
  if (w <= 0 || h <= 0) return;
  if (FPicture.Width() == w && FPicture.Height() == h && FPicture.Pixels() != nullptr) return;
  if (!FPicture.Resize(w, h)) return;
  FPicture.Fill(kEmptyPage);
  Redraw();
}

void TMDIChild::Redraw() { PaintBox->Present(); }

void TMDIChild::Relayout() {
  FormResize(this);
  Redraw();
}
