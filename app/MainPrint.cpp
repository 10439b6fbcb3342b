// Printing the active document: the print dialog, then the document at the printer's
// resolution, in bands of the compositor when the resolutions agree and else scaled in strips.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/CommandHooks.h"
#include "app/MainCommandSupport.h"
#include "app/StretchTile.h"
#include "document/MangaEngine.h"
#include "foundation/MsgBox.h"
#include "i18n/messages/MessageTables.h"
#include "image/Image32.h"
#include "platform/Printer.h"

namespace {

// The height of the strips of a scaled print, in device dots.
constexpr int kStripRows = 256;

// Rows 0 .. rows - 1 of the picture are opaque white: nothing to send.
bool IsWhite(const reru::CImage32& picture, int rows) {
  for (int y = 0; y < rows; ++y) {
    const std::uint32_t* line = picture.GetLine(0, y);
    if (line == nullptr) continue;
    for (int x = 0; x < picture.Width(); ++x)
      if (line[x] != 0xFFFFFFFFu) return false;
  }
  return true;
}

void SendRows(plat::Printer& printer, int x, int y, const reru::CImage32& picture, int rows) {
  printer.Draw(x, y, picture.GetLine(0, 0), picture.Width(), rows, picture.Stride() / 4);
}

}  // namespace

void TMainForm::PrintActive() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  ICommandDialogs& dialogs = CommandDialogs();
  TPrintRequest request;
  request.document = child->Document();
  if (!dialogs.PreparePrint(request)) return;
  request.copies = 1;
  request.copiesEnabled = true;
  if (!dialogs.PrintOptions(request)) return;
  std::unique_ptr<plat::Printer> printer = plat::CurrentPrinter();
  if (!printer) {
    reru::MsgBox(this, PrintOutMessageText(0), 2, 0);
    return;
  }
  printer->SetCopies(request.copies);
  PrintDocument(*printer, *child->Document(), request.settings, request.position);
}

bool TMainForm::PrintDocument(plat::Printer& printer, reru::CMangaEngine& document,
                              const plat::PrinterCaps& settings, int position) {
  if (settings.dpiX <= 0 || document.GetDpi() <= 0) return false;
  const int width = document.GetWidth();
  const int height = document.GetHeight();
  const double scale = double(settings.dpiX) / document.GetDpi();
  const int printedWidth = int(width * scale);
  const int printedHeight = int(height * scale);
  const int printableWidth = settings.paperWidth - 2 * settings.offsetX;
  const int printableHeight = settings.paperHeight - 2 * settings.offsetY;
  int x = settings.offsetX;
  int y = settings.offsetY;
  if (position == 1) {
    x = printableWidth / 2 - printedWidth / 2;
    y = printableHeight / 2 - printedHeight / 2;
  }

  CProgressScope progress(false);
  const reru::TProgressFunc callback = reru::GetProgressCallback();
  if (!printer.BeginDoc(document.GetName())) return false;
  if (scale != 1.0) {
    // The whole document once, then the page strip by strip, so only one strip is held.
    reru::CImageTile32 flat;
    reru::CImage32 strip;
    if (printableWidth > 0 && flat.Resize(width, height) && strip.Resize(printableWidth, kStripRows)) {
      reru::TRasterInfo info;
      info.background = 0;
      document.GetRaster()->Flatten32(flat, info, 0, height, callback);
      reru::TDrawMode blend;
      blend.mode = 6;
      const int last = printableHeight / kStripRows;
      for (int i = 0; i <= last; ++i) {
        strip.Fill(0xFFFFFFFFu);
        reru::StretchTile32(blend, strip, x, y - kStripRows * i, printedWidth, printedHeight, flat);
        if (!IsWhite(strip, kStripRows)) SendRows(printer, 0, kStripRows * i, strip, kStripRows);
        if (callback != nullptr) reru::ProgressCount(callback, i, last);
      }
    }
  } else {
    reru::CImage32 band;
    if (band.Resize(width, reru::CMangaEngineRaster::kStripHeight)) {
      reru::TRasterInfo info;
      info.background = 0xFFFFFFFFu;
      const int bandHeight = reru::CMangaEngineRaster::kStripHeight;
      const int last = (height - 1) / bandHeight;
      for (int i = 0; i <= last; ++i) {
        band.Fill(0);
        document.GetRaster()->Render(band, info, i, 0);
        const int rows = std::min(bandHeight, height - i * bandHeight);
        if (!IsWhite(band, rows)) SendRows(printer, x, y + i * bandHeight, band, rows);
        if (callback != nullptr) reru::ProgressCount(callback, i, last);
      }
    }
  }
  return printer.EndDoc();
}
