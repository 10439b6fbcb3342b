// Files dropped on a document window become layers of its document: pictures through the small
// readers by extension, native documents through the layer panel's import.

#include "app/ImageImport.h"

#include <QString>

#include "app/OpenHooks.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/pictures/BmpPlanes.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "fileformats/pictures/TiffReader.h"
#include "foundation/PathParts.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"

namespace {

// What the tool windows refresh after a picture became a layer: layer list and layout,
// navigator picture and the document.
constexpr std::uint32_t kAfterImageLayer = 0x9A0;

// The new layer holds its picture: derived images, current layer, one step in the history.
bool FinishPictureLayer(reru::CMangaEngine& engine, reru::CMangaUndo* history, reru::CMangaLayer& layer,
                        int index, const char* label) {
  layer.ResizeThumbnails();
  layer.Update();
  layer.UpdateHistogram();
  engine.SetCurrentLayer(index);
  engine.MarkModified();
  if (history != nullptr) history->PushLayerAdd(index, label);
  return true;
}

}  // namespace

std::wstring LowerExtension(const std::wstring& path) {
  return QString::fromStdWString(reru::GetExtensionPart(path)).toLower().toStdWString();
}

bool AddImageLayer32(reru::CMangaEngine& engine, reru::CMangaUndo* history, const reru::CImage32& image) {
  int index = 0;
  reru::CMangaLayer* layer = engine.AddLayer32(index, false);
  if (layer == nullptr) return false;
  layer->GetTile32().PutImage(0, 0, image);
  layer->GetMipmap32().Resize();
  return FinishPictureLayer(engine, history, *layer, index, "Add 32bpp Image");
}

bool AddImageLayer8(reru::CMangaEngine& engine, reru::CMangaUndo* history, const reru::CImage8& image) {
  int index = 0;
  reru::CMangaLayer* layer = engine.AddLayer8(index, false, 0);
  if (layer == nullptr) return false;
  layer->GetTile8().PutImage(0, 0, image);
  layer->GetMipmap8().Resize();
  return FinishPictureLayer(engine, history, *layer, index, "Add 8bpp Image");
}

bool AddImageLayer1(reru::CMangaEngine& engine, reru::CMangaUndo* history, const reru::CImage1& image) {
  int index = 0;
  reru::CMangaLayer* layer = engine.AddLayer1(index, false);
  if (layer == nullptr) return false;
  layer->GetTile1().PutImage(0, 0, image);
  layer->GetMipmap1().Resize();
  return FinishPictureLayer(engine, history, *layer, index, "Add 1bpp Image");
}

// --- The document window's import ---------------------------------------------------------------

bool TMDIChild::ImportImageFile(const std::wstring& path, reru::CImage32& image32, reru::CImage8& image8,
                                reru::CImage1& image1, int& depth) {
  const std::wstring ext = LowerExtension(path);
  depth = 0;
  // The resolution a reader finds is of no use to a layer.
  int dpi = 600;
  bool read = false;
  if (ext == L".tif" || ext == L".tiff") {
    reru::BeginProgress(false);
    read = reru::ReadTiffImage(&image32, &image8, &image1, dpi, depth, path, reru::GetProgressCallback());
    reru::EndProgress();
    if (!read) depth = 0;
  }
  if (ext == L".png") {
    reru::CPngDecoder png;
    if (png.Open(path)) {
      reru::BeginProgress(false);
      // Plain grey becomes ink; palettes and colour stay colour.
      if (png.Bpp() == 8 && png.ColorType() != 3) {
        read = reru::CopyPngToGray8(png, image8, reru::GetProgressCallback());
        depth = read ? 8 : 0;
      } else {
        read = reru::ReadPngImage(png, image32, reru::GetProgressCallback());
        depth = read ? 32 : 0;
      }
      reru::EndProgress();
    }
  }
  if (ext == L".bmp") {
    int bits = 0;
    bool compressed = false;
    bool colour = false;
    if (reru::ProbeBmp(path, bits, compressed, colour)) {
      reru::BeginProgress(false);
      const reru::TProgressFunc progress = reru::GetProgressCallback();
      if (bits == 24) {
        read = reru::ReadBmp24(image32, path, dpi, progress);
        depth = 24;
      } else if (bits == 8 && colour) {
        read = reru::ReadBmp8Color(image32, path, dpi, progress);
        depth = 32;
      } else if (bits == 8) {
        read = reru::ReadBmp8Gray(image8, path, dpi, progress);
        depth = 8;
      } else if (bits == 1) {
        read = reru::ReadBmp1(image1, path, dpi, progress);
        depth = 1;
      }
      reru::EndProgress();
      if (!read) depth = 0;
    }
  }
  // Everything else the picture loader knows, and a second try for the kinds above. A PSD is a
  // document of layers, never one picture here.
  if (!read && ext != L".psd") {
    const reru::TCursorHandle previous = reru::SetWaitCursor();
    read = reru::LoadImageFile(image32, path, ext, dpi);
    reru::RestoreCursor(previous);
    depth = read ? 32 : 0;
  }
  return read;
}

bool TMDIChild::AddImageAsLayer(const std::wstring& path) {
  reru::CImage32 image32;
  reru::CImage8 image8;
  reru::CImage1 image1;
  int depth = 0;
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr || !ImportImageFile(path, image32, image8, image1, depth)) return false;
  reru::CMangaUndo* history = Controller().GetUndo();
  bool added = false;
  switch (depth) {
    case 1: added = AddImageLayer1(*engine, history, image1); break;
    case 8: added = AddImageLayer8(*engine, history, image8); break;
    case 24:
    case 32: added = AddImageLayer32(*engine, history, image32); break;
    default: break;
  }
  if (!added) return false;
  Redraw();
  if (MainForm != nullptr) MainForm->UpdateForms(kAfterImageLayer);
  return true;
}

void TMDIChild::DropFiles(TObject*, const std::vector<UnicodeString>& Files, TPoint) {
  TShellHooks& hooks = ShellHooks();
  hooks.childPanels->UpdateAfterEdit();
  // A floating transform or anchor edit still open is finished first; declining drops it all.
  if (!OpenServices().CommitPendingEdit()) return;
  for (const UnicodeString& file : Files) {
    // Paths arrive whole; the import itself answers any that cannot be read.
    TMDIChild* target = MainForm != nullptr ? MainForm->ActiveChild() : this;
    OpenServices().ImportDroppedFile(target != nullptr ? *target : *this, file);
  }
}

// --- The layer panel's default drop import -------------------------------------------------------

void IOpenServices::ImportDroppedFile(TMDIChild& child, const std::wstring& path) {
  if (LowerExtension(path) != L".tvp") {
    child.AddImageAsLayer(path);
    return;
  }
  reru::CMangaEngine* engine = child.Document();
  if (engine == nullptr) return;
  // Read into a scratch document first: a damaged file must not leave half its layers behind.
  auto scratch = std::make_unique<reru::CMangaEngine>(ShellHooks().align, ShellHooks().system);
  reru::CTVROpenInfo info;
  reru::BeginProgress(false);
  const bool read = reru::LoadTvpFile(*scratch, path, nullptr, info, reru::GetProgressCallback());
  reru::EndProgress();
  if (!read) return;
  reru::CMangaUndo* history = child.Controller().GetUndo();
  if (history != nullptr) history->PushDocument(*engine, "Import Layers");
  reru::CTVROpenInfo append;
  append.append = 1;
  reru::BeginProgress(false);
  reru::LoadTvpFile(*engine, path, nullptr, append, reru::GetProgressCallback());
  reru::EndProgress();
  engine->MarkModified();
  child.Redraw();
  if (MainForm != nullptr) MainForm->UpdateForms(kAfterImageLayer);
}
