#pragma once
// The captions a window receives in English and Chinese (and, for a few entries, in Japanese)
// over its Japanese design: one table per window, each entry naming a component of the window
// (or the window itself, with an empty name), the property set and its texts. Plain data: the
// forms layer applies a table (forms/helpers/ApplyCaptions.h).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace reru {

enum class CaptionProperty {
  Caption,     // title of the window, caption of a menu item, label, box or button
  Hint,        // tooltip of a tool or speed button
  SimpleText,  // the single panel of a status bar
  Items,       // the items of a drop-down list: cleared, refilled, item 0 selected
  Columns,     // the columns of a list view: cleared, refilled
};

struct CaptionEntry {
  const wchar_t* component;  // "" for the window itself
  CaptionProperty property;
  const wchar_t* japanese;   // the designed text, "" where not known
  const wchar_t* english;
  const wchar_t* chinese;
  // The entry also sets its Japanese text in language 0 (the design leaves it empty).
  bool setsJapanese;
  // The text is AntiAliasingText's rather than the literals above.
  bool antiAliasing;
};

struct CaptionTable {
  const wchar_t* form;  // the window's class name, such as "TFormColor"
  std::span<const CaptionEntry> entries;
};

// The text the entry sets in the language, or nothing when the entry sets nothing in it:
// English for 1, Chinese for 2, the Japanese text for 0 only where the entry sets it, nothing
// for any other value. Items and Columns hold one text per item, separated by '\n'.
std::optional<std::wstring> CaptionText(const CaptionEntry& entry, int language);

// The table of the window class, or nullptr when it has none.
const CaptionTable* FindCaptionTable(std::wstring_view form);
// Every table, the main window's first.
std::span<const CaptionTable> CaptionTables();

}  // namespace reru
