// The project window's exports: every page as a PSD file, or printed. The routines of the export
// core do the work page by page; these commands ask for the folder and the options, guard the
// files already there, run the export under the progress window and tell what failed.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/OneJobPrinter.h"
#include "foundation/PathParts.h"
#include "foundation/SafePrintFile.h"
#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"
#include "i18n/messages/SaveFailure.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "platform/AppDataFolder.h"
#include "platform/FolderPicker.h"
#include "platform/Printer.h"
#include "platform/PrinterCaps.h"
#include "project/PrintOutWin.h"
#include "project/PrintTarget.h"
#include "project/ProjectWin.h"
#include "project/ProjectWebWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/PagePrint.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportSteps.h"

namespace {

constexpr int kMsgOverwritePsd = 0;
constexpr int kMsgOverwriteWeb = 1;
constexpr int kMsgNoPrinter = 2;
constexpr int kMsgPageTooLarge = 5;
constexpr int kMsgExportCancelled = 6;
constexpr int kMsgPrintCancelled = 7;
constexpr int kMsgPrintStopsAfterPage = 8;
constexpr int kMsgExportStopsAfterPages = 9;
constexpr int kMsgMoreEntries = 10;
constexpr int kIconInformation = 1;
constexpr int kMainMsgSaveFailed = 46;
constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;
constexpr int kButtonsOkCancel = 1;
constexpr int kAnswerOk = 1;
constexpr int kGrey8Item = 1;

// The long operation, which the user may cancel (at the next page: the pages being written are
// finished, no other is begun, and the window says so from the click on), ended on every way out.
// With `atOnce` its window shows at once (unless Shift or Ctrl keeps it quiet), as the window of
// an operation without Cancel does: an export or a print of a project's pages runs for a while,
// and the second the window otherwise waits for, in case the operation is over by then, would
// pass with nothing on the screen but the wait cursor, while the first files are written.
class CExportProgress {
 public:
  explicit CExportProgress(bool atOnce) {
    reru::BeginProgress(true);
    reru::CProgressWindowBase* window = reru::GetProgressWindow();
    if (atOnce && window != nullptr && !reru::IsProgressQuiet() && !window->IsWindowVisible()) window->ShowAtStart();
  }
  ~CExportProgress() { reru::EndProgress(); }
  CExportProgress(const CExportProgress&) = delete;
  CExportProgress& operator=(const CExportProgress&) = delete;

  // The user clicked Cancel since the operation began.
  bool Cancelled() const {
    const reru::CProgressWindowBase* window = reru::GetProgressWindow();
    return window != nullptr && window->IsCancelled();
  }
};

// The files or pages a message names, a line each: a long project's would make a message taller
// than the screen, so past a few of them a last line says how many more there are.
constexpr std::size_t kListedEntries = 10;

std::wstring ListedLines(const std::vector<std::wstring>& entries) {
  // A line saying "one more" takes the place of the entry it counts: that one is listed instead.
  const std::size_t listed = entries.size() <= kListedEntries + 1 ? entries.size() : kListedEntries;
  std::wstring text;
  for (std::size_t i = 0; i < listed; ++i) text += L"\n" + entries[i];
  if (listed < entries.size()) {
    reru::SetMessageArg(0, std::to_wstring(entries.size() - listed));
    text += L"\n" + ProjectMessageText(kMsgMoreEntries);
  }
  return text;
}

}  // namespace

std::wstring TFormProject::AskExportFolder() {
  const std::filesystem::path project = std::filesystem::path(reru::WideToUtf8(model_->GetPath())).parent_path();
  const std::filesystem::path start =
      plat::DialogStartFolder({std::filesystem::path(reru::WideToUtf8(lastExportFolder_)), project});
  std::filesystem::path chosen;
  if (!plat::PickFolder({L"フォルダを選択してください", start}, chosen)) return {};
  std::wstring folder = reru::Utf8ToWide(chosen.string());
  if (folder.empty()) return {};
  lastExportFolder_ = folder;
  if (folder.back() != L'/') folder += L'/';
  return folder;
}

bool TFormProject::MayOverwrite(const std::wstring& folder, const std::vector<std::wstring>& extensions,
                                int message) {
  // Every page's padded export name is looked for, whatever range is chosen afterwards.
  if (!reru::ExportFilesExist(*model_, folder, ExportDigits() == 4, extensions)) return true;
  return reru::MsgBox(this, ProjectMessageText(message), kIconWarning, kButtonsOkCancel) == kAnswerOk;
}

bool TFormProject::TellRefusal(const reru::TProjectExportResult& result) {
  if (!result.refused) return false;
  reru::SetMessageArg(0, std::to_wstring(result.tooLarge));
  reru::SetMessageArg(1, std::to_wstring(result.largestSide));
  reru::SetMessageArg(2, std::to_wstring(result.largestSide));
  reru::MsgBox(this, ProjectMessageText(kMsgPageTooLarge), kIconWarning, kButtonsOk);
  return true;
}

void TFormProject::TellCancelled(const reru::TProjectExportResult& result, int message) {
  if (!result.cancelled) return;
  reru::SetMessageArg(0, std::to_wstring(result.written));
  reru::SetMessageArg(1, std::to_wstring(result.pages));
  reru::MsgBox(this, ProjectMessageText(message), kIconInformation, kButtonsOk);
}

void TFormProject::TellFailedPages(const reru::TProjectExportResult& result, const std::wstring& folder,
                                   const std::wstring& extension) {
  if (result.failed.empty()) return;
  // The folder as the user chose it, without the "/" the export adds.
  std::wstring shown = folder;
  while (shown.size() > 1 && shown.back() == L'/') shown.pop_back();
  std::wstring text = savefailure::Text(MainMessageText(kMainMsgSaveFailed), shown, result.writeError,
                                        savefailure::TAdvice::kOnlyWithoutReason) +
                      L"\n";
  std::vector<std::wstring> names;
  for (int number : result.failed) names.push_back(reru::ExportFileName(number, ExportDigits() == 4, extension));
  text += ListedLines(names);
  reru::MsgBox(this, text, kIconWarning, kButtonsOk);
}

// --- PSD files ----------------------------------------------------------------------------------

void TFormProject::ManageExportPSDItemClick(TObject*) {
  TFormPSDOption* dialog = FormPSDOption;
  if (dialog == nullptr || model_->GetPageCount() <= 0) return;
  const std::wstring folder = AskExportFolder();
  if (folder.empty()) return;
  if (!MayOverwrite(folder, {L".psd"}, kMsgOverwritePsd)) return;

  const int first = model_->GetBegin();
  const int last = first + model_->GetPageCount() - 1;
  dialog->BeginUse(TPSDOptionUse::kProjectExport);
  dialog->SetRangeEnabled(true);
  dialog->LabelDepth->SetEnabled(true);
  dialog->ComboBoxBpp->SetEnabled(true);
  dialog->ComboBoxBpp->SetItemIndex(kGrey8Item);
  dialog->CheckBoxCombine->SetChecked(true);
  dialog->CheckBoxCombine->SetEnabled(false);
  dialog->CheckBoxColor->SetEnabled(true);
  dialog->CheckBoxColor->SetChecked(true);
  dialog->CheckBoxHalftone->SetEnabled(true);
  // Pages are merged, so text objects can be left out whatever a document's save left greyed.
  dialog->CheckBoxIgnoreText->SetEnabled(true);
  for (TUpDown* upDown : {dialog->UpDownBegin, dialog->UpDownTo}) {
    upDown->Min = first;
    upDown->Max = last;
  }
  dialog->UpDownBegin->SetPosition(first);
  dialog->UpDownTo->SetPosition(last);
  if (RunProjectModal(*dialog) != mrOk) return;
  dialog->KeepChoices();

  reru::TProjectPsdOptions psd;
  psd.grey8 = dialog->ComboBoxBpp->ItemIndex() == kGrey8Item;
  psd.compress = dialog->CheckBoxCompress->Checked();
  psd.monoColor = dialog->CheckBoxColor->Checked();
  psd.ignoreHalftone = dialog->CheckBoxHalftone->Checked();
  psd.ignoreText = dialog->CheckBoxIgnoreText->Checked();

  reru::TProjectExportOptions options;
  options.folder = folder;
  options.firstNumber = dialog->RangeBegin();
  options.lastNumber = dialog->RangeEnd();
  options.includeEmpty = ExportEmptyPages();
  options.fourDigits = ExportDigits() == 4;
  options.fonts = &Fonts();
  IProjectWindowHost& host = ProjectWindowHost();
  options.loadReport = [&host](const reru::CTVROpenInfo& info) { host.ReportLoadTime(info); };
  reru::TProjectExportResult result;
  {
    CExportProgress progress(true);
    reru::SetProgressCancelNotice(ProjectMessageText(kMsgExportStopsAfterPages));
    options.progress = reru::GetProgressCallback();
    result = reru::ExportProjectPsd(*model_, options, psd);
  }
  if (TellRefusal(result)) return;
  TellCancelled(result, kMsgExportCancelled);
  TellFailedPages(result, folder, L".psd");
}

// --- Web pictures -------------------------------------------------------------------------------

void TFormProject::ManageExportWebItemClick(TObject*) {
  TFormProjectWeb* dialog = FormProjectWeb;
  if (dialog == nullptr || model_->GetPageCount() <= 0) return;
  const std::wstring folder = AskExportFolder();
  if (folder.empty()) return;
  if (!MayOverwrite(folder, {L".png", L".jpg"}, kMsgOverwriteWeb)) return;

  const int first = model_->GetBegin();
  const int last = first + model_->GetPageCount() - 1;
  dialog->CheckBoxNombre->SetEnabled(model_->GetNombre());
  dialog->ComboBoxBpp->SetItemIndex(kGrey8Item);
  dialog->ComboBoxFormat->SetItemIndex(0);
  dialog->UpdateDepthEnabled();
  for (TUpDown* upDown : {dialog->UpDownBegin, dialog->UpDownTo}) {
    upDown->Min = first;
    upDown->Max = last;
  }
  dialog->UpDownBegin->SetPosition(first);
  dialog->UpDownTo->SetPosition(last);
  if (RunProjectModal(*dialog) != mrOk) return;
  // The dialog's OK refuses a box that is not a number; whatever closed it, no export starts
  // with one.
  int width = 0;
  int height = 0;
  if (!dialog->ReadBox(width, height)) return;

  reru::TProjectWebOptions web;
  web.boxWidth = width;
  web.boxHeight = height;
  web.grey8 = dialog->ComboBoxBpp->ItemIndex() == kGrey8Item;
  web.jpeg = dialog->ComboBoxFormat->ItemIndex() != 0;
  web.nombre = dialog->CheckBoxNombre->Checked();
  web.monoColor = dialog->CheckBoxIgnoreLayercolor->Checked();
  web.ignoreHalftone = dialog->CheckBoxIgnoreHalftone->Checked();
  web.cut = dialog->CheckBoxCut->Checked();

  reru::TProjectExportOptions options;
  options.folder = folder;
  options.firstNumber = dialog->RangeBegin();
  options.lastNumber = dialog->RangeEnd();
  options.includeEmpty = ExportEmptyPages();
  options.fourDigits = ExportDigits() == 4;
  options.fonts = &Fonts();
  IProjectWindowHost& host = ProjectWindowHost();
  options.loadReport = [&host](const reru::CTVROpenInfo& info) { host.ReportLoadTime(info); };
  reru::TProjectExportResult result;
  {
    CExportProgress progress(true);
    // The pages being written (several at once) are finished after a Cancel.
    reru::SetProgressCancelNotice(ProjectMessageText(kMsgExportStopsAfterPages));
    options.progress = reru::GetProgressCallback();
    result = reru::ExportProjectWeb(*model_, options, web);
  }
  TellCancelled(result, kMsgExportCancelled);
  TellFailedPages(result, folder, web.jpeg ? L".jpg" : L".png");
}

// --- Printing -----------------------------------------------------------------------------------

void TFormProject::ManageExportPrintItemClick(TObject*) {
  if (model_->GetPageCount() <= 0) return;
  // Without a printer of the desktop's own the pages go into a PDF file the user names, each
  // sheet the size of its page; the print options show the first page with a document.
  std::unique_ptr<plat::FilePrinterScope> file;
  {
    int width = 0, height = 0, dpi = 0;
    reru::ProjectPrintSheet(*model_, ExportEmptyPages(), width, height, dpi);
    const std::wstring path = model_->GetPath();
    const std::wstring name = reru::ReplaceExtension(reru::GetFileNamePart(path), L"");
    switch (ObtainPrintTarget(reru::GetFolderPart(path), name, dpi, width, height, file)) {
      case EPrintTarget::kCancelled:
        return;
      case EPrintTarget::kNone:
        reru::MsgBox(this, ProjectMessageText(kMsgNoPrinter), kIconWarning, kButtonsOk);
        return;
      default:
        break;
    }
  }
  // A print into a file replaces that file only once whole.
  std::unique_ptr<plat::Printer> printer = reru::SafePrintFile(plat::CurrentPrinter());
  plat::PrinterCaps caps;
  if (printer) caps = printer->Caps();
  // A printer that reports no page or resolution cannot be printed on: it counts as none.
  if (!printer || caps.paperWidth <= 0 || caps.paperHeight <= 0 || caps.dpiX <= 0 || caps.dpiY <= 0) {
    reru::MsgBox(this, ProjectMessageText(kMsgNoPrinter), kIconWarning, kButtonsOk);
    return;
  }
  TFormRasterizeOption* dialog = FormRasterizeOption;
  TFormPrintOut* printOut = FormPrintOut;
  if (dialog == nullptr || printOut == nullptr) return;
  dialog->BeginUse(TRasterizeUse::kProjectPrint);
  dialog->ComboBoxBpp->SetItemIndex(kGrey8Item);
  dialog->ComboBoxBpp->SetEnabled(false);
  dialog->LabelDepth->SetEnabled(false);
  // A document's rasterising may have left these greyed for a document without coloured ink or
  // halftones; the project's pages can have both.
  dialog->CheckBoxColor->SetEnabled(true);
  dialog->CheckBoxHalftone->SetEnabled(true);
  if (RunProjectModal(*dialog) != mrOk) return;
  dialog->KeepChoices();

  reru::TProjectPrintOptions print;
  print.monoColor = dialog->CheckBoxColor->Checked();
  print.ignoreHalftone = dialog->CheckBoxHalftone->Checked();

  IProjectWindowHost& host = ProjectWindowHost();
  reru::TProjectExportOptions options;
  options.includeEmpty = ExportEmptyPages();
  options.fourDigits = ExportDigits() == 4;
  options.fonts = &Fonts();
  options.loadReport = [&host](const reru::CTVROpenInfo& info) { host.ReportLoadTime(info); };

  // The print options show the first page with a document on the printer's paper.
  bool prepared = false;
  {
    // Only the first page is read: its window shows if the read takes a while.
    CExportProgress progress(false);
    options.progress = reru::GetProgressCallback();
    std::unique_ptr<reru::CMangaEngine> first = reru::NewExportDocument();
    if (!first) return;
    if (!reru::LoadPage(*model_, reru::FirstPageWithFile(*model_), *first, options)) {
      // A page that cannot be read still leaves the paper to show: a blank page of the project's.
      first = reru::NewExportDocument();
      if (!first || !first->NewDocument(model_->GetWidthPixel(), model_->GetHeightPixel(), reru::CMangaLayer::k1bpp))
        return;
      first->SetDpi(model_->GetDpi());
    }
    // Cancelled while the first page was read: the print stops before it asked anything.
    if (progress.Cancelled()) return;
    prepared = printOut->Prepare(*first);
  }
  if (!prepared) return;
  // One copy of every page.
  printOut->UpDownNum->SetPosition(1);
  printOut->UpDownNum->SetEnabled(false);
  printOut->EditNum->SetEnabled(false);
  if (RunProjectModal(*printOut) != mrOk) return;

  const plat::PrinterCaps settings = printOut->PrinterSettings();
  const int position = printOut->PositionIndex();
  printer->SetCopies(1);
  // Every page is flattened to grey: the job may go out in greyscale.
  printer->SetGreyscale(true);
  // The pages go out as one job of one page each.
  reru::COneJobPrinter job(*printer, model_->GetPath());
  // Pages are printed one after another on the export's own thread, while the next is read.
  const reru::TProjectPrintSink sink = [&](const reru::TPrintedPage& page) {
    return reru::PrintProjectPage(job, page, settings, position);
  };
  reru::TProjectExportResult result;
  bool sent = false;
  {
    CExportProgress progress(true);
    // The page being printed is finished after a Cancel, which takes a while for a large one.
    reru::SetProgressCancelNotice(ProjectMessageText(kMsgPrintStopsAfterPage));
    options.progress = reru::GetProgressCallback();
    result = reru::PrintProject(*model_, options, print, sink);
    // Sending the job (writing the file out, for a PDF) is part of the operation: clicks made
    // meanwhile are the operation's to drop, not the page's to draw. A print into a file that
    // the user cancelled leaves the file as it was: none of its pages went out.
    if (result.cancelled && job.Abandon()) {
      result.written = 0;
      sent = true;
    } else {
      sent = job.Finish();
    }
  }
  // A job that could not be sent took none of its pages.
  if (!sent) {
    for (int number = model_->GetBegin(); number < model_->GetBegin() + model_->GetPageCount(); ++number)
      if (reru::IsOutputPage(*model_, number - model_->GetBegin(), options.includeEmpty) &&
          std::find(result.failed.begin(), result.failed.end(), number) == result.failed.end())
        result.failed.push_back(number);
    std::sort(result.failed.begin(), result.failed.end());
  }
  // A job that could not be sent printed nothing, however it ended.
  if (sent) TellCancelled(result, kMsgPrintCancelled);
  // Pages the printer did not take are named, so that a failed job does not pass for printed.
  if (!result.failed.empty()) {
    std::vector<std::wstring> numbers;
    for (int number : result.failed) numbers.push_back(std::to_wstring(number));
    reru::MsgBox(this, ProjectMessageText(kMsgNoPrinter) + L"\n" + ListedLines(numbers), kIconWarning, kButtonsOk);
  }
}
