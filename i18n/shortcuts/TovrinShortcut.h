#pragma once
// The main window's shortcut table: the 141 commands that can carry a keyboard shortcut, in a
// fixed order, with their bindings. Built with the defaults, read from and written to
// "shortcut.xml", edited by the shortcut dialogs and turned into the actions' shortcuts.

#include <string>
#include <vector>

#include "i18n/shortcuts/ShortcutPattern.h"

// Appends a part to a shortcut text, with "+" between parts.
void JoinShortcutPart(std::wstring& text, const std::wstring& part);

class CTovrinShortcut {
 public:
  // The 141 commands with their default bindings.
  CTovrinShortcut();

  // Every command of the table, unbound, named by its id.
  void InitShortcutCommands();
  // Unbinds everything, then binds the 74 defaults; also the dialog's reset.
  void InitDefaultShortcuts();
  void ClearAllBindings();
  // The first command with the entry's id takes its binding; an unknown id changes nothing.
  void SetBinding(const CShortcutPattern& entry);
  void ClearBindingOf(const std::wstring& id);
  void SetNames(const std::wstring& id, const std::wstring& commandName,
                const std::wstring& categoryName);
  // "Ctrl", "Shift", "Alt" and the key joined by "+" ("Ctrl+Shift+S"; "Ctrl+" for Ctrl with no
  // key); "" for an unbound or unknown command.
  std::wstring ShortcutText(const std::wstring& id) const;
  // Appends copies of the commands whose id begins with the prefix, in table order.
  void CommandsOfCategory(const std::wstring& prefix, std::vector<CShortcutPattern>& list) const;
  // The first command in table order with the same binding, copied whole into `found`; false
  // (and `found` untouched) when none has it.
  bool FindBinding(const CShortcutPattern& binding, CShortcutPattern& found) const;
  void Backup();
  void Restore();
  static std::wstring BoolText(bool flag);

  // Writes the bound commands to the file through a temporary file beside it, so a failed
  // write keeps the old file. False when the file could not be written.
  bool SaveShortcuts(const std::wstring& path) const;
  // Replaces the bindings by those of the file. A missing, unreadable, damaged or empty file,
  // or one whose root is not "Shortcut", leaves the table as it is.
  void LoadShortcuts(const std::wstring& path);

  std::vector<CShortcutPattern> commands;
  // The table as it was before the shortcut dialog opened.
  std::vector<CShortcutPattern> backup;

 private:
  CShortcutPattern* Find(const std::wstring& id);
  const CShortcutPattern* Find(const std::wstring& id) const;
};
