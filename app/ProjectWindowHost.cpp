// The project window's way to the main window and its document windows.

#include "app/ProjectWindowHost.h"

#include <memory>

#include "i18n/messages/SaveFailure.h"
#include "app/childwin.h"
#include "app/main.h"
#include "i18n/messages/MessageTables.h"
#include "panels/tools/ProgressWin.h"
#include "foundation/MsgBox.h"
#include "project/ProjectWinHost.h"

namespace {

constexpr int kMsgSaveFailed = 46;
constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;

// Gives null when the form is not a document window, so callers can pass any form of the frame and
// the methods below then do nothing or return null or false.
TMDIChild* Child(TForm& window) { return dynamic_cast<TMDIChild*>(&window); }

class TAppProjectWindowHost : public IProjectWindowHost {
 public:
  // Lists the frame's children in MDI order, leaving out those that are not document windows. The
  // list is a snapshot of plain pointers, so a window closed afterwards leaves a dangling entry in
  // it.
  std::vector<TForm*> DocumentWindows() override {
    std::vector<TForm*> windows;
    if (MainForm == nullptr) return windows;
    for (int i = 0; i < MainForm->MDIChildCount(); ++i) {
      if (TMDIChild* child = dynamic_cast<TMDIChild*>(MainForm->MDIChildren(i))) windows.push_back(child);
    }
    return windows;
  }
  reru::CMangaEngine* Document(TForm& window) override {
    TMDIChild* child = Child(window);
    return child != nullptr ? child->Document() : nullptr;
  }
  void Relayout(TForm& window) override {
    if (TMDIChild* child = Child(window)) {
      // The layout is brought up to date first, because the redraw that follows paints into it.
      child->FormResize(child);
      child->ClearAndRedraw();
    }
  }
  void Redraw(TForm& window) override {
    if (TMDIChild* child = Child(window)) child->ClearAndRedraw();
  }
  void Focus(TForm& window) override {
    window.BringToFront();
    window.SetFocus();
  }
  void UpdateCaption(TForm& window) override {
    if (TMDIChild* child = Child(window)) child->UpdateCaption();
  }
  TForm* OpenDocument(const std::wstring& path) override {
    // OpenFile reports only success, so the window is taken from the frame: the opened document
    // has to be the active child at this point.
    if (MainForm == nullptr || !MainForm->OpenFile(path, false)) return nullptr;
    return MainForm->ActiveChild();
  }
  TForm* NewDocument(const TNewPageDocument& page) override {
    if (MainForm == nullptr) return nullptr;
    return MainForm->NewDocument(page.width, page.height, page.dpi, page.layerKind, false, 0, page.preset);
  }
  bool SaveDocumentAs(TForm& window, const std::wstring& path) override {
    TMDIChild* child = Child(window);
    if (child == nullptr) return false;
    // Must start as false: SaveInPlace leaves the flag untouched when it refuses the extension,
    // and the test below reads it. The last argument keeps project pages out of the recent-file
    // lists.
    bool cancelled = false;
    if (child->SaveInPlace(path, cancelled, false)) return true;
    // SaveDocument also sets the flag after it has reported an inaccessible folder itself, so this
    // test prevents a second message for the same failure.
    if (!cancelled) {
      reru::MsgBox(child,
                   savefailure::Text(MainMessageText(kMsgSaveFailed), path, child->SaveError(),
                                     savefailure::TAdvice::kKeep),
                   kIconWarning, kButtonsOk);
    }
    return false;
  }
  bool ProgressVisible() override { return FormProgress != nullptr && FormProgress->Visible(); }
  void ReportLoadTime(const reru::CTVROpenInfo& info) override {
    if (MainForm != nullptr) MainForm->ReportLoadTime(info);
  }
  bool PrintDocument(plat::Printer& printer, reru::CMangaEngine& document, const plat::PrinterCaps& settings,
                     int position) override {
    // Without a main window the answer is false, the same as for a print that did not succeed.
    return MainForm != nullptr && MainForm->PrintDocument(printer, document, settings, position);
  }
};

}  // namespace

// Calls the overload that takes a host, declared in project/ProjectWinHost.h, and hands it
// ownership of the new object.
void InstallProjectWindowHost() { InstallProjectWindowHost(std::make_unique<TAppProjectWindowHost>()); }
