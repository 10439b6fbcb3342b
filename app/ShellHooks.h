#pragma once
// What the main window needs of subsystems that arrive after it: each is a small interface
// whose default does nothing (or the least that keeps the shell sound), installed here until
// its owner replaces it at start-up. Tests install recording ones.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ChildHooks.h"
#include "app/SaveHooks.h"
#include "forms/Types.h"

class CTablet;
class CTovrinShortcut;
class TMainForm;
class TMDIChild;
namespace reru {
class CConfigFile;
class CFontList;
class CMangaAlign;
class CMangaControl;
class CMangaSystem;
}

// The shortcut table and its file "shortcut.xml". The default is the table of the shortcut
// library with its 74 default keys.
class IShortcutTable {
 public:
  IShortcutTable();
  virtual ~IShortcutTable();
  // Replaces the bindings with the file's; a missing or damaged file leaves them.
  virtual bool Load(const std::wstring& path);
  // Writes the bound commands; false when nothing was written.
  virtual bool Save(const std::wstring& path);
  // Gives each action of the table its key (none when unbound); other actions keep theirs.
  virtual void ApplyToActions(TMainForm& form);
  // The table the shortcut dialog edits.
  virtual CTovrinShortcut* Table();

 private:
  std::unique_ptr<CTovrinShortcut> table_;
};

// The pen tablet. The default is the brush engine's CTablet over the desktop's tablet
// events; without a tablet feed (headless) it stays closed.
class ITablet {
 public:
  ITablet();
  virtual ~ITablet();
  virtual bool Open(TMainForm& form, int mappingMode, bool highPrecision);
  virtual bool IsOpen() const;
  // Listens again with new settings when open.
  virtual void Reopen(int mappingMode, bool highPrecision);
  virtual void Close();
  // The device the pen input reads, or null while closed.
  virtual CTablet* Device();

 private:
  std::unique_ptr<CTablet> device_;
};

// Switches of the tool state and of the document manager that start-up and the settings set.
class IToolSwitches {
 public:
  virtual ~IToolSwitches() = default;
  virtual void SetWinTabPressure(bool /*on*/) {}
  // Pen strokes follow the mouse messages instead of the pen's own samples.
  virtual void SetUseMouseCoordinates(bool on);
  // A finger draws and acts as the left button does (otherwise it only pans and zooms).
  virtual void SetTouchDefault(bool on);
};

// The installed fonts, enumerated once at start-up; the native readers map text fonts by it and
// the open path reports the fonts a document uses that it lacks.
class IFontList {
 public:
  IFontList();
  virtual ~IFontList();
  virtual void Enumerate();
  // Null when no list is kept.
  virtual const reru::CFontList* List();

 private:
  std::unique_ptr<reru::CFontList> list_;
};

// What each tool window writes when the program closes, in the order it writes it: its section
// of "config.xml", or a file of its own.
struct TToolWindowStateRow {
  const char* form;
  const char* target;
};
inline constexpr TToolWindowStateRow kToolWindowStateRows[18] = {
    {"TFormUndo", "UndoWindow"},
    {"TFormNavi", "NaviWindow"},
    {"TFormLayer", "LayerWindow"},
    {"TFormProject", "ProjectWindow"},
    {"TFormObject", "ObjectWindow"},
    {"TFormObjectText", "ObjectTextWindow"},
    {"TFormBrush", "BrushWindow"},
    {"TFormBrush", "brush.xml"},
    {"TFormBrush", "brush_size.xml"},
    {"TFormBrushControl", "BrushControlWindow"},
    {"TFormAlign", "AlignWindow"},
    {"TFormControl", "ControlWindow"},
    {"TFormColor", "ColorWindow"},
    {"TFormPalette", "PaletteWindow"},
    {"TFormToolbar", "ToolWindow"},
    {"TFormNew", "NewWindow"},
    {"TFormPSDOption", "PSDOptionWindow"},
    {"TFormProjectWeb", "ProjectWebWindow"},
};

// The tool windows and dialogs as the main window drives them.
class IToolWindows {
 public:
  virtual ~IToolWindows() = default;
  // At close: called once per row of kToolWindowStateRows, in order.
  virtual void WriteState(int /*row*/, reru::CConfigFile& /*config*/,
                          const std::wstring& /*settingsFolder*/) {}
  // At close, after the settings are written.
  virtual void HideAll() {}
  // End of start-up, in this order.
  virtual void ApplySelectedBrush() {}
  // Selects a tool by its tool bar index; by default straight into the tool record.
  virtual void SelectTool(int index);
  virtual void DisablePressureOptions() {}
  virtual void FillPaletteLabels(const std::array<std::wstring, 6>& /*labels*/) {}
  virtual void StartTimers() {}
  // Puts every tool window back in its first place.
  virtual void ResetPositions() {}
  // Fits every tool window onto the screen it is on (forms/ScreenFit.h), after Initialize.
  virtual void FitOnScreen() {}
  // At the end of start-up: brings onto the screen the tool windows whose places, kept from a
  // larger screen or another scale, lie past its edges, with their title bars free.
  virtual void BringOnScreen() {}
  // Stacks the shown tool windows as their places want them, the lower one above (after some were
  // shown again, each coming up on top of the others).
  virtual void Stack() {}

  // --- What the frame's watch, edge-scroll and ant timers ask of them -------------------------
  // The active document changed (null: none is left). The navigator shows its tool bar only
  // with a document and lays itself out.
  virtual void ShowNavigatorToolBar(bool /*shown*/) {}
  // The dither dialog shows the new active document's settings.
  virtual void ShowDitherSettings(TMDIChild& /*child*/) {}
  // Every tool window shows the new active document or none, in this order: undo buttons,
  // colour, palette (with the document's profile), layer panel (layout, list and status line;
  // with a document its list scroll position as the document stored it), object panel, tool
  // bar, tool options (previews and resolution), align, brush and brush options.
  virtual void ShowActiveDocument(TMDIChild* /*child*/) {}
  // The layer panel's status line and list and the object panel, after new histograms.
  virtual void RefreshAfterHistograms() {}
  // The navigator's picture, after the layer has been quiet for a while.
  virtual void RefreshNavigatorPicture() {}
  // The navigator after the view moved.
  virtual void RefreshNavigator() {}
  // The layer panel's status line, after the selection has been quiet for a while.
  virtual void RefreshLayerStatus() {}
  // The drag auto-scroll of the layer and object panels' lists, and of the brush list.
  virtual void PanelDragScroll() {}
  virtual void BrushListDragScroll() {}

  // --- Pen and keys ---------------------------------------------------------------------------
  // The tool bar shows the current tool, in eraser-end mode or normally, and the brush window
  // follows it.
  virtual void ShowPenEndTool(bool /*eraserEnd*/) {}
  // The 3D editor's chance at a key before anything else; true when it took the key.
  virtual bool Object3DHandleKey(int /*virtualKey*/) { return false; }
  // The layer panel has a highlighted layer, which keeps keys from the document.
  virtual bool LayerPanelHighlighted() { return false; }
  // The navigator's cursor, its refresh and the undo buttons after a forwarded key.
  virtual void AfterForwardedKey(bool /*keyUp*/) {}
};

// What UpdateForms refreshes for one row of its table. The document rows come with the active
// document window. The default redraws and re-lays out that window; the tool windows' rows
// wait for their windows.
enum class TRefreshTarget {
  BrushList,          // 0x400
  BrushSize,          // 0x4
  DocumentRedraw,     // 0x100
  DocumentLayout,     // 0x200
  DocumentScroll,     // 0x200000
  DocumentPreview,    // 0x400000
  LayerScroll,        // 0x100000
  ColorRepaint,       // 0x8
  ColorFromTools,     // 0x1000
  LayerRepaint,       // 0x1
  LayerLayout,        // 0x800
  ObjectRepaint,      // 0x2
  ObjectLayout,       // 0x80
  NaviRepaint,        // 0x10
  NaviRebuild,        // 0x20
  SnapRefresh,        // 0x40
  ToolOptionsPreview, // 0x80000
  ToolbarRepaint,     // 0x10000
  ToolbarReselect,    // 0x20000
};

class IFormRefresh {
 public:
  virtual ~IFormRefresh() = default;
  virtual void Refresh(TRefreshTarget target, TMDIChild* activeChild);
};

// What the frame's input hooks and timers need of a document window beyond what the window
// itself offers: its input dispatcher (keys, pointer state, the drag and stroke under way), its
// key time, its cursor, its document controller's touch entry points and its view's ants. The
// default reaches the window's own members; tests install recording ones.
struct TChildInputState {
  bool drawing = false;        // a brush stroke is in progress
  bool dragging = false;       // the mouse part is in a drag
  bool moveDrag = false;       // a selection or layer move drag
  bool moveFlag = false;       // the mouse part's pending move is set
  double moveX = 0, moveY = 0; // its distance, current point less start point
  bool floatingMove = false;   // the mouse part moves the floating selection
  double floatingX = 0, floatingY = 0;  // the floating selection's pending move
  bool floatingActive = false; // a floating selection or free transform is being edited
  bool noKeys = true;          // the dispatcher's key table shows no key held
  bool shiftOrCtrl = false;    // Shift or Ctrl is among the held keys
  int clickPoints = 0;         // points the polygon tools have placed
};

class IChildInput {
 public:
  virtual ~IChildInput() = default;
  virtual TChildInputState State(TMDIChild& child);
  // The last Alt key-down while idle, or the last key-up (the clock's milliseconds).
  virtual std::uint32_t KeyTime(TMDIChild& child);
  // The dispatcher's key-down and key-up; each returns the refresh mask.
  virtual std::uint32_t KeyDown(TMDIChild& child, int virtualKey);
  virtual std::uint32_t KeyUp(TMDIChild& child, int virtualKey);
  // A key let go while another window had the keyboard (the frame, a dialog): the window's key
  // table lets it go too where it holds it, as its own key-up would. Returns the refresh mask.
  virtual std::uint32_t KeyUpElsewhere(TMDIChild& child, int virtualKey);
  // The window shows the cursor its dispatcher asks for.
  virtual void UpdateCursor(TMDIChild& child);
  virtual void UpdateCaption(TMDIChild& child);
  // Drops the drag and stroke state; with clearKeys also the key table and modifier state.
  virtual void ResetInput(TMDIChild& child, bool clearKeys);
  // Clears the key table and derives the modifier state again from the keys now held.
  virtual void AfterCommand(TMDIChild& child);
  // The window's pen entry points, in client pixels.
  virtual void PointerPenSample(TMDIChild& child, double x, double y, double pressure,
                                double altitude, std::int32_t id);
  virtual void TabletPenSample(TMDIChild& child, double x, double y, double pressure,
                               double altitude);
  // Touch straight to the document controller (never through the input thread), pressure 1.0,
  // source 0; each returns the refresh mask.
  virtual std::uint32_t TouchDown(TMDIChild& child, double x, double y, std::int32_t id);
  virtual std::uint32_t TouchMove(TMDIChild& child, double x, double y, std::int32_t id);
  virtual std::uint32_t TouchUp(TMDIChild& child, double x, double y, std::int32_t id);
  // The document runs a long operation (resample, canvas resize and the like).
  virtual bool Processing(TMDIChild& child);
  virtual void SetActivationTime(TMDIChild& child, std::uint32_t ms);
  // Fits the view to the window and redraws it, without refreshing the tool windows.
  virtual void LayoutView(TMDIChild& child);
  // The window's resize handler, as after a change of its size.
  virtual void FormResize(TMDIChild& child);
  // The controller's pending refresh: true (and cleared) when one was waiting, with its mask
  // and whether a paint timing report is asked for.
  virtual bool TakePendingRefresh(TMDIChild& child, std::uint32_t& mask, bool& paintReport);
  // The paint timing lines of the stroke the input thread drew.
  virtual void ReportPaintTiming(TMDIChild& child);
  // Updates and answers whether the cursor is inside the view (inset 2 px).
  virtual bool TrackCursorInView(TMDIChild& child);
  // The cursor position in the window's client pixels.
  virtual TPoint CursorPos(TMDIChild& child);
  // Whether the cursor is over the window's canvas itself, with no other window (a tool window,
  // another program) in front of it there; `at` gets its position in the canvas's pixels.
  virtual bool CursorOnCanvas(TMDIChild& child, TPoint& at);
  // One frame of the selection's marching ants, offset by (dx, dy) canvas pixels.
  // A selection being moved shows its ants even while the display shows the selection only as a
  // colour; over the layer highlight they are drawn into a copy of the highlighted picture.
  virtual void DrawAntsFrame(TMDIChild& child, int frame, int dx, int dy, bool moving,
                             bool layerHighlighted);
};

// What the frame calls of later parts of the shell.
class IFrameServices {
 public:
  virtual ~IFrameServices() = default;
  // Gives every window the interface language's texts (at the first activation).
  virtual void TranslateForms() {}
  // Offers the auto-saved documents of a run that did not close (at the first activation); the
  // default is the frame's own.
  virtual void RecoverAutoSave();
  // Auto-save's step, after each ant frame; the default is the frame's own.
  virtual void CheckAutoSave();
  // The name dialog, proposing `name`; false unless confirmed. Until the dialog arrives the
  // proposal is taken as confirmed.
  virtual bool AskName(std::wstring& /*name*/) { return true; }
  // The open dialog, starting in a folder (the default: the frame's own).
  virtual void OpenWithDialog(const std::wstring& folder);
};

struct TShellHooks {
  std::unique_ptr<IShortcutTable> shortcuts;
  std::unique_ptr<ITablet> tablet;
  std::unique_ptr<IToolSwitches> toolSwitches;
  std::unique_ptr<IFontList> fonts;
  std::unique_ptr<IToolWindows> toolWindows;
  std::unique_ptr<IFormRefresh> refresh;
  std::unique_ptr<IChildInput> childInput;
  std::unique_ptr<IFrameServices> frame;
  // What the document windows need of later windows and subsystems.
  std::unique_ptr<IChildPanels> childPanels;
  std::unique_ptr<IDebugLog> debugLog;
  std::unique_ptr<IChildFiles> childFiles;
  std::unique_ptr<IChildEdits> childEdits;
  std::unique_ptr<IFloatingTransform> floating;
  std::unique_ptr<ISaveServices> save;
  // The global settings object; the document manager's once it exists.
  reru::CMangaSystem* system = nullptr;
  // The tool state and the snap state all documents share; the document manager's once it
  // exists.
  reru::CMangaControl* control = nullptr;
  reru::CMangaAlign* align = nullptr;
};

// The installed hooks, each set to its default on first use.
TShellHooks& ShellHooks();
// Puts every hook back to its default (tests).
void ResetShellHooks();
