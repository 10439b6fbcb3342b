/*
 * Keeps the command table and answers questions about it by linear searches over one vector. The
 * constructor lists the commands first and binds them second, because a binding is only copied
 * into an entry that already exists. The defaults and the entries of a loaded file take the same
 * route, through SetBinding. Edits are undone by copying the whole vector aside and back.
 */
#include "i18n/shortcuts/TovrinShortcut.h"

#include <algorithm>

#include "i18n/shortcuts/ShortcutCommands.h"

void JoinShortcutPart(std::wstring& text, const std::wstring& part) {
  // Only the text so far decides on the separator; an empty part still gets one.
  if (!text.empty()) text += L'+';
  text += part;
}

CTovrinShortcut::CTovrinShortcut() {
  InitShortcutCommands();
  InitDefaultShortcuts();
}

void CTovrinShortcut::InitShortcutCommands() {
  commands.clear();
  for (const reru::ShortcutCommand& c : reru::ShortcutCommands()) commands.emplace_back(c.id);
}

void CTovrinShortcut::InitDefaultShortcuts() {
  // Commands without a default must lose a binding they got earlier, since the loop reaches only
  // those with one.
  ClearAllBindings();
  for (const reru::ShortcutDefault& d : reru::ShortcutDefaults()) {
    SetBinding(CShortcutPattern(d.id, d.ctrl, d.shift, d.alt, d.key));
  }
}

void CTovrinShortcut::ClearAllBindings() {
  for (CShortcutPattern& c : commands) c.ClearBinding();
}

CShortcutPattern* CTovrinShortcut::Find(const std::wstring& id) {
  const auto it = std::find_if(commands.begin(), commands.end(),
                               [&id](const CShortcutPattern& c) { return c.id == id; });
  // Points into the vector, so it must not be kept across a call that refills or replaces
  // commands, such as Restore.
  return it != commands.end() ? &*it : nullptr;
}

const CShortcutPattern* CTovrinShortcut::Find(const std::wstring& id) const {
  // The search itself writes nothing, so both overloads can share it.
  return const_cast<CTovrinShortcut*>(this)->Find(id);
}

void CTovrinShortcut::SetBinding(const CShortcutPattern& entry) {
  if (CShortcutPattern* c = Find(entry.id)) c->CopyBinding(entry);
}

void CTovrinShortcut::ClearBindingOf(const std::wstring& id) {
  for (CShortcutPattern& c : commands) {
    if (c.id == id) c.ClearBinding();
  }
}

void CTovrinShortcut::SetNames(const std::wstring& id, const std::wstring& commandName,
                               const std::wstring& categoryName) {
  if (CShortcutPattern* c = Find(id)) {
    c->name = commandName;
    c->category = categoryName;
  }
}

std::wstring CTovrinShortcut::ShortcutText(const std::wstring& id) const {
  const CShortcutPattern* c = Find(id);
  if (c == nullptr) return {};
  std::wstring text;
  if (c->ctrl) JoinShortcutPart(text, L"Ctrl");
  if (c->shift) JoinShortcutPart(text, L"Shift");
  if (c->alt) JoinShortcutPart(text, L"Alt");
  JoinShortcutPart(text, c->key);
  return text;
}

void CTovrinShortcut::CommandsOfCategory(const std::wstring& prefix,
                                         std::vector<CShortcutPattern>& list) const {
  // An empty prefix matches nothing, rather than every command.
  if (prefix.empty()) return;
  for (const CShortcutPattern& c : commands) {
    if (c.id.starts_with(prefix)) list.push_back(c);
  }
}

bool CTovrinShortcut::FindBinding(const CShortcutPattern& binding, CShortcutPattern& found) const {
  // An unbound argument matches the first unbound command, so a search for conflicts needs a key
  // in the binding.
  const auto it =
      std::find_if(commands.begin(), commands.end(),
                   [&binding](const CShortcutPattern& c) { return c.SameBinding(binding); });
  if (it == commands.end()) return false;
  found = *it;
  return true;
}

// Replaces an earlier backup, names included. Restore leaves it in place, so the same state can be
// restored again.
void CTovrinShortcut::Backup() { backup = commands; }

void CTovrinShortcut::Restore() {
  // Without a backup there is nothing to go back to; an empty table would lose every command.
  if (!backup.empty()) commands = backup;
}

std::wstring CTovrinShortcut::BoolText(bool flag) { return flag ? L"true" : L"false"; }
