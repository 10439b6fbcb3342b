#include "app/ChildController.h"

#include "app/DocumentFactories.h"
#include "app/ShellHooks.h"
#include "document/LumbraChild.h"
#include "document/LumbraData.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "image/Image32.h"
#include "input/MangaEvent.h"
#include "panels/tools/ResourceWin.h"
#include "view/MangaView.h"

namespace {

// The material bar's pictures, in the bar's order, from the resource form
// (the pictures are our own, drawn by tools/draw-pictures.py).
void GiveMaterialButtons(reru::CMangaView& view) {
  static const wchar_t* const kNames[reru::CMangaViewAux::kMaterialButtons] = {
      L"ImageMaterialRot", L"ImageMaterialUp", L"ImageMaterialDown", L"ImageMaterialDelete", L"ImageMaterialProp"};
  if (FormResource == nullptr) return;
  const int size = reru::CMangaViewAux::kMaterialButtonSize;
  for (int i = 0; i < reru::CMangaViewAux::kMaterialButtons; ++i) {
    const TImage* image = FormResource->FindImage(kNames[i]);
    reru::CImage32 picture;
    if (image == nullptr || !LoadIconPicture(*image, picture, size, size)) continue;
    DecodeIconImage(picture);
    view.GetAux()->SetButtonImage(i, picture);
  }
}

// The window's own controller: the document model's window controller with the document's
// undo history, its view and its input dispatcher. Single pointers reach the dispatcher's
// mouse part through it; two fingers pan and zoom the view.
class TOwnDocumentController : public IChildController {
 public:
  TOwnDocumentController() {
    // The document side makes the view and the dispatcher through the factories.
    InstallDocumentFactories();
    child_ = std::make_unique<reru::LumbraChild>();
    view_ = dynamic_cast<reru::CMangaView*>(child_->GetView());
    event_ = dynamic_cast<reru::CMangaEvent*>(child_->GetEvent());
    // The dispatcher works with the shell's tool state, the one the tool windows and the
    // frame's pen input change.
    if (event_ != nullptr)
      event_->Bind(view_, &reru::GetMangaTool(), child_->GetData(), ShellHooks().control);
    // The window shows no document until one is handed over.
    if (view_ != nullptr) view_->SetEngine(nullptr);
    if (view_ != nullptr) GiveMaterialButtons(*view_);
  }
  ~TOwnDocumentController() override {
    // The view and the dispatcher must not point at a document that is already gone.
    if (view_ != nullptr) view_->SetEngine(nullptr);
  }

  reru::CMangaEngine* GetEngine() const override { return shown_ ? child_->GetEngine() : nullptr; }
  reru::CMangaView* GetView() override { return view_; }
  reru::CMangaEvent* GetEvent() override { return event_; }

  void SetEngine(reru::CMangaEngine* engine) override {
    if (engine == nullptr) {
      shown_ = false;
      if (view_ != nullptr) view_->SetEngine(nullptr);
      return;
    }
    child_->SetEngine(std::unique_ptr<reru::CMangaEngine>(engine));
    // The steps of the document before belong to it alone.
    if (reru::CMangaUndo* undo = child_->GetData()->GetUndo()) undo->Clear();
    shown_ = true;
  }

  std::uint32_t PointerDown(reru::IRedrawTarget* window, double x, double y, double pressure,
                            std::int32_t id, std::int32_t source) override {
    if (!shown_) return 0;
    return child_->PointerDown(window, x, y, pressure, id, source);
  }

  std::uint32_t PointerMove(reru::IRedrawTarget* window, double x, double y, double pressure,
                            std::int32_t id) override {
    if (!shown_) return 0;
    return child_->PointerMove(window, x, y, pressure, id);
  }

  std::uint32_t PointerUp(reru::IRedrawTarget* window, double x, double y, double pressure,
                          std::int32_t id) override {
    if (!shown_) return 0;
    return child_->PointerUp(window, x, y, pressure, id);
  }

  std::int32_t UnsavedChanges() const override {
    const reru::CMangaUndo* undo = child_->GetData()->GetUndo();
    return shown_ && undo != nullptr ? undo->GetUnsaved() : 0;
  }
  bool HistoryCanUndo() const override {
    const reru::CMangaUndo* undo = child_->GetData()->GetUndo();
    return shown_ && undo != nullptr && undo->CanUndo();
  }
  bool HistoryCanRedo() const override {
    const reru::CMangaUndo* undo = child_->GetData()->GetUndo();
    return shown_ && undo != nullptr && undo->CanRedo();
  }

  std::uint32_t ApplyHistory(reru::IRedrawTarget* window, bool redo) override {
    reru::CMangaUndo* undo = child_->GetData()->GetUndo();
    if (!shown_ || undo == nullptr || (redo ? !undo->CanRedo() : !undo->CanUndo())) return 0;
    std::int32_t kind = -1;
    return reru::CMangaUndo::Apply(redo ? 1 : 0, window, child_->GetEngine(), view_, undo, kind);
  }

  reru::CMangaUndo* GetUndo() override { return shown_ ? child_->GetData()->GetUndo() : nullptr; }
  const reru::LumbraChild* Lumbra() const override { return child_.get(); }
  void ResetUnsaved() override {
    if (reru::CMangaUndo* undo = GetUndo()) undo->ResetUnsaved();
  }

 private:
  std::unique_ptr<reru::LumbraChild> child_;
  reru::CMangaView* view_ = nullptr;
  reru::CMangaEvent* event_ = nullptr;
  bool shown_ = false;
};

}  // namespace

namespace {

TChildControllerFactory& Factory() {
  static TChildControllerFactory factory;
  return factory;
}

}  // namespace

TChildControllerFactory InstallChildControllerFactory(TChildControllerFactory factory) {
  TChildControllerFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

std::unique_ptr<IChildController> CreateChildController() {
  if (const TChildControllerFactory& factory = Factory()) {
    if (std::unique_ptr<IChildController> controller = factory()) return controller;
  }
  return std::make_unique<TOwnDocumentController>();
}
