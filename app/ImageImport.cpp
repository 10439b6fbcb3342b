// Files dropped on a document window become layers of its document: pictures through the small
// readers by extension, added as Edit > Paste adds a picture, native documents through the layer
// panel's import.

#include "app/ImageImport.h"

#include <QString>

#include "app/MessageCount.h"
#include "app/OpenHooks.h"
#include "app/PictureRefusal.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "edit/ClipboardCommands.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/pictures/BmpPlanes.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "fileformats/pictures/TiffReader.h"
#include "foundation/MsgBox.h"
#include "foundation/PathParts.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "i18n/messages/MessageTables.h"
#include "input/MangaEvent.h"

namespace {

// What the tool windows refresh after a picture became a layer: layer list and layout,
// navigator picture and the document.
constexpr std::uint32_t kAfterImageLayer = 0x9A0;

}  // namespace

std::wstring LowerExtension(const std::wstring& path) {
  return QString::fromStdWString(reru::GetExtensionPart(path)).toLower().toStdWString();
}

// --- The document window's import ---------------------------------------------------------------

bool ImportPictureTiles(const std::wstring& path, reru::CImageTile32& tile32, reru::CImageTile8& tile8,
                        reru::CImageTile1& tile1, int& depth) {
  const std::wstring ext = LowerExtension(path);
  depth = 0;
  // The resolution a reader finds is of no use to a layer.
  int dpi = 600;
  bool read = false;
  if (ext == L".tif" || ext == L".tiff") {
    reru::BeginProgress(false);
    read = reru::ReadTiffImage(&tile32, &tile8, &tile1, dpi, depth, path, reru::GetProgressCallback());
    // Compressed, big-endian, tiled, 16-bit, with alpha, ...: libtiff's general reader.
    if (!read) {
      depth = 24;
      read = reru::ReadTiffRgba(tile32, dpi, path, reru::GetProgressCallback());
    }
    reru::EndProgress();
  }
  if (ext == L".png") {
    reru::CPngDecoder png;
    if (png.Open(path)) {
      reru::BeginProgress(false);
      // Plain grey becomes ink; grey with a transparent colour, palettes and colour stay colour,
      // their transparency with them.
      if (png.IsPlainGrey()) {
        read = reru::CopyPngToGray8(png, tile8, reru::GetProgressCallback());
        depth = 8;
      } else {
        read = reru::ReadPngImage(png, tile32, reru::GetProgressCallback());
        depth = 32;
      }
      reru::EndProgress();
    }
  }
  if (ext == L".jpg" || ext == L".jpeg") {
    reru::BeginProgress(false);
    read = reru::LoadJpeg(tile32, path, reru::GetProgressCallback());
    reru::EndProgress();
    depth = 32;
  }
  if (ext == L".bmp") {
    int bits = 0;
    bool compressed = false;
    bool colour = false;
    if (reru::ProbeBmp(path, bits, compressed, colour)) {
      reru::BeginProgress(false);
      const reru::TProgressFunc progress = reru::GetProgressCallback();
      if (bits == 24) {
        read = reru::ReadBmp24(tile32, path, dpi, progress);
        depth = 24;
      } else if (bits == 8 && colour) {
        read = reru::ReadBmp8Color(tile32, path, dpi, progress);
        depth = 32;
      } else if (bits == 8) {
        read = reru::ReadBmp8Gray(tile8, path, dpi, progress);
        depth = 8;
      } else if (bits == 1) {
        read = reru::ReadBmp1(tile1, path, dpi, progress);
        depth = 1;
      }
      reru::EndProgress();
    }
  }
  // Everything else the picture loader knows (compressed BMPs among them), as one picture. PNG,
  // JPEG and TIFF it would only read again the same way, and a PSD is a document of layers, never
  // one picture here.
  if (!read && ext != L".psd" && ext != L".png" && ext != L".jpg" && ext != L".jpeg" && ext != L".tif" &&
      ext != L".tiff") {
    const reru::TCursorHandle previous = reru::SetWaitCursor();
    reru::CImage32 image;
    read = reru::LoadImageFile(image, path, ext, dpi) && tile32.Resize(image.Width(), image.Height());
    if (read) tile32.CopyFromImage(image);
    reru::RestoreCursor(previous);
    depth = 32;
  }
  if (!read) depth = 0;
  return read;
}

namespace {

// Rows of the main message table the import shows.
constexpr int kMsgReadFailed = 34;

}  // namespace

bool TMDIChild::AddImageAsLayer(const std::wstring& path) {
  if (Document() == nullptr) return false;
  // While a long command holds the documents no edit starts, as with every other command.
  if (RefusedWhileCommandRuns()) return false;
  // A PSD is a document of layers: taken as one picture it would lose them, so it is not read
  // here, and the user is told where it can be opened rather than that it is damaged.
  if (LowerExtension(path) == L".psd") {
    reru::MsgBox(Widget(), MainMessageText(kMainMsgAddImageOpenInstead) + L"\n\n" + path, 2, 0);
    return false;
  }
  reru::CImageTile32 tile32;
  reru::CImageTile8 tile8;
  reru::CImageTile1 tile1;
  int depth = 0;
  bool read = false;
  {
    TMessageCount said;
    read = ImportPictureTiles(path, tile32, tile8, tile1, depth);
    if (!read && said.Count() == 0)
      reru::MsgBox(Widget(), MainMessageText(kMsgReadFailed) + L"\n\n" + path, 2, 0);
  }
  if (!read) return false;
  // The picture goes in as a paste does: at the clipboard's origin when the clipboard's picture
  // was taken from this document, else at the canvas origin.
  reru::TPasteRefusal refusal = reru::TPasteRefusal::kNone;
  switch (depth) {
    case 1: reru::PasteImage1(&Event(), tile1, "Add 1bpp Image", &refusal); break;
    case 8: reru::PasteImage8(&Event(), tile8, "Add 8bpp Image", &refusal); break;
    default: reru::PasteImage32(&Event(), tile32, "Add 32bpp Image", &refusal); break;
  }
  if (refusal != reru::TPasteRefusal::kNone) {
    const int row = PictureRefusalRow(refusal, TPictureOrigin::kFile);
    reru::MsgBox(Widget(), MainMessageText(row) + L"\n\n" + path, 2, 0);
    return false;
  }
  Redraw();
  if (MainForm != nullptr) MainForm->UpdateForms(kAfterImageLayer);
  return true;
}

void TMDIChild::DropFiles(TObject*, const std::vector<UnicodeString>& Files, TPoint) {
  if (RefusedWhileCommandRuns()) return;
  // The files join the document they were dropped on, never another that happened to be in
  // front: that window comes to the front first, so the edit to finish below and the tool
  // windows that show the new layers are its own.
  if (MainForm != nullptr && MainForm->ActiveChild() != this) {
    Show();
    SetFocus();
  }
  TShellHooks& hooks = ShellHooks();
  hooks.childPanels->UpdateAfterEdit();
  // A floating transform or anchor edit still open is finished first; declining drops it all.
  if (!OpenServices().CommitPendingEdit()) return;
  // Paths arrive whole; the import itself answers any that cannot be read.
  for (const UnicodeString& file : Files) OpenServices().ImportDroppedFile(*this, file);
}

// --- The layer panel's default drop import -------------------------------------------------------

void IOpenServices::ImportDroppedFile(TMDIChild& child, const std::wstring& path) {
  if (LowerExtension(path) != L".tvp") {
    child.AddImageAsLayer(path);
    return;
  }
  ImportDocumentLayers(child, path);
}

void ImportDocumentLayers(TMDIChild& child, const std::wstring& path) {
  reru::CMangaEngine* engine = child.Document();
  if (engine == nullptr) return;
  // Appending layers while a long command works on the document would change it under that
  // command.
  if (TMDIChild::RefusedWhileCommandRuns()) return;
  TShellHooks& hooks = ShellHooks();
  // Text layers keep their faces where this machine has them.
  const reru::CFontList* fonts = hooks.fonts->List();
  const std::uint32_t start = reru::GetTickMs();
  // Read into a scratch document first: a damaged file must not leave half its layers behind.
  auto scratch = std::make_unique<reru::CMangaEngine>(hooks.align, hooks.system);
  reru::CTVROpenInfo info;
  bool read = false;
  {
    TMessageCount said;
    reru::BeginProgress(false);
    read = reru::LoadTvpFile(*scratch, path, fonts, info, reru::GetProgressCallback());
    reru::EndProgress();
    // A document that gives no layer of its own (its description lost its layer list) would add
    // nothing but a step to the history: it is refused as a file that cannot be read.
    if (read && info.loadedNames.empty()) read = false;
    if (!read && said.Count() == 0)
      reru::MsgBox(child.Widget(), MainMessageText(kMsgReadFailed) + L"\n\n" + path, 2, 0);
  }
  scratch.reset();
  if (!read) return;
  reru::CMangaUndo* history = child.Controller().GetUndo();
  if (history != nullptr) history->PushDocument(*engine, "Import Layers");
  reru::CTVROpenInfo append;
  append.append = 1;
  reru::BeginProgress(false);
  reru::LoadTvpFile(*engine, path, fonts, append, reru::GetProgressCallback());
  reru::EndProgress();
  engine->SetModified();
  if (hooks.debugLog->Visible()) hooks.debugLog->Line(L"Import Layers: " + std::to_wstring(reru::GetTickMs() - start));
  // The page's caches (the scrolled blocks, the margin around the view, the kept canvas) hold
  // the picture from before the new layers; a plain redraw would show it again.
  child.ClearAndRedraw();
  if (MainForm != nullptr) MainForm->UpdateForms(kAfterImageLayer);
  hooks.childPanels->RefreshUndoButtons();
}
