#include "app/childwin.h"

#include "app/ShellHooks.h"
#include "document/MangaEngine.h"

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
  FTarget = TPaintBoxTarget(PaintBox);
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  PaintBox->OnResize = [this](TObject* s) { FormResize(s); };
  FormResize(this);
}

void TMDIChild::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TMDIChild::FormResize(TObject*) {
  const int w = PaintBox->Width();
  const int h = PaintBox->Height();
  if (w <= 0 || h <= 0) return;
  const bool sized = FPicture.Width() == w && FPicture.Height() == h && FPicture.Pixels() != nullptr;
  if (!sized) {
    if (!FPicture.Resize(w, h)) return;
    FPicture.Fill(kEmptyPage);
  }
  if (FView.GetEngine() == nullptr) {
    if (!sized) Redraw();
    return;
  }
  if (FView.ViewWidth() != w || FView.ViewHeight() != h) FView.GetViewEvent()->Resize(w, h);
  FView.Redraw(&FTarget);
}

void TMDIChild::ShowDocument(reru::CMangaEngine* engine) {
  FView.SetEngine(engine);
  FView.CenterCanvas();
  if (engine == nullptr) {
    FPicture.Fill(kEmptyPage);
    Redraw();
    return;
  }
  FormResize(this);
}

bool TMDIChild::NewDocument(int width, int height) {
  auto document = std::make_unique<reru::CMangaEngine>(nullptr, ShellHooks().system);
  if (!document->NewDocument(width, height, reru::CMangaLayer::k32bpp)) return false;
  ShowDocument(document.get());
  FOwnDocument = std::move(document);
  return true;
}

void TMDIChild::Redraw() { PaintBox->Present(); }

void TMDIChild::Relayout() {
  FormResize(this);
  Redraw();
}
