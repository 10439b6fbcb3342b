// The document save: the writer chosen by the file extension, and what changes in the window
// once the file is written.

#include <cerrno>
#include <memory>

#include "app/ChildController.h"
#include "app/RefreshMask.h"
#include "app/SaveHooks.h"
#include "app/SaveNames.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvpFastSave.h"
#include "fileformats/native/TvrFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"
#include "foundation/Progress.h"
#include "foundation/SafeReplace.h"
#include "foundation/SystemServices.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteError.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"
#include "view/MangaView.h"

namespace {

constexpr int kMsgMergedLayers = 2;
// The part of a JPEG export's count that flattening the document takes; coding and writing the
// picture take the rest.
constexpr double kJpegFlattenPart = 70.0;

// A progress operation that cannot be cancelled, ended on every way out.
class TProgressScope {
 public:
  TProgressScope() { reru::BeginProgress(false); }
  ~TProgressScope() { reru::EndProgress(); }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;
};

class TWaitCursor {
 public:
  TWaitCursor() : previous_(reru::SetWaitCursor()) {}
  ~TWaitCursor() { reru::RestoreCursor(previous_); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  reru::TCursorHandle previous_;
};

std::wstring Title() { return Application != nullptr ? Application->Title() : L""; }

void LogLine(const std::wstring& text) {
  IDebugLog& log = *ShellHooks().debugLog;
  if (log.Visible()) log.Line(text);
}

// The parts of a fast save on their way to the target: fresh names in the target's folder, so
// that the finished container replaces the target by a rename on the same disk and no fixed
// name can be another user's file. Removed on every way out.
class TFastSaveFiles {
 public:
  explicit TFastSaveFiles(const std::wstring& target) {
    reru::TTempBeside stem = reru::CreateTempBeside(reru::WideToUtf8(target));
    if (stem.stream == nullptr) return;
    std::fclose(stem.stream);
    stem_ = reru::Utf8ToWide(stem.tempPath);
  }
  ~TFastSaveFiles() {
    if (stem_.empty()) return;
    reru::RemoveFile(Xml());
    reru::RemoveFile(Pack());
    reru::RemoveFile(Tvp());
    reru::RemoveFile(stem_);
  }
  TFastSaveFiles(const TFastSaveFiles&) = delete;
  TFastSaveFiles& operator=(const TFastSaveFiles&) = delete;

  bool Ok() const { return !stem_.empty(); }
  std::wstring Xml() const { return stem_ + L".tvr"; }
  std::wstring Pack() const { return stem_ + L".tvrbin"; }
  std::wstring Tvp() const { return stem_ + L".tvp"; }

 private:
  std::wstring stem_;
};

bool RenameOver(const std::wstring& from, const std::wstring& to) {
  const std::string target = reru::WideToUtf8(to);
  if (std::rename(reru::WideToUtf8(from).c_str(), target.c_str()) == 0) return true;
  reru::NoteWriteError(errno, target);
  return false;
}

// Keeps the first file error of a save for the caller's message, on every way out; a save that
// succeeded keeps none (its side files may still have failed on their own).
class TSaveErrorKeeper {
 public:
  TSaveErrorKeeper(reru::TWriteError& out, std::wstring& outPath, const std::wstring& path)
      : out_(out), outPath_(outPath), path_(path) {}
  ~TSaveErrorKeeper() {
    out_ = saved_ ? reru::TWriteError{} : scope_.Error();
    outPath_ = saved_ ? std::wstring() : path_;
  }
  TSaveErrorKeeper(const TSaveErrorKeeper&) = delete;
  TSaveErrorKeeper& operator=(const TSaveErrorKeeper&) = delete;
  void Saved() { saved_ = true; }

 private:
  reru::TWriteError& out_;
  std::wstring& outPath_;
  const std::wstring path_;
  reru::CWriteErrorScope scope_;
  bool saved_ = false;
};

CMainConfig& Config() {
  static CMainConfig fallback;
  return MainForm != nullptr ? MainForm->FConfig : fallback;
}

bool FastSaveChecked() {
  if (MainForm == nullptr) return false;
  const TMenuItem* item = MainForm->FindMenuItem(L"HelpSaveTVPFastItem");
  return item != nullptr && item->Checked();
}

}  // namespace

bool TMDIChild::ProbeFolderAccess(const std::wstring& path) {
  if (path.size() < 2 || path[0] != L'/' || path[1] != L'/') return true;
  std::wstring folder = reru::GetFolderPart(path);
  if (!folder.empty() && folder.back() == L'/') folder.pop_back();
  const std::wstring probe = folder + L"/" + std::to_wstring(reru::GetTickMs()) + L".tmp";
  TWaitCursor wait;
  std::FILE* file = reru::OpenCFile(probe, L"wb");
  if (file == nullptr) return false;
  std::fclose(file);
  reru::RemoveFile(probe);
  return true;
}

bool TMDIChild::SaveDocument(const std::wstring& path, const std::wstring& ext, bool& cancelled,
                             bool addToRecent) {
  cancelled = false;
  TSaveErrorKeeper errors(FSaveError, FSaveErrorPath, path);
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return false;
  const int layerCount = engine->GetLayers().Count();
  const int dpi = engine->GetDpi();
  View().ClearScrollCache();

  if (!ProbeFolderAccess(path)) {
    std::wstring folder = reru::GetFolderPart(path);
    if (!folder.empty() && folder.back() == L'/') folder.pop_back();
    plat::MessageBox(L"Access Failed\n\n" + folder, Title(), plat::MsgIcon::Warning, plat::MsgButtons::Ok);
    cancelled = true;
    return false;
  }
  // The lock of the current name stays until the new file is written: a failed save leaves the
  // document where it was, still locked.
  const std::wstring oldName = engine->GetName();

  reru::TProgressFunc progress = reru::GetProgressCallback();
  CMainConfig& config = Config();

  bool handled = false;
  bool written = false;
  int jpegQuality = -1;

  if (!handled && ext == L".tvr") {
    handled = true;
    TProgressScope scope;
    MakeBackup(path, ext);
    const std::uint32_t start = reru::GetTickMs();
    reru::CTVRSaveOption options;
    options.progress = progress;
    written = reru::SaveTvr(*engine, path, options);
    LogLine(L"SaveTVR: " + std::to_wstring(reru::GetTickMs() - start) + L" [ms]");
    if (!written) return false;
    WriteThumbnail(path);
    WriteTextExport(path);
  }

  if (!handled && ext == L".tvp") {
    handled = true;
    TProgressScope scope;
    MakeBackup(path, ext);
    int bufferWidth = 0;
    int bufferHeight = 0;
    View().ReleaseBuffers(bufferWidth, bufferHeight);
    const std::uint32_t start = reru::GetTickMs();
    // Layer modified flags tell what changed since this document was last written to this very
    // file; any other target gets the whole document.
    if (FastSaveChecked() && path == FLastFilePath && reru::FileExists(path)) {
      TFastSaveFiles parts(path);
      reru::CTVRSaveFastInfo info;
      info.progress = progress;
      written = parts.Ok() && reru::SaveTvpFast(*engine, info, path, parts.Xml(), parts.Pack(), parts.Tvp()) &&
                RenameOver(parts.Tvp(), path);
      LogLine(L"SaveTVP Fast: " + std::to_wstring(reru::GetTickMs() - start) + L" [ms]");
    } else {
      reru::CTVRSaveOption options;
      options.progress = progress;
      written = reru::SaveTvp(*engine, path, options);
      LogLine(L"SaveTVP: " + std::to_wstring(reru::GetTickMs() - start) + L" [ms]");
    }
    LogLine(L"");
    View().RestoreBuffers(bufferWidth, bufferHeight);
    if (!written) {
      Redraw();
      return false;
    }
    WriteThumbnail(path);
    WriteTextExport(path);
  }

  if (!handled && ext == L".psd") {
    handled = true;
    written = ShellHooks().save->SavePsd(*this, path, cancelled);
    if (!written) return false;
  }

  if (!handled) {
    if (layerCount > 1) {
      const int answer = plat::MessageBox(MessageTextU(kMsgMergedLayers), Title(),
                                          plat::MsgIcon::Information, plat::MsgButtons::OkCancel);
      if (answer != plat::kMsgOk) {
        cancelled = true;
        return false;
      }
    }
    if (ext == L".jpg" || ext == L".jpeg") {
      int width = 0;
      int height = 0;
      bool keepAlpha = false;
      int quality = config.JpegQuality;
      reru::CImage32 plain;
      if (!ExportOptionsDialog(width, height, false, keepAlpha, quality) ||
          !AllocateForExport(plain, width, height)) {
        cancelled = true;
        return false;
      }
      // Flattening and writing are one operation with one count: the window neither empties its bar
      // nor starts its clock again between them.
      TProgressScope scope;
      {
        const reru::CProgressShare flatten(progress, 0.0, kJpegFlattenPart);
        FlattenForExport(plain, false, &reru::ProgressShared);
      }
      plain.ApplyOp(4, 0xFFFFFFFFu);
      const reru::CProgressShare write(progress, kJpegFlattenPart, 100.0);
      written = reru::SaveJpeg(&plain, path, quality, dpi, &reru::ProgressShared);
      if (written) jpegQuality = quality;
    } else if (ext == L".png" || ext == L".bmp" || ext == L".tif" || ext == L".tiff") {
      written = SavePicture(path, ext, cancelled);
    }
    // Any other extension has no writer: nothing is written.
  }
  if (!written) return false;
  if (jpegQuality >= 0) config.JpegQuality = jpegQuality;

  engine->SetName(path);
  FController->ResetUnsaved();
  engine->ClearModified();
  FLastFilePath = path;
  if (MainForm != nullptr) {
    MainForm->ReleaseLock(oldName);
    if (MainForm->FLockInfo.FileLock) MainForm->FLockInfo.Lock(MainForm->FSettingsFolder, path);
    if (addToRecent) {
      MainForm->FMRUFiles.Add(path);
      std::wstring folder = reru::GetFolderPart(path);
      if (!folder.empty() && folder.back() == L'/') folder.pop_back();
      if (!folder.empty()) MainForm->FMRUFolders.Add(folder);
    }
  }
  LayoutView(true);
  UpdateCaption();
  if (MainForm != nullptr) {
    MainForm->UpdateForms(refresh::kNavi | refresh::kLayerList | refresh::kObjectList);
    ShellHooks().childPanels->RefreshUndoButtons();
    // The keyboard goes back to the document saved while it is the one in front: given to the
    // frame, its keys would reach no document, and the releases of the keys that saved it
    // (Ctrl+S) or came next (Ctrl+Z) would never reach its key table, whose held keys then
    // stop the next drag.
    if (MainForm->ActiveChild() == this) {
      SetFocus();
    } else {
      MainForm->SetFocus();
    }
  }
  TShellHooks& hooks = ShellHooks();
  hooks.save->ProjectPageSaved(path);
  hooks.childFiles->DeleteAutoSave(FAutoSaveId);
  hooks.save->AutoSaveSaved(*this);
  errors.Saved();
  return true;
}
