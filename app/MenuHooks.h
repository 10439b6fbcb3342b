#pragma once
// What the main menu's actions and its refresh ask of windows that arrive after them: the tool
// windows the Window menu and the Tab key show and hide, the colour, palette, layer and object
// panels, the filter dialogs, the developer windows, and four modal dialogs. Each is a small
// interface whose default does what the program can do without the window: the windows that
// exist are reached, the others are absent (nothing to show, nothing checked), and a dialog
// that does not exist yet is stood in for by a plain prompt of the same values. Their owners
// install theirs at start-up; tests install recording ones.

#include <array>
#include <cstdint>
#include <memory>

class TForm;
namespace reru {
class CMangaEngine;
class CMangaEngineCMS;
}  // namespace reru

// The tool windows in the order of the Tab-key settings ("TabNavi" … "TabUndo").
enum class TToolWindowId : int {
  Navi, Layer, Object, Brush, BrushControl, Color, Palette, Toolbar, Control, Align, Project, Undo,
};
inline constexpr int kToolWindowCount = 12;

// The layer panel's commands that the Layer actions reach only through the panel.
enum class TLayerPanelCommand : int { Rasterize, MakeMask, MakeStencil, Properties, ForeToLayer, LayerToFore };

class IMenuWindows {
 public:
  virtual ~IMenuWindows() = default;

  // --- Tool windows -----------------------------------------------------------------------------
  // The window, null while it is not built. The default knows the windows that exist: the layer
  // panel, the brush, brush control, colour and palette windows, the tool bar, the tool options,
  // the snap bar and the undo panel.
  virtual TForm* ToolWindow(TToolWindowId id);
  // The window's remembered visibility (what its settings section keeps as "Visible"), null
  // without the window.
  virtual bool* RememberedVisible(TToolWindowId id);
  // The project window's project holds at least one page.
  virtual bool ProjectHasPages();
  // The colour window's picker (0 hue bar, 1 hue wheel), -1 without the window.
  virtual int ColorPickerType();
  virtual bool PaletteLocked();
  virtual void RedrawPalette();
  // The navigator lays itself out again (after the background changed).
  virtual void NavigatorResize();

  // --- Developer windows ------------------------------------------------------------------------
  // By default the debug log, benchmark and test windows of the developer tools, where they
  // have been created; the benchmark and test windows show modally.
  virtual bool HasDebugLog();
  virtual void SetDebugLogVisible(bool visible);
  virtual bool HasDevBench();
  virtual void ShowDevBench();
  virtual bool HasDevTest();
  virtual void ShowDevTest();

  // --- Panels -----------------------------------------------------------------------------------
  // The modal dialog of a filter of the Filter menu (ids 1 to 24 but the four run here), with its
  // preview and its apply on the active document; by default the dialogs that exist.
  virtual void FilterDialog(int id);
  // The object panel: copies (or cuts) the selected objects of the current vector layer, pastes
  // the objects the clipboard's record names into it, brings the cut marks of every document in
  // line with the clipboard and refreshes its list, and tells whether the clipboard holds its
  // record of objects. By default the object panel's (app/ObjectPanelHooks.cpp); nothing
  // without it.
  virtual void CopyObjects();
  virtual void CutObjects();
  virtual void PasteObjects();
  virtual void RefreshCutMarks();
  virtual bool HasObjectRecord();
  // The brush window's selected pattern, -1 for none.
  virtual int SelectedPattern();
  // The layer panel's command on the active document.
  virtual void LayerPanelCommand(TLayerPanelCommand command);
};

// The selection display dialog: the mask overlay's and the quick mask's colour (0xAARRGGBB) and
// opacity as its bars leave them (the command truncates and clamps).
struct TSelectModeRequest {
  std::uint32_t maskColor = 0;
  double maskAlpha = 0;
  std::uint32_t quickColor = 0;
  double quickAlpha = 0;
};

class IMenuDialogs {
 public:
  virtual ~IMenuDialogs() = default;
  // Each shows its dialog modally and answers whether it was closed with OK.
  virtual bool SelectMode(TSelectModeRequest& request);
  // The twelve Tab-key settings in TToolWindowId order: true hides the window. The default
  // shows the Tab-key dialog (Cancel while it does not exist).
  virtual bool TabSettings(std::array<bool, kToolWindowCount>& hides);
  // Edits the document's background colour live; on Cancel the colour is as it was.
  virtual bool BackgroundColor(reru::CMangaEngine& document);
  // Edits the colour-management settings live.
  virtual bool ColorManagement(reru::CMangaEngineCMS& settings);
};

IMenuWindows& MenuWindows();
IMenuDialogs& MenuDialogs();
// Each returns the one it replaces; null puts the default back.
std::unique_ptr<IMenuWindows> InstallMenuWindows(std::unique_ptr<IMenuWindows> windows);
std::unique_ptr<IMenuDialogs> InstallMenuDialogs(std::unique_ptr<IMenuDialogs> dialogs);
