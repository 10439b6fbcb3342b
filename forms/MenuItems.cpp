/*
 * Builds an item, sets its name, caption and click, then appends it to parent, which must not be
 * null.
 */
#include "forms/MenuItems.h"

#include <utility>

TMenuItem* AddMenuItem(TComponent* owner, TMenuItem* parent, const UnicodeString& name, const UnicodeString& caption,
                       std::function<void()> click) {
  auto* item = new TMenuItem(owner);
  item->Name = name;
  item->SetCaption(caption);
  if (click) item->OnClick = [click = std::move(click)](TObject*) { click(); };
  parent->Add(item);
  return item;
}
