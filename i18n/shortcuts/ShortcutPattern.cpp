/*
 * Sets, clears, copies and compares a command's key and flags without touching the id and names of
 * an existing entry.
 */
#include "i18n/shortcuts/ShortcutPattern.h"

CShortcutPattern::CShortcutPattern(const std::wstring& id) : id(id), name(id) {}

CShortcutPattern::CShortcutPattern(const std::wstring& id, bool ctrl, bool shift, bool alt,
                                   const std::wstring& key)
    : id(id), name(id), ctrl(ctrl), shift(shift), alt(alt), key(key) {}

void CShortcutPattern::ClearBinding() {
  key.clear();
  ctrl = shift = alt = false;
}

void CShortcutPattern::CopyBinding(const CShortcutPattern& other) {
  key = other.key;
  ctrl = other.ctrl;
  shift = other.shift;
  alt = other.alt;
}

bool CShortcutPattern::SameBinding(const CShortcutPattern& other) const {
  // Two unbound entries with clear flags also count as equal.
  return key == other.key && ctrl == other.ctrl && shift == other.shift && alt == other.alt;
}
