#pragma once
// The main window's commands as one table: the ten action lists, their 223 actions with the
// captions of the form layout, the handler each runs and the main-menu item that shows it. The
// main window builds its action lists from it, the shortcut table and the translations look
// their names up in it.

#include <cstdint>
#include <span>

enum class TMainActionList : std::uint8_t { File, Edit, Select, Filter, View, Snap, Color, Tool, Window, Etc };
inline constexpr int kMainActionListCount = 10;
// "ActionListFile" … "ActionListEtc", in list order.
extern const wchar_t* const kMainActionListNames[kMainActionListCount];

struct TMainActionRow {
  const wchar_t* name;     // "ActionFileSave"
  TMainActionList list;
  const wchar_t* caption;  // the layout's caption
  const wchar_t* english;  // the English interface's caption of its menu item, or null
  const char* handler;     // "ActionFileSaveExecute"; null for a sub-menu caption
  const wchar_t* item;     // the main-menu item bound to it, or null
  std::uint16_t shortCut;  // the key the layout binds (Tab), 0 for none
};

// Rows in list order, each list in its own order.
std::span<const TMainActionRow> MainActionTable();
