#pragma once
// What the document save needs of windows and subsystems that arrive after it: the export
// options dialog, the auto-save state of a window, the comic project window and the layered
// PSD writer. Each default keeps saving sound without its owner: the dialog answers OK with the
// states it was given (the designed track-bar position 80 when it had none), the auto-save step
// resets the window's own auto-save, the project step does nothing, and the PSD options dialog
// answers OK with the state the save gives it (the document's own layers).

#include <string>

class TMDIChild;
namespace reru {
class CImage32;
class CMangaEngine;
}  // namespace reru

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

// The controls of the PSD options dialog as the save sets them, and as the user left them.
struct TPsdOptionsState {
  bool compress = true;
  // 1- and 8-bit layers in black or white.
  bool colorEnabled = false;
  bool color = false;
  // Halftone screens ignored.
  bool halftoneEnabled = false;
  bool halftone = false;
  // One merged layer instead of the document's layers, of the depth of bppIndex (0 32-bit
  // colour, 1 8-bit grey), text layers left out when ignoreText is set.
  bool combineEnabled = false;
  bool combine = false;
  bool ignoreText = false;
  int bppIndex = 0;
  // What a layered file does not keep of the document as it is (mask layers a layer mask cannot
  // hold), a heading and a line per layer; empty when it keeps everything. The dialog shows it
  // while the layers are not merged.
  std::wstring unkept;
};

// The 112 x 112 thumbnail of the whole document that PSD files carry; false when the canvas
// gives no picture.
bool RenderSaveThumbnail(reru::CMangaEngine& document, reru::CImage32& thumbnail);

class ISaveServices {
 public:
  virtual ~ISaveServices() = default;
  // Shows the export options dialog modally; false unless confirmed.
  virtual bool ExportOptions(TExportDialogState& state);
  // The window's recovered-from-auto-save flag is cleared and its auto-save object forgets the
  // change it noted (the auto-save files themselves go through IChildFiles::DeleteAutoSave).
  virtual void AutoSaveSaved(TMDIChild& child);
  // The comic project window reloads the thumbnail of every page stored at the path.
  virtual void ProjectPageSaved(const std::wstring& path);
  // Shows the PSD options dialog modally; false unless confirmed. Until the dialog exists it
  // answers OK with the state it was given, which writes the document's own layers.
  virtual bool PsdOptions(TPsdOptionsState& /*state*/) { return true; }
  // Writes the document as a PSD after its options dialog: its layers, or one merged layer.
  // False with `cancelled` set when the user declined; false with `cancelled` clear when the
  // file could not be written.
  virtual bool SavePsd(TMDIChild& child, const std::wstring& path, bool& cancelled);
};
