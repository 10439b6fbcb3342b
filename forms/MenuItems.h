#pragma once
// Menus built in code rather than designed: one call per entry.

#include <functional>

#include "forms/Menus.h"

// A new item of the owner at the end of parent's list, with its name, caption and click (none
// when click is empty); the caption "-" makes a separator.
TMenuItem* AddMenuItem(TComponent* owner, TMenuItem* parent, const UnicodeString& name, const UnicodeString& caption,
                       std::function<void()> click = nullptr);
