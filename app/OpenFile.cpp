// The frame's open path: the checks before a file is read, the reader chosen by extension, the
// new document window and the steps after it.

#include <QFileInfo>
#include <algorithm>

#include "app/ImageImport.h"
#include "app/OpenHooks.h"
#include "app/ShellHooks.h"
#include "app/TestLog.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "document/MangaUndo.h"
#include "document/PSDOption.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvrFile.h"
#include "fileformats/pictures/BmpPlanes.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/MemoryMessage.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "fileformats/pictures/PsdFlat.h"
#include "fileformats/psd/PsdFile.h"
#include "fileformats/pictures/TiffReader.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/PathParts.h"
#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "foundation/SystemServices.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "i18n/messages/MessageTables.h"
#include "input/WaitCursor.h"
#include "objects/text/FontList.h"
#include "platform/MessageBox.h"
#include "platform/OperationPump.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"

namespace {

// Rows of the main message table the open path shows.
enum : int {
  kMsgLockedByOther = 6,
  kMsgPageMissing = 12,
  kMsgLinkRemoved = 13,
  kMsgIgnoreColour = 21,
  kMsgFontMissing = 30,
  kMsgFileMissing = 32,
  kMsgAlreadyOpen = 33,
  kMsgReadFailed = 34,
  kMsgXmlMissing = 42,
  kMsgPackMissing = 43,
  kMsgNoColourManagement = 60,
  kMsgNoEmbeddedProfile = 61,
  kMsgNoDisplayProfile = 62,
  kMsgLayerDataMissing = 65,
};

// Icons and buttons of the message box.
constexpr int kIconInformation = 1;
constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;
constexpr int kButtonsOkCancel = 1;
constexpr int kButtonsYesNo = 2;

// The benchmark slots the native readers fill while they extract and map the layers.
constexpr int kBenchExtract = 50;
constexpr int kBenchMap = 51;

bool Exists(const std::wstring& path) { return QFileInfo::exists(QString::fromStdWString(path)); }

std::uint64_t FileSize(const std::wstring& path) {
  return static_cast<std::uint64_t>(QFileInfo(QString::fromStdWString(path)).size());
}

// The folder of a path without its trailing separator; the root keeps it.
std::wstring FolderOf(const std::wstring& path) {
  std::wstring folder = reru::GetFolderPart(path);
  if (folder.size() > 1 && folder.back() == L'/') folder.pop_back();
  return folder;
}

std::unique_ptr<reru::CMangaEngine> NewEngine() {
  TShellHooks& hooks = ShellHooks();
  return std::make_unique<reru::CMangaEngine>(hooks.align, hooks.system);
}

// The milliseconds the native readers measured, to the debug log.
void ReportOpenTiming(const reru::CTVROpenInfo& info) {
  IDebugLog& log = *ShellHooks().debugLog;
  const reru::CMangaBench& bench = reru::CMangaBench::GetInstance();
  const std::uint32_t extract = bench.Elapsed(kBenchExtract);
  const std::uint32_t map = bench.Elapsed(kBenchMap);
  log.Line(L"Extract: " + std::to_wstring(extract) + L" ms");
  log.Line(L"MM: " + std::to_wstring(map) + L" ms");
  log.Line(L"Extract + MM: " + std::to_wstring(extract + map) + L" ms");
  log.Line(L"");
  std::uint64_t total = 0;
  const std::size_t rows = std::min(info.loadTimes.size(), info.loadedNames.size());
  for (std::size_t i = 0; i < rows; ++i) {
    log.Line(L"Layer [" + info.loadedNames[i] + L"] " + std::to_wstring(info.loadTimes[i]) + L" ms");
    total += info.loadTimes[i];
  }
  log.Line(L"Total: " + std::to_wstring(total) + L" ms");
  log.Line(L"");
}

// The distinct fonts of the document's text objects that the installed list lacks. Without a
// list nothing can be judged missing.
std::vector<std::wstring> MissingFonts(const reru::CMangaEngine& document) {
  std::vector<std::wstring> missing;
  const reru::CFontList* fonts = ShellHooks().fonts->List();
  if (fonts == nullptr) return missing;
  std::vector<std::wstring> used;
  document.CollectFontNames(used);
  for (const std::wstring& name : used) {
    int index = -1;
    if (!fonts->FindFont(name, index)) missing.push_back(name);
  }
  return missing;
}

// Whether the user clicked the progress window's Cancel during the read that runs in the open
// bracket. Asked before the bracket ends: the events its end handles came after the read. The
// document and vector readers always read to the end; what they read after the click is dropped
// all the same, as the user asked.
bool OpenCancelled() {
  const reru::CProgressWindowBase* window = reru::GetProgressWindow();
  return window != nullptr && window->IsCancelled();
}

}  // namespace

// --- Checks -------------------------------------------------------------------------------------

bool TMainForm::IsAlreadyOpen(const std::wstring& path) const {
  // A document read from a pair is named after its XML part.
  std::wstring name = path;
  if (LowerExtension(path) == L".tvrbin") name = reru::ReplaceExtension(path, L".tvr");
  for (int i = 0; i < MDIChildCount(); ++i) {
    auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
    if (child != nullptr && child->Document() != nullptr && child->Document()->GetName() == name) return true;
  }
  return false;
}

// --- New documents --------------------------------------------------------------------------------

TMDIChild* TMainForm::NewDocumentFromTiles(reru::CImageTile32* image32, reru::CImageTile8* image8,
                                           reru::CImageTile1* image1, int dpi) {
  reru::CWaitCursorScope wait;
  std::unique_ptr<reru::CMangaEngine> engine = NewEngine();
  if (image32 != nullptr && image32->Width() > 0) {
    engine->NewTakingTiles(*image32);
  } else if (image8 != nullptr && image8->Width() > 0) {
    engine->NewTakingTiles(*image8);
  } else if (image1 != nullptr && image1->Width() > 0) {
    engine->NewTakingTiles(*image1);
  } else {
    return nullptr;
  }
  engine->SetDpi(dpi);
  TMDIChild* child = NewDocumentWindow(L"");
  child->SetEngine(engine.release());
  FitNewDocument(child);
  return child;
}

TMDIChild* TMainForm::NewDocumentFromImage(const reru::CImage32& image, int dpi) {
  return NewDocumentFrom([&](reru::CMangaEngine& engine) { engine.NewFromImage32(image); }, dpi);
}

TMDIChild* TMainForm::NewDocumentFromImage(const reru::CImage8& image, int dpi) {
  return NewDocumentFrom([&](reru::CMangaEngine& engine) { engine.NewFromImage8(image); }, dpi);
}

TMDIChild* TMainForm::NewDocumentFromImage(const reru::CImage1& image, int dpi) {
  return NewDocumentFrom([&](reru::CMangaEngine& engine) { engine.NewFromImage1(image); }, dpi);
}

TMDIChild* TMainForm::NewDocumentFrom(const std::function<void(reru::CMangaEngine&)>& fill, int dpi) {
  reru::CWaitCursorScope wait;
  std::unique_ptr<reru::CMangaEngine> engine = NewEngine();
  fill(*engine);
  engine->SetDpi(dpi);
  TMDIChild* child = NewDocumentWindow(L"");
  child->SetEngine(engine.release());
  FitNewDocument(child);
  return child;
}

void TMainForm::FitNewDocument(TMDIChild* child) {
  if (child == nullptr || child->Document() == nullptr) return;
  reru::CMangaView& view = child->View();
  const reru::CMangaEngine& document = *child->Document();
  const bool fit = ShellHooks().system->FitZoom() && document.GetWidth() > 0 && document.GetHeight() > 0;
  // A maximised window lies under the floating tool windows, which a normal one is placed
  // beside: its page goes in the part of the view they leave.
  TRect beside;
  if (fit && child->WindowState() == wsMaximized) {
    beside = child->PageRoomBesideToolWindows(document.GetWidth(), document.GetHeight());
  }
  const bool besideToolWindows = beside.Width() > 0 && beside.Height() > 0;
  if (fit) {
    // Else the room the rulers leave, as View > Fit takes it: a page fitted to the whole view
    // would run under them and off the bottom.
    double width = beside.Width();
    double height = beside.Height();
    if (!besideToolWindows) child->PageRoom(width, height);
    const double f = std::min(width / document.GetWidth(), height / document.GetHeight());
    if (f > 0 && f < 1) {
      // The nearest step of the zoom list at or below the fit.
      int index = 0;
      bool exact = false;
      view.GetInfo()->SetZoom(view.GetInfo()->FindZoomLevel(f, index, exact));
    }
  }
  if (besideToolWindows) {
    child->CenterPageIn(beside);
  } else {
    child->CenterPage();
  }
  child->SetReady(true);
  child->UpdateScrollBars();
  child->Redraw();
}

void TMainForm::AddRecentFile(const std::wstring& path) {
  FMRUFiles.Add(path);
  FMRUFolders.Add(FolderOf(path));
}

void TMainForm::AfterDocumentOpened(TMDIChild* child, const std::wstring& path, bool addToRecent) {
  if (child == nullptr) return;
  FitNewDocument(child);
  child->LayoutView(true);
  ShellHooks().toolWindows->ShowActiveDocument(child);
  if (addToRecent) {
    AddRecentFile(path);
  }
  if (reru::CMangaEngine* document = child->Document()) document->SetName(path);
  child->UpdateCaption();
}

// --- Reports ---------------------------------------------------------------------------------------

void TMainForm::ReportMissingFonts(const reru::CMangaEngine& document) {
  if (!FConfig.FontCaution) return;
  const std::vector<std::wstring> missing = MissingFonts(document);
  if (missing.empty()) return;
  std::wstring text = MessageTextU(kMsgFontMissing) + L"\n\n";
  for (std::size_t i = 0; i < missing.size(); ++i) text += (i > 0 ? L"\n" : L"") + missing[i];
  reru::MsgBox(nullptr, text, kIconWarning, kButtonsOk);
}

bool TMainForm::HasMissingFonts(const reru::CMangaEngine& document) const {
  return !MissingFonts(document).empty();
}

// --- OpenFile ---------------------------------------------------------------------------------------

bool TMainForm::OpenFile(const UnicodeString& path, bool addToRecent) {
  // Every way of opening a document that the user has under a running command (the project
  // window's page, a drop, a hand-over) ends here: a second operation would start inside the first.
  if (plat::RefusedWhileOperationRuns()) return false;
  void* owner = Widget();
  auto ask = [&](const std::wstring& text, int icon, int buttons, bool owned) {
    return reru::MsgBox(owned ? owner : nullptr, text, icon, buttons);
  };
  // Folders pass this test too, as a directory search on the name would.
  if (!Exists(path)) {
    ask(path + L"\n\n" + MessageTextU(kMsgFileMissing), kIconWarning, kButtonsOk, true);
    return false;
  }
  const std::wstring ext = LowerExtension(path);
  IOpenServices& services = OpenServices();
  if (ext == L".bs") {
    // A brush script is loaded into the brush window; it opens no document.
    services.LoadBrushScript(path);
    return false;
  }
  if (FLockInfo.FileLock) {
    const std::wstring lock = path + L".lock";
    if (Exists(lock) &&
        ask(MessageTextU(kMsgLockedByOther) + L"\n\n" + CLockInfo::ReadOwner(lock), kIconWarning,
            kButtonsOkCancel, true) != plat::kMsgOk) {
      return false;
    }
  } else if (IsAlreadyOpen(path) &&
             ask(path + L"\n\n" + MessageTextU(kMsgAlreadyOpen), kIconInformation,
                 kButtonsOkCancel, true) != plat::kMsgOk) {
    return false;
  }

  const reru::CFontList* fonts = ShellHooks().fonts->List();
  reru::CTVROpenInfo info;
  bool opened = false;
  // The user cancelled a read: nothing opens, no other reader tries, and the open fails as an
  // unreadable file does.
  bool cancelled = false;
  const unsigned memoryMessages = reru::MemoryMessagesShown();
  // What a reader that refused the file said of why, for the failure message.
  std::wstring refusal;

  if (ext == L".tvp") {
    reru::BeginProgress(true);
    std::unique_ptr<reru::CMangaEngine> engine = NewEngine();
    const bool read = reru::LoadTvpFile(*engine, path, fonts, info, reru::GetProgressCallback());
    cancelled = OpenCancelled();
    ReportOpenTiming(info);
    reru::EndProgress();
    if (read && !cancelled) {
      reru::CMangaEngine* document = engine.get();
      TMDIChild* child = NewDocumentWindow(L"");
      child->SetEngine(engine.release());
      // The fast save copies unchanged layers from the file they were read from.
      child->SetLastFilePath(path);
      AfterDocumentOpened(child, path, addToRecent);
      ReportMissingFonts(*document);
      if (!info.missingData.empty()) {
        std::wstring text = MessageTextU(kMsgLayerDataMissing) + L"\n\n";
        for (const std::wstring& name : info.missingData) text += name + L", ";
        ask(text, kIconWarning, kButtonsOk, false);
      }
      opened = true;
    }
  }

  if (ext == L".tvr" || ext == L".tvrbin") {
    const std::wstring xml = ext == L".tvrbin" ? reru::ReplaceExtension(path, L".tvr") : path;
    if (!Exists(xml)) {
      ask(MessageTextU(kMsgXmlMissing) + L"\n\n" + xml, kIconWarning, kButtonsOk, false);
      return false;
    }
    const std::wstring pack = reru::ReplaceExtension(xml, L".tvrbin");
    if (!Exists(pack)) {
      ask(MessageTextU(kMsgPackMissing) + L"\n\n" + pack, kIconWarning, kButtonsOk, false);
      return false;
    }
    reru::BeginProgress(true);
    std::unique_ptr<reru::CMangaEngine> engine = NewEngine();
    const bool read =
        reru::LoadTvr(*engine, xml, pack, 0, FileSize(pack), fonts, info, reru::GetProgressCallback());
    cancelled = OpenCancelled();
    ReportOpenTiming(info);
    reru::EndProgress();
    if (read && !cancelled) {
      reru::CMangaEngine* document = engine.get();
      TMDIChild* child = NewDocumentWindow(L"");
      child->SetEngine(engine.release());
      AfterDocumentOpened(child, xml, addToRecent);
      ReportMissingFonts(*document);
      opened = true;
    }
  }

  if (ext == L".rvl") {
    reru::CWaitCursorScope wait;
    std::unique_ptr<reru::CMangaEngine> engine = NewEngine();
    engine->NewDocument(10, 10, reru::CMangaLayer::kVector);
    engine->SetDpi(300);
    reru::CMangaLayer* layer = engine->GetCurrentLayer();
    bool read = false;
    if (layer != nullptr) {
      layer->GetVectors().Clear();
      reru::BeginProgress(true);
      read = services.LoadVectorFile(*layer, path, fonts, reru::GetProgressCallback());
      cancelled = OpenCancelled();
      reru::EndProgress();
    }
    // A vector file that could not be read opens no empty page: it is reported like any other
    // unreadable file.
    if (read && !cancelled) {
      engine->ChangeCanvasSize(std::max(1, layer->Width()), std::max(1, layer->Height()), 0, false, nullptr);
      engine->SetName(path);
      TMDIChild* child = NewDocumentWindow(L"");
      child->SetEngine(engine.release());
      if (reru::CMangaUndo* history = child->Controller().GetUndo()) history->Clear();
      AfterDocumentOpened(child, path, addToRecent);
      opened = true;
    }
  }

  if (ext == L".psd") {
    reru::TPSDLoadOption options;
    if (reru::IsGrayscalePsd(path)) {
      options.ignoreColor = ask(MessageTextU(kMsgIgnoreColour), kIconInformation, kButtonsYesNo, true) == plat::kMsgYes;
    }
    options.reduceKinds = true;
    reru::BeginProgress(true);
    std::unique_ptr<reru::CMangaEngine> engine = NewEngine();
    const bool read = reru::LoadPsd(path, engine.get(), &options, reru::GetProgressCallback());
    cancelled = OpenCancelled();
    reru::EndProgress();
    if (!read && (options.unknownCompression >= 0 || options.unreadableDepth >= 0)) {
      const bool depth = options.unreadableDepth >= 0;
      reru::SetMessageArg(0, std::to_wstring(depth ? options.unreadableDepth : options.unknownCompression));
      refusal = MainMessageText(depth ? kMainMsgPsdUnreadableDepth : kMainMsgPsdUnknownCompression);
      reru::ReplaceMessageArgs(refusal);
    }
    if (read && !cancelled) {
      TMDIChild* child = NewDocumentWindow(L"");
      child->SetEngine(engine.release());
      AfterDocumentOpened(child, path, addToRecent);
      opened = true;
      if (options.warnings != 0) {
        std::wstring text = MessageTextU(kMsgNoColourManagement) + L"\n\n";
        if (options.warnings & reru::TPSDLoadOption::kNoEmbeddedProfile) text += MessageTextU(kMsgNoEmbeddedProfile) + L"\n";
        if (options.warnings & reru::TPSDLoadOption::kNoDisplayProfile) text += MessageTextU(kMsgNoDisplayProfile);
        ask(text, kIconInformation, kButtonsOk, true);
      }
    }
  }

  if (ext == L".tif" || ext == L".tiff") {
    reru::CImageTile32 tile32;
    reru::CImageTile8 tile8;
    reru::CImageTile1 tile1;
    int dpi = 600;
    int depth = 32;
    reru::BeginProgress(true);
    bool read = reru::ReadTiffImage(&tile32, &tile8, &tile1, dpi, depth, path, reru::GetProgressCallback());
    // Compressed, big-endian, tiled, 16-bit, with alpha, ...: libtiff's general reader, also
    // straight into tiles.
    cancelled = OpenCancelled();
    if (!read && !cancelled) {
      dpi = 600;
      depth = 24;
      read = reru::ReadTiffRgba(tile32, dpi, path, reru::GetProgressCallback());
      cancelled = OpenCancelled();
    }
    reru::EndProgress();
    if (read && !cancelled) {
      TMDIChild* child = nullptr;
      if (depth == 24) child = NewDocumentFromTiles(&tile32, nullptr, nullptr, dpi);
      if (depth == 8) child = NewDocumentFromTiles(nullptr, &tile8, nullptr, dpi);
      if (depth == 1) child = NewDocumentFromTiles(nullptr, nullptr, &tile1, dpi);
      if (child != nullptr) {
        AfterDocumentOpened(child, path, addToRecent);
        opened = true;
      }
    }
  }

  if (ext == L".png") {
    reru::CPngDecoder png;
    if (png.Open(path)) {
      reru::BeginProgress(true);
      TMDIChild* child = nullptr;
      // Plain grey becomes ink; grey with a transparent colour, palettes and colour stay colour,
      // their transparency with them. Damaged rows open nothing.
      if (png.IsPlainGrey()) {
        reru::CImageTile8 tile8;
        const bool read = reru::CopyPngToGray8(png, tile8, reru::GetProgressCallback());
        cancelled = OpenCancelled();
        if (read && !cancelled) child = NewDocumentFromTiles(nullptr, &tile8, nullptr, 600);
      } else {
        reru::CImageTile32 tile32;
        const bool read = reru::ReadPngImage(png, tile32, reru::GetProgressCallback());
        cancelled = OpenCancelled();
        if (read && !cancelled) child = NewDocumentFromTiles(&tile32, nullptr, nullptr, 600);
      }
      reru::EndProgress();
      if (child != nullptr) {
        child->Document()->GetCMS()->LoadFromPng(path);
        AfterDocumentOpened(child, path, addToRecent);
        opened = true;
      }
    }
  }

  if (ext == L".jpg" || ext == L".jpeg") {
    reru::CImageTile32 tile32;
    reru::BeginProgress(true);
    const bool read = reru::LoadJpeg(tile32, path, reru::GetProgressCallback());
    cancelled = OpenCancelled();
    reru::EndProgress();
    if (read && !cancelled) {
      TMDIChild* child = NewDocumentFromTiles(&tile32, nullptr, nullptr, 600);
      if (child != nullptr) {
        child->Document()->GetCMS()->LoadFromJpeg(path);
        AfterDocumentOpened(child, path, addToRecent);
        opened = true;
      }
    }
  }

  if (ext == L".tvps") {
    bool missingPages = false;
    bool read = false;
    {
      reru::CWaitCursorScope wait;
      read = services.LoadProject(path, missingPages);
    }
    if (missingPages &&
        ask(MessageTextU(kMsgPageMissing) + L"\n\n" + MessageTextU(kMsgLinkRemoved), kIconWarning,
            kButtonsOkCancel, true) != plat::kMsgOk) {
      services.CloseProject();
      return false;
    }
    services.ShowProject();
    // A file that could not be read is no project to come back to.
    if (addToRecent && read) {
      AddRecentFile(path);
    }
    opened = read;
  }

  if (ext == L".bmp") {
    int bits = 0;
    bool compressed = false;
    bool colour = false;
    if (reru::ProbeBmp(path, bits, compressed, colour)) {
      reru::BeginProgress(true);
      const reru::TProgressFunc progress = reru::GetProgressCallback();
      int dpi = 96;
      TMDIChild* child = nullptr;
      if (bits == 24 || (bits == 8 && colour)) {
        reru::CImageTile32 tile32;
        const bool read = bits == 24 ? reru::ReadBmp24(tile32, path, dpi, progress)
                                     : reru::ReadBmp8Color(tile32, path, dpi, progress);
        cancelled = OpenCancelled();
        if (read && !cancelled) child = NewDocumentFromTiles(&tile32, nullptr, nullptr, dpi);
      } else if (bits == 8) {
        reru::CImageTile8 tile8;
        const bool read = reru::ReadBmp8Gray(tile8, path, dpi, progress);
        cancelled = OpenCancelled();
        if (read && !cancelled) child = NewDocumentFromTiles(nullptr, &tile8, nullptr, dpi);
      } else if (bits == 1) {
        reru::CImageTile1 tile1;
        const bool read = reru::ReadBmp1(tile1, path, dpi, progress);
        cancelled = OpenCancelled();
        if (read && !cancelled) child = NewDocumentFromTiles(nullptr, nullptr, &tile1, dpi);
      }
      reru::EndProgress();
      if (child != nullptr) {
        AfterDocumentOpened(child, path, addToRecent);
        opened = true;
      }
    }
  }

  // Whatever no reader above took, the general picture loader tries; a PNG, PSD, JPEG or TIFF it
  // would only read again the same way, and into one contiguous picture: a damaged 20000 x 20000
  // PNG whose rows run out was decoded a second time into 1.6 GB. A read the user cancelled is
  // not tried again: the user asked for it to end.
  if (!opened && !cancelled && ext != L".png" && ext != L".psd" && ext != L".jpg" && ext != L".jpeg" &&
      ext != L".tif" && ext != L".tiff") {
    reru::CWaitCursorScope wait;
    reru::CImage32 image;
    int dpi = 600;
    if (reru::LoadImageFile(image, path, ext, dpi)) {
      TMDIChild* child = NewDocumentFromImage(image, dpi);
      if (ext == L".jpg" || ext == L".jpeg") child->Document()->GetCMS()->LoadFromJpeg(path);
      AfterDocumentOpened(child, path, addToRecent);
      opened = true;
    }
  }

  if (opened) {
    TestLog("opened " + reru::WideToUtf8(path));
    if (addToRecent) FConfig.LastOpenFile = path;
    if (FLockInfo.FileLock) FLockInfo.Lock(FSettingsFolder, path);
    return true;
  }
  // A reader that found the picture too large for memory has said so already; the user hears
  // once about one file.
  if (reru::MemoryMessagesShown() == memoryMessages) {
    ask(MessageTextU(kMsgReadFailed) + L"\n\n" + path + (refusal.empty() ? L"" : L"\n\n" + refusal), kIconWarning,
        kButtonsOk, true);
  }
  return false;
}

void TMainForm::ReportLoadTime(const reru::CTVROpenInfo& info) { ReportOpenTiming(info); }
