#pragma once
// The document controller of one document window, as the window calls it: the window's
// document, canvas view and input dispatcher, its undo history's state, and the three pointer
// entries. The window reaches everything of its document through it, so tests can put a
// recording controller in its place.

#include <cstdint>
#include <functional>
#include <memory>

namespace reru {
class CMangaEngine;
class CMangaEvent;
class CMangaUndo;
class CMangaView;
class IRedrawTarget;
class LumbraChild;
}  // namespace reru

class IChildController {
 public:
  virtual ~IChildController() = default;

  // Null while the window shows no document.
  virtual reru::CMangaEngine* GetEngine() const = 0;
  virtual reru::CMangaView* GetView() = 0;
  virtual reru::CMangaEvent* GetEvent() = 0;
  // Takes the document, owned from then on (the one before is deleted), and binds the view
  // and the dispatcher to it.
  virtual void SetEngine(reru::CMangaEngine* engine) = 0;

  // Pointer source 0 touch, 3 left button and pen, 4 middle, 5 right; id -1 for the mouse.
  // Each returns the panel refresh mask.
  virtual std::uint32_t PointerDown(reru::IRedrawTarget* window, double x, double y,
                                    double pressure, std::int32_t id, std::int32_t source) = 0;
  virtual std::uint32_t PointerMove(reru::IRedrawTarget* window, double x, double y,
                                    double pressure, std::int32_t id) = 0;
  virtual std::uint32_t PointerUp(reru::IRedrawTarget* window, double x, double y,
                                  double pressure, std::int32_t id) = 0;

  // The undo history: edits since the last save (0 when none), and whether a step can be
  // undone or redone.
  virtual std::int32_t UnsavedChanges() const = 0;
  virtual bool HistoryCanUndo() const = 0;
  virtual bool HistoryCanRedo() const = 0;
  // One step back (redo false) or forward through the undo history, redrawn in the window;
  // returns the panel refresh mask, 0 when there was no step.
  virtual std::uint32_t ApplyHistory(reru::IRedrawTarget* /*window*/, bool /*redo*/) { return 0; }
  // The document's undo history; null while the controller keeps none.
  virtual reru::CMangaUndo* GetUndo() { return nullptr; }
  // A save wrote the document: the history's changed-since-save mark starts again.
  virtual void ResetUnsaved() {}
  // The document model's window controller with its list of pointers that are down (the debug
  // log describes them); null for a controller without one.
  virtual const reru::LumbraChild* Lumbra() const { return nullptr; }
};

// Makes the controller of each new document window; tests install their own.
using TChildControllerFactory = std::function<std::unique_ptr<IChildController>()>;
TChildControllerFactory InstallChildControllerFactory(TChildControllerFactory factory);
std::unique_ptr<IChildController> CreateChildController();
