#pragma once
// One command of the shortcut table with its key binding: a key name (as the key capture dialog
// names keys, e.g. "S", "F1", "Del", ";") and the Ctrl, Shift and Alt flags. An empty key means
// unbound. Plain record, copied by value.

#include <string>

class CShortcutPattern {
 public:
  CShortcutPattern() = default;
  explicit CShortcutPattern(const std::wstring& id);
  CShortcutPattern(const std::wstring& id, bool ctrl, bool shift, bool alt,
                   const std::wstring& key);

  // Unbinds; id and names stay.
  void ClearBinding();
  // Takes the other entry's key and flags; id and names stay.
  void CopyBinding(const CShortcutPattern& other);
  // Same key (exact, case-sensitive) and the same three flags.
  bool SameBinding(const CShortcutPattern& other) const;

  std::wstring id;        // e.g. "FileNew"; its leading word is the category
  std::wstring category;  // display name of the category, set by the shortcut dialog
  std::wstring name;      // display name, the id until the shortcut dialog names it
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  std::wstring key;
};
