// Printing the active document: the print dialog, then the document at the printer's
// resolution, in bands of the compositor when the resolutions agree and else scaled in strips.
// A grey document goes out as the project's pages do, from its ink in a greyscale job. On a
// desktop without printers it goes into a PDF file the user names. A print into a file is written
// beside it and takes its place once whole, its copies as pages of their own.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/CommandHooks.h"
#include "app/MainCommandSupport.h"
#include "document/MangaEngine.h"
#include "foundation/MsgBox.h"
#include "foundation/OneJobPrinter.h"
#include "foundation/PathParts.h"
#include "foundation/SafePrintFile.h"
#include "foundation/WriteError.h"
#include "i18n/messages/MessageTables.h"
#include "i18n/messages/SaveFailure.h"
#include "image/Image32.h"
#include "platform/Printer.h"
#include "project/PrintTarget.h"
#include "project/engine/PagePrint.h"
#include "project/engine/StretchTile.h"

namespace {

constexpr int kMsgSaveFailed = 46;
constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;

}  // namespace

void TMainForm::PrintActive() {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  reru::CMangaEngine& document = *child->Document();
  // Without a printer of the desktop's own the document goes into a PDF file the user names;
  // when there is nothing at all to print on, the print dialog says so below.
  std::unique_ptr<plat::FilePrinterScope> file;
  const std::wstring name = document.GetName();
  const std::wstring stem = reru::ReplaceExtension(reru::GetFileNamePart(name), L"");
  if (ObtainPrintTarget(reru::GetFolderPart(name), stem, document.GetDpi(), document.GetWidth(),
                        document.GetHeight(), file) == EPrintTarget::kCancelled)
    return;
  ICommandDialogs& dialogs = CommandDialogs();
  TPrintRequest request;
  request.document = child->Document();
  if (!dialogs.PreparePrint(request)) return;
  request.copies = 1;
  request.copiesEnabled = true;
  if (!dialogs.PrintOptions(request)) return;
  // A print into a file replaces that file only once whole.
  std::unique_ptr<plat::Printer> printer = reru::SafePrintFile(plat::CurrentPrinter());
  if (!printer) {
    reru::MsgBox(this, PrintOutMessageText(0), 2, 0);
    return;
  }
  const reru::CWriteErrorScope writeErrors;
  if (PrintCopies(*printer, *child->Document(), request.settings, request.position, request.copies)) return;
  // A print into a file that could not be written leaves the file as it was, and says so.
  const std::wstring pdf = printer->OutputFile();
  if (!pdf.empty())
    reru::MsgBox(this,
                 savefailure::Text(MainMessageText(kMsgSaveFailed), pdf, writeErrors.Error(),
                                   savefailure::TAdvice::kOnlyWithoutReason),
                 kIconWarning, kButtonsOk);
}

bool TMainForm::PrintCopies(plat::Printer& printer, reru::CMangaEngine& document, const plat::PrinterCaps& settings,
                            int position, int copies) {
  copies = std::max(copies, 1);
  // A printer into a file writes each page once, whatever copy count it is given (Qt's PDF
  // writer, also a desktop printer set to print into a file): the copies go in as pages of one
  // job, each drawn again.
  if (printer.OutputFile().empty() || copies == 1) {
    printer.SetCopies(copies);
    return PrintDocument(printer, document, settings, position);
  }
  printer.SetCopies(1);
  reru::COneJobPrinter job(printer, document.GetName());
  for (int i = 0; i < copies; ++i)
    if (!PrintDocument(job, document, settings, position)) {
      // What was drawn stays out of the file; a printer that cannot take it back ends the job.
      if (!job.Abandon()) job.Finish();
      return false;
    }
  return job.Finish();
}

bool TMainForm::PrintDocument(plat::Printer& printer, reru::CMangaEngine& document,
                              const plat::PrinterCaps& settings, int position) {
  const int width = document.GetWidth();
  const int height = document.GetHeight();
  reru::TPrintPlacement p;
  if (!reru::PlacePrintedPage(width, height, document.GetDpi(), settings, position, p)) return false;

  CProgressScope progress(false);
  const reru::TProgressFunc callback = reru::GetProgressCallback();
  // A page without colour prints from its ink, as the project's pages do: the page's own pixels
  // as grey pictures, one sample a dot instead of three, in a job a printer may take as greyscale.
  {
    reru::CImageTile8 ink;
    if (reru::GreyPageInk(document, ink, callback)) {
      printer.SetGreyscale(true);
      return reru::PrintInkPage(printer, ink, document.GetDpi(), document.GetName(), settings, position);
    }
  }
  printer.SetGreyscale(false);
  // On a file's sheet the page lands whole, as a grey page's does.
  if (!reru::PlaceOnSheet(printer, width, height, document.GetDpi(), settings, position, p) ||
      !printer.BeginDoc(document.GetName()))
    return false;
  if (p.scale != 1.0) {
    // The whole document once, then the page strip by strip, so only one strip is held.
    reru::CImageTile32 flat;
    reru::CImage32 strip;
    if (p.printableWidth > 0 && flat.Resize(width, height) && strip.Resize(p.printableWidth, reru::kPrintStripRows)) {
      reru::TRasterInfo info;
      info.background = 0;
      document.GetRaster()->Flatten32(flat, info, 0, height, callback);
      reru::TDrawMode blend;
      blend.mode = 6;
      const int last = p.printableHeight / reru::kPrintStripRows;
      for (int i = 0; i <= last; ++i) {
        strip.Fill(0xFFFFFFFFu);
        reru::StretchTile32(blend, strip, p.x, p.y - reru::kPrintStripRows * i, p.printedWidth, p.printedHeight, flat);
        if (!reru::IsWhiteRows(strip, reru::kPrintStripRows))
          printer.Draw(0, reru::kPrintStripRows * i, strip.GetLine(0, 0), strip.Width(), reru::kPrintStripRows,
                       strip.Stride() / 4);
        if (callback != nullptr) reru::ProgressCount(callback, i, last);
      }
    }
  } else {
    reru::CImage32 band;
    if (band.Resize(width, reru::CMangaEngineRaster::kStripHeight)) {
      const int bandHeight = reru::CMangaEngineRaster::kStripHeight;
      const int last = (height - 1) / bandHeight;
      for (int i = 0; i <= last; ++i) {
        const int rows = reru::RenderPaperStrip(document, band, i);
        if (!reru::IsWhiteRows(band, rows))
          printer.Draw(p.x, p.y + i * bandHeight, band.GetLine(0, 0), band.Width(), rows, band.Stride() / 4);
        if (callback != nullptr) reru::ProgressCount(callback, i, last);
      }
    }
  }
  return printer.EndDoc();
}
