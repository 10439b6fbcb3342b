// The File menu's commands beyond opening and saving: new project, new document from the
// clipboard, close, the flattened copies, the CMYK export, the numbered frame export and printing.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandHooks.h"
#include "app/MainCommandSupport.h"
#include "i18n/messages/MessageTables.h"
#include "i18n/messages/SaveFailure.h"
#include "app/SaveHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/PSDOption.h"
#include "edit/ClipboardCommands.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "foundation/WaitCursor.h"
#include "foundation/WriteError.h"
#include "forms/helpers/BrowseForFolder.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "image/BltRect.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "platform/AppDataFolder.h"
#include "platform/Printer.h"
#include "forms/Dialogs.h"

namespace {

// Main messages.
constexpr int kMsgFromClipboard = 18;
constexpr int kMsgUnsupportedColorMode = 19;
constexpr int kMsgNewProject = 35;
constexpr int kMsgProjectFolderTaken = 36;
constexpr int kMsgFileExists = 45;
constexpr int kMsgSaveFailed = 46;
constexpr int kMsgCmykNeedsSoftProof = 63;
constexpr int kMsgCmykFailed = 64;
// UI message: whether a picture from elsewhere keeps its alpha.
constexpr int kMsgKeepOpacity = 0;
constexpr int kIconInformation = 1;
constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;
constexpr int kButtonsYesNo = 2;
constexpr int kAnswerYes = 3;

// Some file of the folder (not of its subfolders) has the extension ".tvps", in any case.
bool FolderHoldsProject(const std::wstring& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(reru::WideToUtf8(folder), error)) {
    std::wstring ext = reru::Utf8ToWide(entry.path().extension().string());
    reru::ToLowerW(ext);
    if (ext == L".tvps" && !entry.is_directory(error)) return true;
  }
  return false;
}

bool FileExists(const std::wstring& path) {
  std::error_code error;
  return std::filesystem::exists(reru::WideToUtf8(path), error);
}

// The folder of a path, for a dialog to open in; empty for a path without one.
std::filesystem::path FolderPathOf(const std::wstring& path) {
  if (path.empty()) return {};
  return std::filesystem::path(reru::WideToUtf8(path)).parent_path();
}

// The name of frame i of the numbered export: three digits with leading zeros, then as it comes.
std::wstring SerialFrameName(int index) {
  std::wstring digits = std::to_wstring(index);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), L'0');
  return digits + L".png";
}

// A frame alone as the page shows it: a 1- or 8-bit layer in its colour (a screened tone as its
// dots), a raster layer at its opacity; a folder its members composited in its mode and opacity.
void RenderFrame(reru::CMangaEngine& document, const reru::CMangaLayer& layer, reru::CImageTile32& image) {
  if (!layer.IsRaster()) {
    document.GetRaster()->RenderLayer(image, layer);
    return;
  }
  image.Resize(document.GetWidth(), document.GetHeight());
  reru::TDrawMode m;
  m.mode = 39;
  m.opacity = layer.GetAlpha();
  m.color = layer.GetColor();
  const int x = layer.OffsetX();
  const int y = layer.OffsetY();
  if (layer.Is32bpp())
    reru::Blt<reru::CImageTile32, reru::CImageTile32>(m, image, x, y, layer.GetTile32());
  else if (layer.Is1bpp() || layer.GetHalftoneType() != 0)
    reru::Blt<reru::CImageTile32, reru::CImageTile1>(m, image, x, y, layer.GetTile1());
  else
    reru::Blt<reru::CImageTile32, reru::CImageTile8>(m, image, x, y, layer.GetTile8());
}

}  // namespace

void TMainForm::ActionFileProjectExecute(TObject*) {
  TNewProjectRequest request;
  request.caption = MessageTextU(kMsgNewProject);
  request.pageNumEnabled = true;
  if (!CommandDialogs().NewProject(request)) return;
  TSaveDialog dialog(this);
  dialog.DefaultExt = L"tvps";
  dialog.Filter = L"tovrin+ project (*.tvps)|*.tvps";
  dialog.Options = ofOverwritePrompt;
  // As Save As: where the user saved last, else the folder of the project last shown.
  dialog.InitialDir = reru::Utf8ToWide(
      plat::DialogStartFolder({FolderPathOf(FConfig.LastSaveFile), FolderPathOf(CommandServices().ProjectPath())})
          .string());
  if (!dialog.Execute()) return;
  const std::wstring path = dialog.FileName;
  // One folder holds one project: its pages would otherwise be mixed with another's.
  if (FolderHoldsProject(reru::GetFolderPart(path))) {
    reru::MsgBox(this, MessageTextU(kMsgProjectFolderTaken), kIconWarning, kButtonsOk);
    return;
  }
  if (CommandServices().CreateProject(path)) {
    AddRecentFile(path);
    FConfig.LastSaveFile = path;
  }
}

void TMainForm::ActionFileClipboardExecute(TObject*) {
  reru::CImage32 image32;
  reru::CImage8 image8;
  reru::CImage1 image1;
  int depth = 0;
  if (!reru::PasteClipboardImage(&image32, &image8, &image1, depth)) {
    // A picture that is there but cannot be taken is refused as Edit > Paste refuses it; the colour
    // mode is all there is to say of a clipboard without one.
    const int message = reru::HasClipboardImage() ? kMainMsgPasteUnreadable : kMsgUnsupportedColorMode;
    reru::MsgBox(this, MessageTextU(message), kIconWarning, kButtonsOk);
    UpdateAfterCommand();
    return;
  }
  // Pictures this program copied carry real alpha; others may hold anything in that byte.
  if (depth == 32 && reru::AsksToKeepOpacity(image32) &&
      reru::MsgBox(this, reru::GetMessageText(kMsgKeepOpacity), kIconInformation, kButtonsYesNo) != kAnswerYes) {
    image32.ApplyOp(1, 0xFF000000u);
  }
  const reru::CMangaSystem* system = ShellHooks().system;
  const int dpi = system != nullptr ? system->GetCopyResolution() : reru::CMangaSystem::kDefaultCopyResolution;
  TMDIChild* child = depth == 32  ? NewDocumentFromImage(image32, dpi)
                     : depth == 8 ? NewDocumentFromImage(image8, dpi)
                                  : NewDocumentFromImage(image1, dpi);
  if (child != nullptr && child->Document() != nullptr) {
    if (reru::CMangaLayer* layer = child->Document()->GetCurrentLayer())
      layer->SetName(MessageTextU(kMsgFromClipboard));
    RelayoutAfterResize();
  }
  UpdateAfterCommand();
}

void TMainForm::ActionFileCloseExecute(TObject*) {
  if (TMDIChild* child = ActiveChild()) child->Close();
}

void TMainForm::ActionFileRasterizeNewExecute(TObject*) {
  RasterizeToNew();
  UpdateAfterCommand();
}

void TMainForm::ActionFileRasterizeClipExecute(TObject*) {
  RasterizeToClipboard();
  UpdateAfterCommand();
}

void TMainForm::ActionFileRasterCMYKExecute(TObject*) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngine& document = *child->Document();
  reru::CMangaEngineCMS& cms = *document.GetCMS();
  if (!cms.IsEnabled() || !cms.IsCmykView() || !cms.HasCmykTransforms()) {
    reru::MsgBox(this, MessageTextU(kMsgCmykNeedsSoftProof), kIconWarning, kButtonsOk);
    return;
  }
  TSaveDialog dialog(this);
  dialog.Filter = L"PSD (*.psd)|*.psd";
  dialog.DefaultExt = L"psd";
  if (!dialog.Execute()) return;
  const std::wstring path = dialog.FileName;
  reru::CImage32 thumbnail;
  const bool haveThumbnail = RenderSaveThumbnail(document, thumbnail);
  const reru::TPSDSaveOption option;
  bool saved = false;
  reru::CWriteErrorScope errors;
  {
    CProgressScope progress(false);
    saved = reru::SavePsdCmyk(path, &document, &option, haveThumbnail ? &thumbnail : nullptr, &reru::EncodeJpeg,
                              reru::GetProgressCallback());
  }
  if (saved)
    AddRecentFile(path);
  else
    reru::MsgBox(this,
                 savefailure::Text(MessageTextU(kMsgCmykFailed), path, errors.Error(), savefailure::TAdvice::kKeep),
                 kIconWarning, kButtonsOk);
}

void TMainForm::ActionFileSerialExecute(TObject*) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  const std::wstring folder = reru::BrowseForFolder(this);
  if (folder.empty()) return;
  reru::CMangaEngine& document = *child->Document();
  const std::vector<int> frames = document.GetAnimation()->GetFrameLayers();
  std::vector<std::wstring> paths;
  paths.reserve(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) paths.push_back(folder + SerialFrameName(int(i)));
  // Every frame or none: nothing is written while one target already exists.
  for (const std::wstring& path : paths) {
    if (FileExists(path)) {
      reru::MsgBox(this, MessageTextU(kMsgFileExists) + L"\n\n" + path, kIconWarning, kButtonsOk);
      return;
    }
  }
  reru::CWaitCursorScope wait;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const reru::CMangaLayer* layer = document.GetLayer(frames[i]);
    if (layer == nullptr) continue;
    reru::CImageTile32 image;
    RenderFrame(document, *layer, image);
    if (!document.IsTransBG()) image.ApplyOp(4, document.BgColor());
    reru::CWriteErrorScope errors;
    if (!reru::WritePngLayer(paths[i], image, true, document.GetDpi(), nullptr)) {
      // A frame that could not be written ends the export and says where and why.
      reru::MsgBox(this,
                   savefailure::Text(MessageTextU(kMsgSaveFailed), paths[i], errors.Error(),
                                     savefailure::TAdvice::kKeep),
                   kIconWarning, kButtonsOk);
      return;
    }
  }
}

void TMainForm::ActionFilePrintExecute(TObject*) {
  PrintActive();
  UpdateAfterCommand();
}

void TMainForm::ActionFilePrintSettingsExecute(TObject*) {
  plat::ChoosePrinter();
  UpdateAfterCommand();
}
