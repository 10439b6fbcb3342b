// The project window's exports: every page as a PSD file, or printed. The routines of the export
// core do the work page by page; these commands ask for the folder and the options, guard the
// files already there, run the export under the progress window and tell what failed.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MsgBox.h"
#include "foundation/Progress.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "platform/FolderPicker.h"
#include "platform/Printer.h"
#include "platform/PrinterCaps.h"
#include "project/ProjectWin.h"
#include "project/ProjectWebWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExport.h"

namespace {

constexpr int kMsgOverwritePsd = 0;
constexpr int kMsgOverwriteWeb = 1;
constexpr int kMsgNoPrinter = 2;
constexpr int kMainMsgSaveFailed = 46;
constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;
constexpr int kButtonsOkCancel = 1;
constexpr int kAnswerOk = 1;
constexpr int kGrey8Item = 1;

// The long operation without Cancel, ended on every way out.
class CExportProgress {
 public:
  CExportProgress() {
    reru::BeginProgress(false);
  }
  ~CExportProgress() { reru::EndProgress(); }
  CExportProgress(const CExportProgress&) = delete;
  CExportProgress& operator=(const CExportProgress&) = delete;
};

}  // namespace

std::wstring TFormProject::AskExportFolder() {
  std::filesystem::path chosen;
  if (!plat::PickFolder({L"フォルダを選択してください", {}}, chosen)) return {};
  std::wstring folder = reru::Utf8ToWide(chosen.string());
  if (folder.empty()) return {};
  if (folder.back() != L'/') folder += L'/';
  return folder;
}

bool TFormProject::MayOverwrite(const std::wstring& folder, const std::vector<std::wstring>& extensions,
                                int message) {
  // Every page's padded export name is looked for, whatever range is chosen afterwards.
  if (!reru::ExportFilesExist(*model_, folder, ExportDigits() == 4, extensions)) return true;
  return reru::MsgBox(this, ProjectMessageText(message), kIconWarning, kButtonsOkCancel) == kAnswerOk;
}

void TFormProject::TellFailedPages(const std::vector<int>& failed, const std::wstring& extension) {
  if (failed.empty()) return;
  std::wstring text = MainMessageText(kMainMsgSaveFailed) + L"\n";
  for (int number : failed) text += L"\n" + reru::ExportFileName(number, ExportDigits() == 4, extension);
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
  dialog->SetRangeEnabled(true);
  dialog->LabelDepth->SetEnabled(true);
  dialog->ComboBoxBpp->SetEnabled(true);
  dialog->ComboBoxBpp->SetItemIndex(kGrey8Item);
  dialog->CheckBoxCombine->SetChecked(true);
  dialog->CheckBoxCombine->SetEnabled(false);
  dialog->CheckBoxColor->SetEnabled(true);
  dialog->CheckBoxColor->SetChecked(true);
  dialog->CheckBoxHalftone->SetEnabled(true);
  for (TUpDown* upDown : {dialog->UpDownBegin, dialog->UpDownTo}) {
    upDown->Min = first;
    upDown->Max = last;
  }
  dialog->UpDownBegin->SetPosition(first);
  dialog->UpDownTo->SetPosition(last);
  if (RunProjectModal(*dialog) != mrOk) return;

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
  reru::TProjectExportResult result;
  {
    CExportProgress progress;
    options.progress = reru::GetProgressCallback();
    result = reru::ExportProjectPsd(*model_, options, psd);
  }
  TellFailedPages(result.failed, L".psd");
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
  reru::TProjectExportResult result;
  {
    CExportProgress progress;
    options.progress = reru::GetProgressCallback();
    result = reru::ExportProjectWeb(*model_, options, web);
  }
  TellFailedPages(result.failed, web.jpeg ? L".jpg" : L".png");
}

// --- Printing -----------------------------------------------------------------------------------

void TFormProject::ManageExportPrintItemClick(TObject*) {
  std::unique_ptr<plat::Printer> printer = plat::CurrentPrinter();
  plat::PrinterCaps caps;
  if (printer) caps = printer->Caps();
  // A printer that reports no page or resolution cannot be printed on: it counts as none.
  if (!printer || caps.paperWidth <= 0 || caps.paperHeight <= 0 || caps.dpiX <= 0 || caps.dpiY <= 0) {
    reru::MsgBox(this, ProjectMessageText(kMsgNoPrinter), kIconWarning, kButtonsOk);
    return;
  }
  TFormRasterizeOption* dialog = FormRasterizeOption;
  if (dialog == nullptr) return;
  dialog->ComboBoxBpp->SetItemIndex(kGrey8Item);
  dialog->ComboBoxBpp->SetEnabled(false);
  dialog->CheckBoxHalftone->SetEnabled(true);
  if (RunProjectModal(*dialog) != mrOk) return;

  reru::TProjectPrintOptions print;
  print.monoColor = dialog->CheckBoxColor->Checked();
  print.ignoreHalftone = dialog->CheckBoxHalftone->Checked();

  reru::TProjectExportOptions options;
  options.includeEmpty = ExportEmptyPages();
  options.fourDigits = ExportDigits() == 4;
  options.fonts = &Fonts();
  // One copy of every page, each page its own job, at the printable area's corner.
  printer->SetCopies(1);
  IProjectWindowHost& host = ProjectWindowHost();
  const reru::TProjectPrintSink sink = [&](reru::CMangaEngine& page) {
    return host.PrintDocument(*printer, page, caps, 0);
  };
  reru::TProjectExportResult result;
  {
    CExportProgress progress;
    options.progress = reru::GetProgressCallback();
    result = reru::PrintProject(*model_, options, print, sink);
  }
  // Pages the printer did not take are named, so that a failed job does not pass for printed.
  if (!result.failed.empty()) {
    std::wstring text = ProjectMessageText(kMsgNoPrinter) + L"\n";
    for (int number : result.failed) text += L"\n" + std::to_wstring(number);
    reru::MsgBox(this, text, kIconWarning, kButtonsOk);
  }
}
