/*
 * Lets a test drive the tool windows without the main program. The forms reach their surroundings
 * through the installed IToolWindowHost; Host answers from plain members, noting requested actions
 * in calls and forwarded keys in keys. SetUp empties calls at its end, so a test compares the
 * lists with just what it caused itself. Document(), View() and Event() give null until
 * OpenDocument is called. The tool record and the language are process-wide, so TearDown resets
 * the one and restores the other.
 */
#pragma once
// The tool windows of a test: the icon form, the toolbar and the tool options window made in
// their start-up order over a recording host, in English, with the brush as the current tool.
// A document (engine, view and dispatcher) can be put in front of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/StrokePoint.h"
#include "document/LumbraData.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaViewInterface.h"
#include "foundation/ConfigFile.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "platform/Clock.h"
#include "tests/forms/FormsTestApp.h"
#include "view/MangaView.h"

namespace tw {

// A window picture for the document's drawing.
class Window : public reru::IRedrawTarget {
 public:
  Window(int w, int h) : picture(w, h) {}
  reru::CImageViewWin32* Picture() override { return &picture; }
  void Repaint(int, int, int, int) override {}
  reru::CImageViewWin32 picture;
};

// A document as a document window holds it: a 256 x 256 page with one 32-bit layer, its view at
// zoom 1 and its dispatcher bound to the host's tool state and the current-tool record.
struct Document {
  // The members are wired to one another by address, so the object has to stay where it was built;
  // Host keeps it behind a unique_ptr. align and system are declared before engine, so they
  // outlive it. They are separate from the Host's own: host_->system is not this system.
  explicit Document(reru::CMangaControl& control) : engine(&align, &system), window(256, 256) {
    engine.NewDocument(256, 256, 2);
    view.SetEngine(&engine);
    view.Resize(256, 256);
    event.Bind(&view, &reru::GetMangaTool(), &data, &control);
    pen.SetPen();
    pen.SetSize(5.0);
    control.SetBrushInfo(&pen);
  }
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  reru::CMangaEngine engine;
  reru::CMangaView view;
  reru::LumbraData data;
  reru::CMangaEvent event;
  reru::CBrushInfo pen;
  Window window;
};

class Host : public IToolWindowHost {
 public:
  reru::CMangaControl& Control() override { return control; }
  reru::CMangaSystem& System() override { return system; }
  reru::CConfigFile* Settings() override { return &config; }
  reru::CMangaAlign& Align() override { return align; }
  reru::CMangaEngine* Document() override { return document ? &document->engine : nullptr; }
  reru::CMangaView* View() override { return document ? &document->view : nullptr; }
  reru::CMangaEvent* Event() override { return document ? &document->event : nullptr; }
  // A flag forces a busy state on without one being produced; with the flag false the base class
  // still decides, so a real stroke in an open document can count too.
  bool StrokeInProgress() override { return stroke || IToolWindowHost::StrokeInProgress(); }
  bool Processing() override { return processing || IToolWindowHost::Processing(); }
  bool FilterPreviewing() override { return filter || IToolWindowHost::FilterPreviewing(); }
  bool FloatingActive() override { return floating || IToolWindowHost::FloatingActive(); }
  void ClearAndRedraw() override { calls.push_back("redraw"); }
  void UpdateCaption() override { calls.push_back("caption"); }
  int DocumentDpi() override { return dpi != 0 ? dpi : IToolWindowHost::DocumentDpi(); }
  // The request is noted even when commit is false and the edit is refused.
  bool CommitPendingEdit() override {
    calls.push_back("commit");
    return commit;
  }
  void UpdateAfterEdit() override { calls.push_back("after edit"); }
  void EditUndo() override { calls.push_back("undo"); }
  void EditRedo() override { calls.push_back("redo"); }
  void EditClear() override { calls.push_back("clear"); }
  void FocusMainWindow() override { calls.push_back("focus main"); }
  void RedrawDocument() override { calls.push_back("redraw document"); }
  // Releases are stored negated, so one vector keeps the order of presses and releases: 0x42 down
  // and up gives 66, -66.
  void ForwardKeyDown(int key) override { keys.push_back(key); }
  void ForwardKeyUp(int key) override { keys.push_back(-key); }
  void MouseWheel(bool down, TShiftState, TPoint) override { calls.push_back(down ? "wheel down" : "wheel up"); }
  TRect FrameRect() override { return {100, 40, 1300, 940}; }
  // The shift of 30 makes the call visible in a window's place: a top of 40 from FrameRect comes
  // out as 70.
  int ClampToolWindowTop(int top) override { return top + 30; }
  void BrushUpdateMode() override { calls.push_back("brush mode"); }
  void SnapBarSyncWithTool() override { calls.push_back("snap bar"); }
  void BrushControlSyncFromTool() override { calls.push_back("brush control"); }
  void ShowBrushPalette() override { calls.push_back("brush palette"); }
  void EditGradient() override { calls.push_back("gradient editor"); }
  void TranslateCaptions(TForm& form) override { calls.push_back("translate " + Narrow(form.Name)); }
  void PreparePatternStamp(reru::CMangaControl&) override { calls.push_back("pattern"); }
  void DrawStampPreviews(reru::CImageViewWin32& a, reru::CImageViewWin32&) override {
    calls.push_back("stamp previews");
    a.SetPixel(25, 25, 0xFF102030u);
  }

  static std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

  reru::CMangaControl control;
  reru::CMangaSystem system;
  reru::CConfigFile config;
  reru::CMangaAlign align;
  // Declared after control, so the document is destroyed first and the control it was bound to
  // outlives it.
  std::unique_ptr<tw::Document> document;
  bool stroke = false, processing = false, filter = false, floating = false, commit = true;
  int dpi = 0;
  std::vector<std::string> calls;
  std::vector<int> keys;
};

class ToolWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    reru::GetMangaTool().Reset();
    auto host = std::make_unique<Host>();
    // Ownership moves away on the next line; host_ stays as a plain pointer for the test's use.
    host_ = host.get();
    InstallToolWindowHost(std::move(host));
    // The host has to be in place by now, since BeforeForms writes into its config and the forms
    // read that while being made.
    BeforeForms();
    resource_ = NewForm<TFormResource>(FormsApp());
    toolbar_ = NewForm<TFormToolbar>(FormsApp());
    control_ = NewForm<TFormControl>(FormsApp());
    // As at the end of start-up.
    toolbar_->SelectTool(0, false);
    host_->calls.clear();
  }
  void TearDown() override {
    // The forms go in reverse order of their making, and the host is removed after them and after
    // Pump, so they still have a host on the way out.
    TObject::Free(control_);
    TObject::Free(toolbar_);
    TObject::Free(resource_);
    Pump();
    InstallToolWindowHost(nullptr);
    reru::GetMangaTool().Reset();
    reru::SetLanguage(language_);
  }
  // Runs before the forms are made (settings the forms read).
  virtual void BeforeForms() {}

  // Puts a document in front of the windows.
  tw::Document& OpenDocument() {
    // A second call replaces the document, which ends the reference returned by the first.
    host_->document = std::make_unique<tw::Document>(host_->control);
    return *host_->document;
  }

  reru::CMangaTool& Tool() { return reru::GetMangaTool(); }

  Host* host_ = nullptr;
  TFormResource* resource_ = nullptr;
  TFormToolbar* toolbar_ = nullptr;
  TFormControl* control_ = nullptr;
  int language_ = 0;
};

}  // namespace tw
