/*
 * Finds the name of a shortcut command in the current language, by place within a category or by
 * id. Both ways end in NameIn, except for Tool commands looked up by id, which take their names
 * from the toolbar table. SetShortcutNames runs the lookup by id for a whole shortcut table, with
 * the language set at that moment, so a later change of language needs another call.
 */
#include "i18n/shortcuts/CommandNames.h"

#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"
#include "i18n/shortcuts/ShortcutCommands.h"
#include "i18n/shortcuts/TovrinShortcut.h"

namespace {

// The place of "Tool" in kCategories; it must change if that order does.
constexpr int kToolCategory = 7;

// Not for Tool commands: their three names are null, and a std::wstring cannot be built from null.
std::wstring NameIn(const reru::ShortcutCommand& c) {
  switch (reru::GetLanguage()) {
    case 0: return c.japanese;
    case 2: return c.chinese;
    default: return c.english;
  }
}

// An unknown category gives an empty list, so every index then returns "".
std::wstring CategoryName(int category, int index) {
  const auto commands = reru::ShortcutCategoryCommands(category);
  if (index < 0 || static_cast<std::size_t>(index) >= commands.size()) return {};
  return NameIn(commands[static_cast<std::size_t>(index)]);
}

}  // namespace

std::wstring FileCommandText(int index) { return CategoryName(0, index); }
std::wstring EditCommandText(int index) { return CategoryName(1, index); }
std::wstring SelectCommandText(int index) { return CategoryName(2, index); }
std::wstring FilterCommandText(int index) { return CategoryName(3, index); }
std::wstring ViewCommandText(int index) { return CategoryName(4, index); }
std::wstring SnapCommandText(int index) { return CategoryName(5, index); }
std::wstring ColorCommandText(int index) { return CategoryName(6, index); }
std::wstring LayerCommandText(int index) { return CategoryName(8, index); }
std::wstring BrushCommandText(int index) { return CategoryName(9, index); }

namespace reru {

std::wstring ShortcutCommandName(const std::wstring& id) {
  const int category = ShortcutCategoryOf(id);
  if (category < 0) return {};
  const auto commands = ShortcutCategoryCommands(category);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (id != commands[i].id) continue;
    // A Tool command's place in its category is the tool's place on the toolbar.
    return category == kToolCategory ? ToolbarMessageText(static_cast<int>(i))
                                      : NameIn(commands[i]);
  }
  return {};
}

void SetShortcutNames(CTovrinShortcut& table) {
  for (std::size_t i = 0; i < table.commands.size(); ++i) {
    // The id is held as a copy, so it stays the same while SetNames works on the table.
    const std::wstring id = table.commands[i].id;
    table.SetNames(id, ShortcutCommandName(id), ShortcutCategoryText(ShortcutCategoryOf(id)));
  }
}

}  // namespace reru
