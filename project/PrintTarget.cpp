#include "project/PrintTarget.h"

#include <filesystem>

#include "foundation/TextConvert.h"
#include "platform/AppDataFolder.h"
#include "platform/Printer.h"
#include "forms/Dialogs.h"

EPrintTarget ObtainPrintTarget(const std::wstring& folder, const std::wstring& name, int dpi, int width, int height,
                               std::unique_ptr<plat::FilePrinterScope>& scope) {
  // A printer that exists but cannot be had is a failure the print command reports, not a
  // reason for a file.
  if (plat::HasSystemPrinter()) return EPrintTarget::kPrinter;
  // The file printer is there only where the desktop layer offers one.
  if (plat::MakeFilePrinter(folder + L"print.pdf", dpi, width, height) == nullptr) return EPrintTarget::kNone;
  TSaveDialog dialog(nullptr);
  // A document never saved has no folder: never the process's working folder then.
  dialog.InitialDir = reru::Utf8ToWide(plat::DialogStartFolder({std::filesystem::path(reru::WideToUtf8(folder))}).string());
  dialog.FileName = name.empty() ? std::wstring() : name + L".pdf";
  dialog.DefaultExt = L"pdf";
  dialog.Filter = L"PDF|*.pdf";
  dialog.Options = ofOverwritePrompt;
  if (!dialog.Execute() || dialog.FileName.empty()) return EPrintTarget::kCancelled;
  scope = std::make_unique<plat::FilePrinterScope>(dialog.FileName, dpi, width, height);
  return EPrintTarget::kFile;
}
