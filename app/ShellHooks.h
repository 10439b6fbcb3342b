#pragma once
// What the main window needs of subsystems that arrive after it: each is a small interface
// whose default does nothing (or the least that keeps the shell sound), installed here until
// its owner replaces it at start-up. Tests install recording ones.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ChildHooks.h"

class CTablet;
class CTovrinShortcut;
class TMainForm;
class TMDIChild;
namespace reru {
class CConfigFile;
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
  virtual void SetUseMouseCoordinates(bool /*on*/) {}
  virtual void SetTouchDefault(bool /*on*/) {}
};

// The installed fonts, enumerated once at start-up.
class IFontList {
 public:
  virtual ~IFontList() = default;
  virtual void Enumerate() {}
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

// The main window's three timers.
class IMainTimers {
 public:
  virtual ~IMainTimers() = default;
  virtual void Watch(TMainForm& /*form*/) {}
  virtual void Tablet(TMainForm& /*form*/) {}
  virtual void Ant(TMainForm& /*form*/) {}
};

struct TShellHooks {
  std::unique_ptr<IShortcutTable> shortcuts;
  std::unique_ptr<ITablet> tablet;
  std::unique_ptr<IToolSwitches> toolSwitches;
  std::unique_ptr<IFontList> fonts;
  std::unique_ptr<IToolWindows> toolWindows;
  std::unique_ptr<IFormRefresh> refresh;
  std::unique_ptr<IMainTimers> timers;
  // What the document windows need of later windows and subsystems.
  std::unique_ptr<IChildPanels> childPanels;
  std::unique_ptr<IDebugLog> debugLog;
  std::unique_ptr<IChildFiles> childFiles;
  std::unique_ptr<IChildEdits> childEdits;
  std::unique_ptr<IFloatingTransform> floating;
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
