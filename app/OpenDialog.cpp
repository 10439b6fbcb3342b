// The frame's open dialog: every readable kind in its filter, a preview of the file under the
// cursor, and each chosen file opened in turn.

#include <filesystem>

#include "app/PictureFormats.h"
#include "app/ShellHooks.h"
#include "app/main.h"
#include "fileformats/pictures/FileTypes.h"
#include "foundation/TextConvert.h"
#include "forms/Dialogs.h"

bool TMainForm::OpenWithDialog(const std::wstring& folder) {
  auto* dialog = new TOpenDialog(this);
  dialog->Filter = reru::BuildOpenFilter();
  dialog->Options = ofFileMustExist | ofAllowMultiSelect;
  // 1-based; 0 (never chosen) leaves the dialog on its first entry.
  dialog->FilterIndex = FConfig.LastOpenIndex;
  if (!folder.empty()) dialog->InitialDir = folder;
  dialog->Preview = LoadPicturePreview;
  bool result = false;
  if (dialog->Execute()) {
    for (const UnicodeString& file : dialog->Files) result = OpenFile(file, true);
    if (result) FConfig.LastOpenIndex = dialog->FilterIndex;
  }
  TObject::Free(dialog);
  return result;
}

void TMainForm::ActionFileOpenExecute(TObject*) {
  if (!FReady) return;
  const std::filesystem::path last(reru::WideToUtf8(FConfig.LastOpenFile));
  OpenWithDialog(FConfig.LastOpenFile.empty() ? std::wstring() : reru::Utf8ToWide(last.parent_path().string()));
}

void IFrameServices::OpenWithDialog(const std::wstring& folder) {
  if (MainForm != nullptr) MainForm->OpenWithDialog(folder);
}
