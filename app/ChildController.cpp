#include "app/ChildController.h"

#include <map>

#include "app/ShellHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "view/MangaView.h"

namespace {

// The window's own controller until the document data with its undo history and the
// two-finger gestures exist: it owns the document, the view and the dispatcher, and hands
// single pointers to the dispatcher's mouse part.
class TOwnDocumentController : public IChildController {
 public:
  TOwnDocumentController() {
    TShellHooks& hooks = ShellHooks();
    event_.Bind(&view_, &reru::GetMangaTool(), nullptr, hooks.control);
  }
  ~TOwnDocumentController() override {
    // The view and the dispatcher must not point at a document that is already gone.
    view_.SetEngine(nullptr);
  }

  reru::CMangaEngine* GetEngine() const override { return engine_.get(); }
  reru::CMangaView* GetView() override { return &view_; }
  reru::CMangaEvent* GetEvent() override { return &event_; }

  void SetEngine(reru::CMangaEngine* engine) override {
    view_.SetEngine(engine);
    // The steps of the document before belong to it alone.
    history_.Clear();
    engine_.reset(engine);
  }

  std::uint32_t PointerDown(reru::IRedrawTarget* window, double x, double y, double pressure,
                            std::int32_t id, std::int32_t source) override {
    // A new press ends a stroke that never saw its end.
    if (event_.GetBrush()->IsDrawing()) event_.CancelStroke(window);
    const std::int32_t kind = KindOfSource(source);
    kinds_[id] = kind;
    ++mouseDowns_;
    return event_.MouseDown(window, kind, x, y, pressure, 0);
  }

  std::uint32_t PointerMove(reru::IRedrawTarget* window, double x, double y, double pressure,
                            std::int32_t id) override {
    return event_.MouseMove(window, KindOf(id), x, y, pressure, 0);
  }

  std::uint32_t PointerUp(reru::IRedrawTarget* window, double x, double y, double pressure,
                          std::int32_t id) override {
    const std::int32_t kind = KindOf(id);
    kinds_.erase(id);
    --mouseDowns_;
    return event_.MouseUp(window, kind, x, y, pressure, 0);
  }

  std::int32_t UnsavedChanges() const override { return history_.GetUnsaved(); }
  bool HistoryCanUndo() const override { return history_.CanUndo(); }
  bool HistoryCanRedo() const override { return history_.CanRedo(); }
  reru::CMangaUndo* GetUndo() override { return &history_; }

 private:
  // Left button and pen act as the primary button, right as the secondary, middle may not
  // draw; a finger acts as the primary button.
  static std::int32_t KindOfSource(std::int32_t source) {
    switch (source) {
      case 4: return 4;
      case 5: return 2;
      default: return 1;
    }
  }
  std::int32_t KindOf(std::int32_t id) const {
    auto it = kinds_.find(id);
    return it != kinds_.end() ? it->second : 1;
  }

  reru::CMangaView view_;
  reru::CMangaEvent event_;
  std::unique_ptr<reru::CMangaEngine> engine_;
  reru::CMangaUndo history_;
  std::map<std::int32_t, std::int32_t> kinds_;
  std::int32_t mouseDowns_ = 0;
};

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
