#pragma once
// What the document save needs of windows and subsystems that arrive after it: the export
// options dialog, the auto-save state of a window, the comic project window and the layered
// PSD writer. Each default keeps saving sound without its owner: the dialog answers OK with the
// states it was given (the designed track-bar position 80 when it had none), the auto-save step
// resets the window's own auto-save, the project step does nothing, and PSD files are written
// with the options the dialog offers first.

#include <string>

class TMDIChild;

// The controls of the export options dialog as the save sets them, and as the user left them.
struct TExportDialogState {
  int width = 0;
  int height = 0;
  bool alphaEnabled = false;
  bool alphaChecked = false;
  bool jpegEnabled = false;
  // The track bar, 5 .. 95; the value the dialog had last (designed 80) when jpegEnabled is off.
  int jpegQuality = 80;
};

class ISaveServices {
 public:
  virtual ~ISaveServices() = default;
  // Shows the export options dialog modally; false unless confirmed.
  virtual bool ExportOptions(TExportDialogState& state);
  // The window's recovered-from-auto-save flag is cleared and its auto-save object forgets the
  // change it noted (the auto-save files themselves go through IChildFiles::DeleteAutoSave).
  virtual void AutoSaveSaved(TMDIChild& child);
  // The comic project window reloads the thumbnail of every page stored at the path.
  virtual void ProjectPageSaved(const std::wstring& /*path*/) {}
  // Writes the document as a layered PSD (with its own options dialog). False with `cancelled`
  // set when the user declined; false with `cancelled` clear when the file could not be written.
  virtual bool SavePsd(TMDIChild& child, const std::wstring& path, bool& cancelled);
};
