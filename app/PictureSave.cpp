// The document written as one PNG, BMP or TIFF picture: the page as the compositor draws it, in
// the colours and the transparency it shows. A transparent page is flattened over nothing first,
// which tells whether it has transparency at all: without any, that picture is the file; with
// some, PNG offers to keep it (the box ticked) and BMP and TIFF, which cannot hold it, say so
// before the page is flattened over the document's background colour.

#include "app/MainCommandSupport.h"
#include "app/childwin.h"
#include "document/MangaEngine.h"
#include "fileformats/export/BmpWriter.h"
#include "fileformats/export/GreyPicture.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/export/TiffWriter.h"
#include "foundation/Progress.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"

namespace {

constexpr int kMsgNoTransparency = 7;
// The part of the count that flattening the document takes; writing the picture takes the rest.
constexpr double kFlattenPart = 50.0;

// The picture as a file of the extension, its alpha kept when asked (PNG only). inkBits is 8 or 1
// for the page of a single 8-bit or 1-bit layer, which goes as a grey file (black-and-white for a
// 1-bit layer whose page is only black and white) wherever the picture is grey; 0 for colour.
bool WritePicture(const reru::CImageTile32& picture, const std::wstring& path, const std::wstring& ext,
                  int dpi, bool withAlpha, int inkBits) {
  const reru::TProgressFunc progress = &reru::ProgressShared;
  if (!withAlpha && inkBits != 0) {
    const reru::EGreyLevels levels = reru::GreyLevelsOf(picture);
    if (levels != reru::EGreyLevels::kColour) {
      reru::CGreyInkRows rows(picture, levels == reru::EGreyLevels::kBlackWhite ? inkBits : 8);
      if (ext == L".bmp") return reru::WriteBmpRows(rows, path, dpi, progress);
      if (ext == L".png") return reru::WritePngRows(path, rows, false, dpi, progress);
      return reru::WriteTiffRows(rows, path, dpi, progress);
    }
  }
  if (ext == L".bmp") return reru::WriteBmpLayer(picture, path, dpi, progress);
  if (ext == L".png") return reru::WritePngLayer(path, picture, withAlpha, dpi, progress);
  return reru::WriteTiffLayer(picture, path, dpi, progress);
}

}  // namespace

bool TMDIChild::SavePicture(const std::wstring& path, const std::wstring& ext, bool& cancelled) {
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return false;
  const bool png = ext == L".png";
  const bool oneLayer = engine->GetLayers().Count() == 1;
  const bool transparentPage = engine->IsTransBG();
  const reru::CMangaLayer* layer = engine->GetCurrentLayer();
  int inkBits = 0;
  if (oneLayer && transparentPage && layer != nullptr) inkBits = layer->Is1bpp() ? 1 : layer->Is8bpp() ? 8 : 0;
  const int dpi = engine->GetDpi();
  const reru::TProgressFunc progress = reru::GetProgressCallback();
  int width = 0;
  int height = 0;
  ExportSize(width, height);
  reru::CImageTile32 picture;

  // Flattening and writing are one operation with one count: the window neither empties its bar
  // nor starts its clock again between them; only a question ends it early.
  const auto flattenAndWrite = [&](bool keepAlpha) {
    CProgressScope scope(false);
    {
      const reru::CProgressShare flatten(progress, 0.0, kFlattenPart);
      FlattenForExportTiled(picture, width, height, keepAlpha, &reru::ProgressShared);
    }
    const reru::CProgressShare write(progress, kFlattenPart, 100.0);
    return WritePicture(picture, path, ext, dpi, keepAlpha, keepAlpha ? 0 : inkBits);
  };
  const auto decline = [&cancelled] {
    cancelled = true;
    return false;
  };

  if (png && !oneLayer) {
    // Layers merged onto a transparent page: the box is offered ticked before any flattening.
    bool keepAlpha = transparentPage;
    int quality = 0;
    if (!ExportOptionsDialog(width, height, transparentPage, keepAlpha, quality)) return decline();
    return flattenAndWrite(keepAlpha);
  }
  if (!transparentPage) return flattenAndWrite(false);

  {
    CProgressScope scope(false);
    {
      const reru::CProgressShare flatten(progress, 0.0, kFlattenPart);
      FlattenForExportTiled(picture, width, height, true, &reru::ProgressShared);
    }
    if (!picture.HasTransparency()) {
      const reru::CProgressShare write(progress, kFlattenPart, 100.0);
      return WritePicture(picture, path, ext, dpi, false, inkBits);
    }
  }
  if (png) {
    bool keepAlpha = true;
    int quality = 0;
    if (!ExportOptionsDialog(width, height, true, keepAlpha, quality)) return decline();
    if (keepAlpha) {
      CProgressScope scope(false);
      const reru::CProgressShare write(progress, 0.0, 100.0);
      return WritePicture(picture, path, ext, dpi, true, 0);
    }
  } else if (plat::MessageBox(MessageTextU(kMsgNoTransparency), Application != nullptr ? Application->Title() : L"",
                              plat::MsgIcon::Warning, plat::MsgButtons::OkCancel) != plat::kMsgOk) {
    return decline();
  }
  return flattenAndWrite(false);
}
