/*
 * Applies a caption table entry by entry: the text is picked for the language, the component is
 * found by name, and a cast to the type that has the property decides whether it can be written. A
 * failed lookup and a failed cast both end as one line of the returned list, and the loop goes on
 * with the next entry. Entries are written in table order, so a later one for the same property
 * replaces an earlier one.
 */
#include "forms/helpers/ApplyCaptions.h"

#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/ListView.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

namespace {

using reru::CaptionProperty;

// Empty pieces are kept: "A\n\nB" gives "A", "" and "B", and an empty text gives one empty item,
// so the result has at least one element.
std::vector<std::wstring> SplitItems(const std::wstring& text) {
  std::vector<std::wstring> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(L'\n', start);
    items.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) return items;
    start = end + 1;
  }
}

bool Apply(TComponent& component, CaptionProperty property, const std::wstring& text) {
  auto* item = dynamic_cast<TMenuItem*>(&component);
  auto* control = dynamic_cast<TControl*>(&component);
  switch (property) {
    case CaptionProperty::Caption:
      if (item != nullptr) {
        item->OwnCaption = true;
        item->SetCaption(text);
        return true;
      }
      if (control == nullptr) return false;
      control->SetCaption(text);
      return true;
    case CaptionProperty::Hint:
      if (item != nullptr) {
        item->Hint = text;
        return true;
      }
      if (control == nullptr) return false;
      control->SetHint(text);
      return true;
    case CaptionProperty::SimpleText:
      if (auto* bar = dynamic_cast<TStatusBar*>(&component)) {
        bar->SetSimpleText(text);
        return true;
      }
      return false;
    case CaptionProperty::Items:
      if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
        combo->Clear();
        for (const std::wstring& entry : SplitItems(text)) combo->AddItem(entry);
        // Item 0 exists even for an empty text, since SplitItems returns at least one piece.
        combo->SetItemIndex(0);
        return true;
      }
      return false;
    case CaptionProperty::Columns:
      if (auto* list = dynamic_cast<TListView*>(&component)) {
        // The widths must be read before ClearColumns drops the columns. With three old columns
        // and four captions, the fourth gets 50.
        std::vector<int> widths;
        for (int i = 0; i < list->ColumnCount(); ++i) widths.push_back(list->ColumnWidth(i));
        list->ClearColumns();
        const std::vector<std::wstring> captions = SplitItems(text);
        for (std::size_t i = 0; i < captions.size(); ++i) {
          list->AddColumn(captions[i], i < widths.size() ? widths[i] : 50);
        }
        return true;
      }
      return false;
  }
  return false;
}

const wchar_t* PropertyName(CaptionProperty property) {
  switch (property) {
    case CaptionProperty::Caption: return L"Caption";
    case CaptionProperty::Hint: return L"Hint";
    case CaptionProperty::SimpleText: return L"SimpleText";
    case CaptionProperty::Items: return L"Items";
    case CaptionProperty::Columns: return L"Columns";
  }
  return L"";
}

}  // namespace

// Looks through the direct children before descending into any of them, so a direct child wins
// over a deeper component of the same name. The owner itself is not compared.
TComponent* FindOwnedComponent(TComponent& owner, const std::wstring& name) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* child = owner.Components(i);
    if (child->Name == name) return child;
  }
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (TComponent* found = FindOwnedComponent(*owner.Components(i), name)) return found;
  }
  return nullptr;
}

std::vector<std::wstring> ApplyCaptions(TForm& form, const reru::CaptionTable& table, int language) {
  std::vector<std::wstring> missed;
  for (const reru::CaptionEntry& entry : table.entries) {
    const std::optional<std::wstring> text = reru::CaptionText(entry, language);
    // An entry without a text in this language leaves the component as it is and does not count as
    // missed.
    if (!text) continue;
    const std::wstring name = entry.component;
    TComponent* component = name.empty() ? &form : FindOwnedComponent(form, name);
    if (component == nullptr || !Apply(*component, entry.property, *text)) {
      missed.push_back(name + L"." + PropertyName(entry.property));
    }
  }
  return missed;
}
