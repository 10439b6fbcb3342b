// The frame's side of auto-save: when the active document may be written, how much of the pass
// runs in one tick, what is done with a completed pass (info file, container, backup) or a failed
// one, and the offer at start-up to reopen the sets a run that did not close left behind.

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/AutoSaveFiles.h"
#include "app/MainCommandSupport.h"
#include "app/ShellHooks.h"
#include "app/TestLog.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "fileformats/native/AutoSave.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvrFile.h"
#include "foundation/FileHelpers.h"
#include "foundation/MsgBox.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

namespace {

// Rows of the main message table.
enum : int {
  kMsgAutoSaving = 50,
  kMsgAutoSaveDone = 51,
  kMsgAutoSaveNoMemory = 52,
  kMsgRecover = 53,
};

constexpr int kIconInformation = 1;
constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;
constexpr int kButtonsYesNo = 2;

// Steps run in one tick until they have taken this long (the last one may go past it).
constexpr std::uint32_t kTickBudgetMs = 100;

std::string Utf8(const std::wstring& s) { return reru::WideToUtf8(s); }

}  // namespace

// --- The frame's defaults of the hooks ---------------------------------------------------------

void IFrameServices::RecoverAutoSave() {
  if (MainForm != nullptr) MainForm->RecoverAutoSave();
}

void IFrameServices::CheckAutoSave() {
  if (MainForm != nullptr) MainForm->CheckAutoSave();
}

void IChildFiles::DeleteAutoSave(const std::string& id) {
  if (MainForm != nullptr) MainForm->DeleteAutoSave(id, true);
}

void IChildFiles::TouchInput(TMDIChild& child) { child.GetAutoSave().TouchInput(); }

void ISaveServices::AutoSaveSaved(TMDIChild& child) {
  child.GetAutoSave().ResetChange();
  // Saved by hand: the window is no longer a recovered copy that must be saved before closing.
  child.SetAskOnClose(false);
}

// --- The set's files ---------------------------------------------------------------------------

reru::TAutoSavePaths TMainForm::AutoSavePaths(const std::string& id) {
  return reru::AutoSavePathsIn(FAutoSaveFolder, id);
}

void TMainForm::DeleteAutoSave(const std::string& id, bool wholeSet) {
  if (FAutoSaveFolder.empty() || id.empty()) return;
  reru::DeleteAutoSaveSet(FAutoSaveFolder, id, wholeSet);
}

void TMainForm::BackupAutoSave(const std::string& id) {
  if (FAutoSaveFolder.empty() || FAutoSaveBackupFolder.empty()) return;
  reru::BackupAutoSaveSet(FAutoSaveFolder, FAutoSaveBackupFolder, id);
}

// --- Scheduling --------------------------------------------------------------------------------

void TMainForm::CheckAutoSave() {
  if (!FConfig.AutoSave) return;
  TMDIChild* w = ActiveChild();
  if (w == nullptr || w->Document() == nullptr) return;
  TShellHooks& hooks = ShellHooks();
  const TChildInputState state = hooks.childInput->State(*w);
  if (state.dragging || state.drawing) return;
  for (int key : {plat::kVkSpace, plat::kVkControl, plat::kVkShift, plat::kVkMenu}) {
    if (reru::IsKeyDown(key)) return;
  }
  if (hooks.floating->IsActive(w->View())) return;
  if (w->View().GetFilter()->IsPreviewing()) return;
  // An open dialog previews on the document (the text dialog even adds a stand-in object); a
  // copy taken now would bring that back after a crash instead of the user's work.
  if (QApplication::activeModalWidget() != nullptr) return;
  if (hooks.childInput->Processing(*w) || hooks.childPanels->ProgressVisible()) return;
  // A command still runs below the timer (the first second of its window, or its end, which
  // handles the events it held back): the document is half-way through it.
  if (TMDIChild::CommandRunning()) return;
  AutoSave(w);
}

void TMainForm::AutoSave(TMDIChild* w) {
  if (w == nullptr || w->Document() == nullptr) return;
  reru::CMangaUndo* undo = w->Controller().GetUndo();
  if (undo == nullptr) return;
  reru::CMangaEngine& engine = *w->Document();
  reru::CMangaAutoSave& a = w->GetAutoSave();
  const bool seen = a.ChangeSeen();
  if (!a.IsDue(engine, *undo)) {
    // Its minute counts from here: a test that moves the clock on waits for this first.
    if (!seen && a.ChangeSeen()) TestLog("autosave change " + w->AutoSaveId());
    return;
  }

  const std::string id = w->AutoSaveId();
  const reru::TAutoSavePaths paths = AutoSavePaths(id);
  IDebugLog& log = *ShellHooks().debugLog;
  auto logLine = [&log](const std::wstring& line) {
    if (log.Visible()) log.Line(line);
  };

  std::wstring steps;
  bool written = false;
  bool done = false;
  bool failed = false;
  std::uint32_t spent = 0;
  for (;;) {
    const int layer = a.NextLayer();
    const std::uint32_t t0 = plat::TickMs();
    const int s = a.Step(engine, *undo, paths.description, paths.pack, 0);
    const std::uint32_t d = plat::TickMs() - t0;
    if (s == reru::CMangaAutoSave::kPassBegun) {
      logLine(L"[AutoSave] Begin...");
      TestLog("autosave begin " + id);
    }
    if (s == reru::CMangaAutoSave::kLayerWritten || s == reru::CMangaAutoSave::kPassComplete) {
      steps += std::to_wstring(layer) + L" : " + std::to_wstring(d) + L" [ms], ";
      written = true;
    }
    if (s == reru::CMangaAutoSave::kPassComplete) done = true;
    if (s == reru::CMangaAutoSave::kFailed) failed = true;
    spent += d;
    if (s != reru::CMangaAutoSave::kLayerWritten || spent >= kTickBudgetMs) break;
  }

  const std::wstring summary = std::to_wstring(a.WriteTime()) + L"/" +
                               std::to_wstring(plat::TickMs() - a.PassStart()) + L" [ms]";
  std::wstring status = MessageTextU(kMsgAutoSaving) + L" " + summary;
  if (written) logLine(steps);

  if (done) {
    const std::wstring name = engine.GetName().empty() ? std::wstring(L"Untitled") : engine.GetName();
    const bool recorded = reru::WriteAutoSavePath(paths.info, name);
    logLine(L"[AutoSave] Done - " + summary);
    status = MessageTextU(kMsgAutoSaveDone);
    const std::uint32_t t = plat::TickMs();
    // The container is replaced only by a joined file that validates; a set whose info file or
    // container could not be written is no copy to rely on, so it is treated as a failed pass.
    const bool packed = recorded && reru::PackAutoSave(paths.description, paths.pack, paths.container);
    logLine(L"[AutoSave] Merge - " + std::to_wstring(plat::TickMs() - t) + L" [ms]");
    logLine(L"");
    if (packed) {
      BackupAutoSave(id);
      a.CopyKept();
      TestLog("autosave done " + id);
    } else {
      a.FailPass(true);
      failed = true;
    }
  }

  if (failed) {
    logLine(L"[AutoSave] Canceled");
    logLine(L"");
    TestLog("autosave failed " + id);
    // The previous container and its info file stay: they are the last complete copy.
    DeleteAutoSave(id, false);
    // A write that failed is tried again at the next turn; the user hears of it once, not every
    // minute while the disk stays full, and again only after a copy was kept in between.
    if (a.FirstFailureOfRun()) {
      const int row = a.WriteFailed() ? kMainMsgAutoSaveWriteFailed : kMsgAutoSaveNoMemory;
      reru::MsgBox(Widget(), MessageTextU(row), kIconWarning, kButtonsOk);
    }
  }

  if (written && !status.empty()) SetStatusText(status);
}

bool TMainForm::WriteRecoveryCopy(TMDIChild* w) {
  if (FAutoSaveFolder.empty() || w == nullptr || w->Document() == nullptr) return false;
  reru::CMangaUndo* undo = w->Controller().GetUndo();
  if (undo == nullptr) return false;
  reru::CMangaEngine& engine = *w->Document();
  const std::string id = w->AutoSaveId();
  const reru::TAutoSavePaths paths = AutoSavePaths(id);
  if (w->GetAutoSave().WriteWhole(engine, *undo, paths.description, paths.pack, 0) !=
      reru::CMangaAutoSave::kPassComplete) {
    TestLog("autosave failed " + id);
    return false;
  }
  const std::wstring name = engine.GetName().empty() ? std::wstring(L"Untitled") : engine.GetName();
  if (!reru::WriteAutoSavePath(paths.info, name) ||
      !reru::PackAutoSave(paths.description, paths.pack, paths.container)) {
    TestLog("autosave failed " + id);
    return false;
  }
  TestLog("autosave done " + id);
  return true;
}

// --- Recovery ----------------------------------------------------------------------------------

namespace {

// The set's file that opens: its container, else its description with the pack beside it; empty
// when neither does. Read into a scratch document, so that only a set that opens is offered. The
// read of a large set takes as long as its open: it goes on in the progress window, which counts
// through it (it cannot be cancelled: the set is read whole).
std::wstring ReadableAutoSaveFile(const reru::TAutoSavePaths& paths) {
  namespace fs = std::filesystem;
  const CProgressScope progress(false);
  const reru::TProgressFunc report = reru::GetProgressCallback();
  auto scratch = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  reru::CTVROpenInfo info;
  if (reru::FileExists(paths.container) && reru::LoadTvpFile(*scratch, paths.container, nullptr, info, report))
    return paths.container;
  std::error_code ec;
  const auto packSize = fs::file_size(fs::path(Utf8(paths.pack)), ec);
  if (ec || !reru::FileExists(paths.description)) return std::wstring();
  scratch = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  reru::CTVROpenInfo infoTvr;
  if (reru::LoadTvr(*scratch, paths.description, paths.pack, 0, packSize, nullptr, infoTvr, report))
    return paths.description;
  return std::wstring();
}

}  // namespace

void TMainForm::RecoverAutoSave() {
  if (FAutoSaveFolder.empty()) return;
  namespace fs = std::filesystem;
  std::vector<std::string> ids;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(Utf8(FAutoSaveFolder)), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind)) ids.push_back(it->path().filename().string());
  }
  for (const std::string& id : ids) {
    const std::wstring folder = FAutoSaveFolder + reru::Utf8ToWide(id);
    std::error_code empty;
    if (fs::is_empty(fs::path(Utf8(folder)), empty) && !empty) {
      // Nothing in it to lose.
      fs::remove(fs::path(Utf8(folder)), empty);
      continue;
    }
    const reru::TAutoSavePaths paths = AutoSavePaths(id);
    // Only a set that opens is offered; any other stays where it is, for the user to look at.
    const std::wstring file = ReadableAutoSaveFile(paths);
    if (file.empty()) {
      reru::MsgBox(Widget(), MessageTextU(kMainMsgAutoSaveUnreadable) + L"\n\n" + folder, kIconWarning,
                   kButtonsOk);
      TestLog("unreadable auto-save set " + id);
      continue;
    }
    // Without its info file the set names no document: it comes back untitled.
    const std::wstring path = reru::FileExists(paths.info) ? reru::ReadAutoSavePath(paths.info) : std::wstring();
    const int answer = reru::MsgBox(Widget(), MessageTextU(kMsgRecover) + L"\n\n" + path,
                                    kIconInformation, kButtonsYesNo);
    if (answer == plat::kMsgNo) {
      DeleteAutoSave(id, true);
      continue;
    }
    // A box that could not be shown decides nothing: the copy waits for the next start.
    if (answer != plat::kMsgYes) continue;
    const int before = MDIChildCount();
    // The open path has said why; the set stays.
    if (!OpenFile(file, false) || MDIChildCount() == before) continue;
    TMDIChild* child = ActiveChild();
    if (child == nullptr || child->Document() == nullptr) continue;
    // The window takes the set over: later passes write into it, saving goes to the document's
    // own file (or asks for a name), and closing always asks. An info file without a path names
    // no file to save into: the document is untitled.
    child->SetAutoSaveId(id);
    ReleaseLock(file);
    child->Document()->SetName(path.empty() ? std::wstring(L"Untitled") : path);
    if (FLockInfo.FileLock && path != L"Untitled" && reru::FileExists(path)) {
      FLockInfo.Lock(FSettingsFolder, path);
    }
    child->SetLastFilePath(L"");
    child->SetAskOnClose(true);
    child->UpdateCaption();
    TestLog("recovered " + id + " " + Utf8(path));
  }
}
