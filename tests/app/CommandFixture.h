/*
 * Replaces the recording controller of the base fixture with the program's own, so a command run
 * in a test changes a real document and its undo history. A command that opens a dialog reaches
 * the scripted set, which notes the dialog's name and passes the request to the test's function. A
 * test therefore sets its answers through the fixture's pointer before it runs the command, then
 * reads the names shown, the undo steps or the document.
 */
#pragma once
// A document window with its own controller and undo history, the frame ready for commands, and
// the commands' dialogs and services answered by the test.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "foundation/MessageTable.h"
#include "tests/app/ChildFixture.h"

// Each dialog answers through its function; a dialog without one answers Cancel.
class TScriptedDialogs : public ICommandDialogs {
 public:
  std::function<bool(TImageSizeRequest&)> imageSize;
  std::function<bool(TCanvasSizeRequest&)> canvasSize;
  std::function<bool(TRotateRequest&)> rotateAngle;
  std::function<bool(TSelectExtendRequest&)> selectExtend;
  std::function<bool(TSelectBorderRequest&)> selectBorder;
  std::function<bool(TRasterizeRequest&)> rasterize;
  std::function<bool(TPrintRequest&)> preparePrint;
  std::function<bool(TPrintRequest&)> printOptions;
  std::function<bool(TEnvironmentRequest&)> environment;
  std::function<bool(CTovrinShortcut&)> shortcuts;
  std::function<bool(TNewProjectRequest&)> newProject;
  // Names of the dialogs shown, in order.
  std::vector<std::string> shown;

  bool ImageSize(TImageSizeRequest& r) override { return Ask("ImageSize", imageSize, r); }
  bool CanvasSize(TCanvasSizeRequest& r) override { return Ask("CanvasSize", canvasSize, r); }
  bool RotateAngle(TRotateRequest& r) override { return Ask("RotateAngle", rotateAngle, r); }
  bool SelectExtend(TSelectExtendRequest& r) override { return Ask("SelectExtend", selectExtend, r); }
  bool SelectBorder(TSelectBorderRequest& r) override { return Ask("SelectBorder", selectBorder, r); }
  bool RasterizeOptions(TRasterizeRequest& r) override { return Ask("Rasterize", rasterize, r); }
  bool PreparePrint(TPrintRequest& r) override { return Ask("PreparePrint", preparePrint, r); }
  bool PrintOptions(TPrintRequest& r) override { return Ask("PrintOptions", printOptions, r); }
  bool Environment(TEnvironmentRequest& r) override { return Ask("Environment", environment, r); }
  bool Shortcuts(CTovrinShortcut& t) override { return Ask("Shortcuts", shortcuts, t); }
  bool NewProject(TNewProjectRequest& r) override { return Ask("NewProject", newProject, r); }

 private:
  // The name is recorded before the answer, so a cancelled dialog is listed too. The request goes
  // by reference: what the test's function writes into it is what the command reads back.
  template <class F, class R>
  bool Ask(const char* name, F& answer, R& request) {
    shown.push_back(name);
    return answer ? answer(request) : false;
  }
};

class CommandFixture : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    // Must follow the base SetUp, which installs the recording factory; the base TearDown puts
    // back the factory from before both.
    InstallChildControllerFactory(nullptr);
    auto dialogs = std::make_unique<TScriptedDialogs>();
    // Taken before the move, which empties the unique_ptr; this pointer does not own the dialogs.
    dialogs_ = dialogs.get();
    InstallCommandDialogs(std::move(dialogs));
    form_->FReady = true;
    reru::SetLanguage(1);
  }
  void TearDown() override {
    // The language outlives the fixture, so it is set back for the next test.
    reru::SetLanguage(0);
    ChildFixture::TearDown();
  }
  reru::CMangaUndo* Undo(TMDIChild* child) { return child->Event().GetUndo(); }
  // The name of the step undo would take back; empty without one.
  std::string NextUndo(TMDIChild* child) {
    const reru::TUndoData* data = Undo(child)->NextUndo();
    return data != nullptr ? data->label : std::string();
  }
  // Undone steps are added in, so a step taken back still counts.
  int Steps(TMDIChild* child) { return Undo(child)->GetCount() + Undo(child)->GetUndone(); }
  // Selects the rectangle of the document's canvas.
  static void SelectRect(TMDIChild* child, int x, int y, int w, int h) {
    // Adds to the mask without clearing it. The far edges are exclusive: x 2 and w 3 set columns
    // 2, 3 and 4, and a zero width or height sets nothing.
    reru::CImageTile8& mask = child->Document()->GetSelects().ActiveItem()->GetImage();
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) mask.SetPixel(i, j, 255);
  }

  TScriptedDialogs* dialogs_ = nullptr;
};
