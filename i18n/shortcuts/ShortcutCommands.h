#pragma once
// The single list of the commands that can carry a shortcut: id, the main window's action, the
// display names, and the default bindings. The shortcut table, its file, the dialogs and the
// action binding all read it, so they cannot drift apart.

#include <span>
#include <string>

namespace reru {

constexpr int kShortcutCommandCount = 141;
constexpr int kShortcutCategoryCount = 10;

struct ShortcutCommand {
  const wchar_t* id;
  const wchar_t* action;  // name of the main window's action that carries the shortcut
  // Names in the shortcut dialog; null for Tool commands, which show the toolbar's tool names.
  const wchar_t* english;
  const wchar_t* japanese;
  const wchar_t* chinese;
};

struct ShortcutDefault {
  const wchar_t* id;
  bool ctrl;
  bool shift;
  bool alt;
  const wchar_t* key;
};

// All commands in table order: File, Edit, Select, Filter, View, Snap, Color, Tool, Layer, Brush.
std::span<const ShortcutCommand> ShortcutCommands();
// The 74 default bindings in the order they are set.
std::span<const ShortcutDefault> ShortcutDefaults();
// The id prefix of a category (0 "File" … 9 "Brush"); "" outside 0..9.
std::wstring ShortcutCategoryPrefix(int category);
// The category of a command id, -1 for an id not in the table.
int ShortcutCategoryOf(const std::wstring& id);
// The commands of one category, in table order (empty outside 0..9).
std::span<const ShortcutCommand> ShortcutCategoryCommands(int category);
// The action of a command id ("FileNewProject" -> "ActionFileProject"); "" for an unknown id.
std::wstring ShortcutActionName(const std::wstring& id);

}  // namespace reru
