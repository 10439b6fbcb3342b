#include "app/SaveHooks.h"

#include "platform/MessageBox.h"
#include "platform/forms/Application.h"

bool ISaveServices::ExportOptions(TExportDialogState& state) {
  // The dialog keeps its track bar between uses; a quality passed in replaces it.
  static int position = 80;
  if (state.jpegEnabled) {
    position = state.jpegQuality;
  } else {
    state.jpegQuality = position;
  }
  return true;
}

bool ISaveServices::SavePsd(TMDIChild& /*child*/, const std::wstring& /*path*/, bool& cancelled) {
  plat::MessageBox(L"PSD files cannot be written by this version. Choose another format.",
                   Application != nullptr ? Application->Title() : L"", plat::MsgIcon::Warning,
                   plat::MsgButtons::Ok);
  // The user has been told; no second failure message.
  cancelled = true;
  return false;
}
