// Files dropped on a document window become layers of its document: pictures through the small
// readers by extension, native documents through the layer panel's import.

#include "app/ImageImport.h"

#include <QString>
#include <algorithm>

#include "app/MessageCount.h"
#include "app/OpenHooks.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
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

// --- Pictures from tiles --------------------------------------------------------------------------

namespace {

template <class TTiles>
void MovePictureTiles(TTiles& layer, TTiles& picture) {
  constexpr int kSize = TTiles::kTileSize;
  const int w = std::min(layer.Width(), picture.Width());
  const int h = std::min(layer.Height(), picture.Height());
  for (int r = 0; r * kSize < h; ++r) {
    const int bottom = (r + 1) * kSize;
    const bool sameRows = std::min(bottom, picture.Height()) == std::min(bottom, layer.Height());
    for (int c = 0; c * kSize < w; ++c) {
      const int right = (c + 1) * kSize;
      if (sameRows && std::min(right, picture.Width()) == std::min(right, layer.Width())) {
        layer.CopyTile(c, r, picture, c, r);
      } else {
        // An edge of the picture or of the canvas runs through this tile.
        for (int y = r * kSize; y < std::min(bottom, h); ++y)
          for (int x = c * kSize; x < std::min(right, w); ++x) layer.SetPixel(x, y, picture.GetPixel(x, y));
      }
      picture.DeleteTile(c, r);
    }
  }
  picture.Resize(0, 0);
}

}  // namespace

bool AddTileLayer32(reru::CMangaEngine& engine, reru::CMangaUndo* history, reru::CImageTile32& picture) {
  int index = 0;
  reru::CMangaLayer* layer = engine.AddLayer32(index, false);
  if (layer == nullptr) return false;
  MovePictureTiles(layer->GetTile32(), picture);
  layer->GetMipmap32().Resize();
  return FinishPictureLayer(engine, history, *layer, index, "Add 32bpp Image");
}

bool AddTileLayer8(reru::CMangaEngine& engine, reru::CMangaUndo* history, reru::CImageTile8& picture) {
  int index = 0;
  reru::CMangaLayer* layer = engine.AddLayer8(index, false, 0);
  if (layer == nullptr) return false;
  MovePictureTiles(layer->GetTile8(), picture);
  layer->GetMipmap8().Resize();
  return FinishPictureLayer(engine, history, *layer, index, "Add 8bpp Image");
}

bool AddTileLayer1(reru::CMangaEngine& engine, reru::CMangaUndo* history, reru::CImageTile1& picture) {
  int index = 0;
  reru::CMangaLayer* layer = engine.AddLayer1(index, false);
  if (layer == nullptr) return false;
  MovePictureTiles(layer->GetTile1(), picture);
  layer->GetMipmap1().Resize();
  return FinishPictureLayer(engine, history, *layer, index, "Add 1bpp Image");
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
      // Plain grey becomes ink; palettes and colour stay colour.
      if (png.Bpp() == 8 && png.ColorType() != 3) {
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
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return false;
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
  reru::CMangaUndo* history = Controller().GetUndo();
  bool added = false;
  switch (depth) {
    case 1: added = AddTileLayer1(*engine, history, tile1); break;
    case 8: added = AddTileLayer8(*engine, history, tile8); break;
    case 24:
    case 32: added = AddTileLayer32(*engine, history, tile32); break;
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
  bool read = false;
  {
    TMessageCount said;
    reru::BeginProgress(false);
    read = reru::LoadTvpFile(*scratch, path, nullptr, info, reru::GetProgressCallback());
    reru::EndProgress();
    // A document that gives no layer of its own (its description lost its layer list) would add
    // nothing but a step to the history: it is refused as a file that cannot be read.
    if (read && info.loadedNames.empty()) read = false;
    if (!read && said.Count() == 0)
      reru::MsgBox(child.Widget(), MainMessageText(kMsgReadFailed) + L"\n\n" + path, 2, 0);
  }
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
