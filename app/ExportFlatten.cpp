// The document composited into one picture for PNG, BMP, TIFF and JPEG files, the export options
// dialog in front of it, and the single layer placed on a canvas-sized image.

#include <cstdint>

#include "app/SaveHooks.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "document/ImageSizeClamp.h"
#include "document/MangaEngine.h"
#include "fileformats/export/LayerPlacement.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"

namespace {

// Row of the message table that MessageTextU reads for the out-of-memory box.
constexpr int kMsgNoMemory = 0;

// With alpha kept, the background is fully transparent. Otherwise the document's colour is forced
// opaque by setting the top byte, so 0x00FFFFFF becomes 0xFFFFFFFF.
reru::TRasterInfo ExportRasterInfo(const reru::CMangaEngine& engine, bool keepAlpha) {
  reru::TRasterInfo info;
  info.colorManage = true;
  info.background = keepAlpha ? 0u : (engine.BgColor() | 0xFF000000u);
  return info;
}

// One body for the three bit depths: the plane function picks the layer's matching tile image,
// which is placed at the layer's offset on a canvas-sized target. Without a document the target is
// untouched; without an active layer it is only resized.
template <class TTile, class TPlane>
void CopyLayer(reru::CMangaEngine* engine, TTile& target, TPlane plane) {
  if (engine == nullptr) return;
  target.Resize(engine->GetWidth(), engine->GetHeight());
  const reru::CMangaLayer* layer = engine->GetCurrentLayer();
  if (layer == nullptr) return;
  reru::PlaceAtOffset(target, plane(*layer), layer->OffsetX(), layer->OffsetY());
}

}  // namespace

// Falls back to 1 x 1 without a document, then clamps, so the result may differ from the
// document's own size.
void TMDIChild::ExportSize(int& width, int& height) const {
  const reru::CMangaEngine* engine = Document();
  width = engine != nullptr ? engine->GetWidth() : 1;
  height = engine != nullptr ? engine->GetHeight() : 1;
  reru::ClampImageSize(width, height);
}

// A quality of 0 on entry means the format has no JPEG setting. The size is filled in even if the
// user cancels, while keepAlpha and quality change only on acceptance.
bool TMDIChild::ExportOptionsDialog(int& width, int& height, bool alphaAllowed, bool& keepAlpha,
                                    int& quality) {
  ExportSize(width, height);
  TExportDialogState state;
  state.width = width;
  state.height = height;
  state.alphaChecked = keepAlpha;
  state.alphaEnabled = alphaAllowed;
  state.jpegEnabled = quality != 0;
  if (quality != 0) state.jpegQuality = quality;
  // With neither alpha nor quality to choose, the export goes ahead without a dialog.
  if (!alphaAllowed && quality == 0) return true;
  if (!ShellHooks().save->ExportOptions(state)) return false;
  keepAlpha = state.alphaChecked;
  quality = state.jpegQuality;
  return true;
}

bool TMDIChild::AllocateForExport(reru::CImage32& target, int width, int height) {
  const reru::TCursorHandle previous = reru::SetWaitCursor();
  const bool ok = target.Resize(width, height);
  // Restored before the result is tested, so the message box below does not appear under the wait
  // cursor.
  reru::RestoreCursor(previous);
  if (ok) return true;
  // Four bytes a pixel, widened before multiplying because the product can exceed an int; 20000 x
  // 10000 reports 762 MB, rounded down.
  const std::uint64_t megabytes = std::uint64_t(width) * std::uint64_t(height) * 4u / 1024u / 1024u;
  plat::MessageBox(MessageTextU(kMsgNoMemory) + L"\n\n" + std::to_wstring(megabytes) + L" MB",
                   Application != nullptr ? Application->Title() : L"", plat::MsgIcon::Warning,
                   plat::MsgButtons::Ok);
  return false;
}

// Does not size the target itself, unlike the tiled variant below.
void TMDIChild::FlattenForExport(reru::CImage32& target, bool keepAlpha, reru::TProgressFunc progress) {
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return;
  engine->GetRaster()->RenderImage(target, ExportRasterInfo(*engine, keepAlpha), progress);
}

void TMDIChild::FlattenForExportTiled(reru::CImageTile32& target, int width, int height, bool keepAlpha,
                                      reru::TProgressFunc progress) {
  reru::CMangaEngine* engine = Document();
  if (engine == nullptr) return;
  target.Resize(width, height);
  // Strip by strip straight into the tiles; uniform areas stay fill values.
  engine->GetRaster()->Flatten32(target, ExportRasterInfo(*engine, keepAlpha), 0, engine->GetHeight(), progress);
}

void TMDIChild::CopyActiveLayer32(reru::CImageTile32& target) {
  // The explicit reference return type matters: without it the lambda would return the tile image
  // by value.
  CopyLayer(Document(), target, [](const reru::CMangaLayer& l) -> const reru::CImageTile32& { return l.GetTile32(); });
}

void TMDIChild::CopyActiveLayer8(reru::CImageTile8& target) {
  CopyLayer(Document(), target, [](const reru::CMangaLayer& l) -> const reru::CImageTile8& { return l.GetTile8(); });
}

void TMDIChild::CopyActiveLayer1(reru::CImageTile1& target) {
  CopyLayer(Document(), target, [](const reru::CMangaLayer& l) -> const reru::CImageTile1& { return l.GetTile1(); });
}
