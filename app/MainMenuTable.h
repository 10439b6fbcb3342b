#pragma once
// The main menu's tree as one table: ten top-level menus with their sub-menus, separators and
// the indexed item groups (recent files and folders, window list, snap presets).

#include <cstdint>
#include <span>

struct TMainMenuRow {
  const wchar_t* name;     // "FileSaveItem"; separators "N1", "N2", … and "MDIChildSepalate"
  const wchar_t* parent;   // null for a top-level menu
  const wchar_t* caption;  // the item's own caption ("-" for a separator), or null for its action's
  const wchar_t* action;   // the action it shows and runs, or null
  const char* onClick;     // the handler of an item without an action, or null
  std::uint16_t shortCut;  // the item's own key (F1 to F3), 0 for none
};

// Parents come before their children; siblings in menu order.
std::span<const TMainMenuRow> MainMenuTable();
