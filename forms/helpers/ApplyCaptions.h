#pragma once
// Writes a window's caption table over its designed texts.

#include <string>
#include <vector>

#include "i18n/captions/CaptionTable.h"

class TComponent;
class TForm;

// Sets every entry of the table that has a text in the language (CaptionText) on the form's
// component of that Name (searched through everything the form owns, depth first; the empty
// name is the form itself): Caption of the form, a menu item or a control; Hint of a control
// or menu item; SimpleText of a status bar; Items of a combo box (cleared, refilled, item 0
// selected); Columns of a list view (cleared, refilled, keeping the widths of the columns that
// stood at the same places). A menu item keeps its own caption from then on, so that its
// action, which keeps the designed caption, does not write it back. Texts only: nothing else
// changes. Returns "Component.Property" for each entry that could not be applied, because no
// component has the name or the component does not have the property.
std::vector<std::wstring> ApplyCaptions(TForm& form, const reru::CaptionTable& table, int language);

// The component of the name among everything the owner owns, depth first; nullptr if none.
TComponent* FindOwnedComponent(TComponent& owner, const std::wstring& name);
