/*
 * Wires the developer windows to the shell and answers the developer menu's calls on them. Each
 * Create function makes its form first, which sets the global form pointer, and only then connects
 * it through that pointer. The windows hold no document: a callback and a host object look up the
 * active child window through MainForm at each call, so a changed or closed document is noticed.
 */
#include "app/DevToolHooks.h"

#include "app/ChildController.h"
#include "app/MenuHooks.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "devtools/DebugLogWin.h"
#include "devtools/DevBenchWin.h"
#include "devtools/DevTestWin.h"
#include "document/LumbraChild.h"
#include "edit/LayerMove.h"
#include "foundation/DebugLog.h"
#include "foundation/TextConvert.h"
#include "input/MangaEvent.h"
#include "objects/text/FontList.h"
#include "forms/Application.h"
#include "view/MangaView.h"

namespace {

// The refresh of the tool windows after a document was read into the active one: layer panel,
// navigator and the windows that follow the document.
constexpr std::uint32_t kAfterImportForms = 2592;

// Gives null for a missing main window, no active child, or a child without a document, so callers
// need a single test.
TMDIChild* ActiveDocumentWindow() {
  TMDIChild* child = MainForm != nullptr ? MainForm->ActiveChild() : nullptr;
  return child != nullptr && child->Document() != nullptr ? child : nullptr;
}

// The result tells whether a child window is active, not whether inputs was filled: without a
// LumbraChild it returns true and leaves inputs as the caller set it.
bool ActivePointers(TPointerInputs& inputs) {
  TMDIChild* child = MainForm != nullptr ? MainForm->ActiveChild() : nullptr;
  if (child == nullptr) return false;
  if (const reru::LumbraChild* lumbra = child->Controller().Lumbra()) inputs = PointerInputsOf(*lumbra);
  return true;
}

class TShellBenchHost final : public IDevBenchHost {
 public:
  // Hands out borrowed pointers into the active child window, so they are good only as long as
  // that window and its document live. On false the structure is untouched.
  bool ActiveDocument(reru::TBenchDocument& document) override {
    TMDIChild* child = ActiveDocumentWindow();
    if (child == nullptr) return false;
    document.engine = child->Document();
    document.view = &child->View();
    document.window = &child->Target();
    return true;
  }
  void CenterActiveLayer() override {
    TMDIChild* child = ActiveDocumentWindow();
    if (child == nullptr) return;
    reru::AlignLayer(&child->Event(), 4);
    // The view is laid out after the layer has moved, so that it follows the new position.
    child->LayoutView(true);
  }
  void RefreshAfterImport() override {
    if (MainForm != nullptr) MainForm->UpdateForms(kAfterImportForms);
  }
  const reru::CFontList* Fonts() override { return ShellHooks().fonts->List(); }
  // The folder always ends in a slash when there is one, so "/home/a" becomes "/home/a/" and a
  // file name can be appended directly. An unset folder gives an empty string, not "/".
  std::string SettingsFolder() override {
    if (MainForm == nullptr || MainForm->FSettingsFolder.empty()) return {};
    std::string folder = reru::WideToUtf8(MainForm->FSettingsFolder);
    if (folder.back() != '/') folder += '/';
    return folder;
  }
};

TShellBenchHost& BenchHost() {
  // Static, because the benchmark window is given its address and may call it long after the
  // creating function returned.
  static TShellBenchHost host;
  return host;
}

}  // namespace

void CreateDebugLogWindow(TApplication& application) {
  application.CreateForm(FormDebugLog);
  FormDebugLog->ActivePointers = ActivePointers;
  reru::InstallDebugLog(&FormDebugLog->Port());
}

void CreateDevBenchWindow(TApplication& application) {
  application.CreateForm(FormDevBench);
  FormDevBench->SetHost(&BenchHost());
}

void CreateDevTestWindow(TApplication& application) { application.CreateForm(FormDevTest); }

// --- The developer menu's windows ----------------------------------------------------------------

bool IMenuWindows::HasDebugLog() { return FormDebugLog != nullptr; }

void IMenuWindows::SetDebugLogVisible(bool visible) {
  if (FormDebugLog != nullptr) FormDebugLog->SetVisible(visible);
}

bool IMenuWindows::HasDevBench() { return FormDevBench != nullptr; }

void IMenuWindows::ShowDevBench() {
  if (FormDevBench != nullptr) FormDevBench->ShowModal();
}

bool IMenuWindows::HasDevTest() { return FormDevTest != nullptr; }

void IMenuWindows::ShowDevTest() {
  if (FormDevTest != nullptr) FormDevTest->ShowModal();
}
