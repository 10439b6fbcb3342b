#pragma once
// The names the shortcut dialog shows for commands and categories, in the current language.
// Unlike the message tables, the command names fall back to English for a language without
// its own text.

#include <string>

class CTovrinShortcut;

// Command names by position within their category (FileCommandText(0) names FileNew); "" for an
// index outside the category. The Tool commands are named by ToolbarMessageText instead.
std::wstring FileCommandText(int index);
std::wstring EditCommandText(int index);
std::wstring SelectCommandText(int index);
std::wstring FilterCommandText(int index);
std::wstring ViewCommandText(int index);
std::wstring SnapCommandText(int index);
std::wstring ColorCommandText(int index);
std::wstring LayerCommandText(int index);
std::wstring BrushCommandText(int index);

namespace reru {

// The display name of a command id in the current language; "" for an unknown id.
std::wstring ShortcutCommandName(const std::wstring& id);
// Gives every command of the table its name and its category's name (ShortcutCategoryText) in
// the current language.
void SetShortcutNames(CTovrinShortcut& table);

}  // namespace reru
