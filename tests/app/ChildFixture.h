#pragma once
// A document window with a recording controller in place of the document controller: it keeps
// a real view and input dispatcher (so captions, zoom and keys work on a real document) and
// records every pointer call the window makes.

#include <memory>
#include <string>
#include <vector>

#include "app/ChildController.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"
// Qt last: its keyword macros must not reach the engine headers.
#include "tests/app/MainFormFixture.h"

struct TPointerCall {
  char kind;  // 'd' down, 'm' move, 'u' up
  double x;
  double y;
  double pressure;
  int id;
  int source;  // downs only
  bool operator==(const TPointerCall&) const = default;
};

struct TControllerLog {
  std::vector<TPointerCall> calls;
  // Set by the test: the mask each pointer call returns.
  std::uint32_t mask = 0;
};

class TRecordingController : public IChildController {
 public:
  explicit TRecordingController(std::shared_ptr<TControllerLog> log) : log_(std::move(log)) {
    event_.Bind(&view_, &reru::GetMangaTool(), nullptr, ShellHooks().control);
  }
  ~TRecordingController() override { view_.SetEngine(nullptr); }
  reru::CMangaEngine* GetEngine() const override { return engine_.get(); }
  reru::CMangaView* GetView() override { return &view_; }
  reru::CMangaEvent* GetEvent() override { return &event_; }
  void SetEngine(reru::CMangaEngine* engine) override {
    view_.SetEngine(engine);
    engine_.reset(engine);
  }
  std::uint32_t PointerDown(reru::IRedrawTarget*, double x, double y, double p, std::int32_t id,
                            std::int32_t source) override {
    log_->calls.push_back({'d', x, y, p, id, source});
    return log_->mask;
  }
  std::uint32_t PointerMove(reru::IRedrawTarget*, double x, double y, double p, std::int32_t id) override {
    log_->calls.push_back({'m', x, y, p, id, 0});
    return log_->mask;
  }
  std::uint32_t PointerUp(reru::IRedrawTarget*, double x, double y, double p, std::int32_t id) override {
    log_->calls.push_back({'u', x, y, p, id, 0});
    return log_->mask;
  }
  std::int32_t UnsavedChanges() const override { return unsaved; }
  bool HistoryCanUndo() const override { return false; }
  bool HistoryCanRedo() const override { return false; }

  std::int32_t unsaved = 0;

 private:
  std::shared_ptr<TControllerLog> log_;
  reru::CMangaView view_;
  reru::CMangaEvent event_;
  std::unique_ptr<reru::CMangaEngine> engine_;
};

class ChildFixture : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    log_ = std::make_shared<TControllerLog>();
    previousFactory_ = InstallChildControllerFactory([this] {
      auto controller = std::make_unique<TRecordingController>(log_);
      lastController_ = controller.get();
      return controller;
    });
    reru::GetMangaTool().SetBrush();
    form_->SetBounds(0, 0, 1000, 800);
    form_->Show();
    // Started up: the frame's pointer hook hears pens and fingers.
    form_->FReady = true;
  }
  void TearDown() override {
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    InstallChildControllerFactory(previousFactory_);
    MainFormFixture::TearDown();
  }
  // Windows made from now on have their own controller (the real dispatcher and the document's
  // undo history), and the tool is a round black 12-pixel pen whose width follows the pressure.
  void UseRealControllerAndPen() {
    InstallChildControllerFactory(nullptr);
    reru::CMangaControl& control = *ShellHooks().control;
    control.SetBrushInfo(&control.brushInfo);
    control.brushInfo.SetPen();
    control.brushInfo.size = 12.0;
    control.brushInfo.minR = 0.0;
    control.brushInfo.pressWidth = true;
    control.SetForeColor(0xFF000000u);
    control.pressure = 1;
    control.brushShapeMode = reru::BrushShapeFreehand;
    reru::GetMangaTool().SetBrush();
  }
  // A window showing a new document of that size.
  TMDIChild* OpenDocument(int width = 200, int height = 100) {
    TMDIChild* child = form_->NewDocumentWindow(L"");
    child->SetBounds(0, 0, 600, 450);
    Pump();
    auto engine = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
    engine->NewDocument(width, height, reru::CMangaLayer::k32bpp);
    child->SetEngine(engine.release());
    Pump();
    return child;
  }

  std::shared_ptr<TControllerLog> log_;
  TRecordingController* lastController_ = nullptr;
  TChildControllerFactory previousFactory_;
};
