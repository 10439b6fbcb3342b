#pragma once
// Making a form's controls at their design places: each owned by the form, named, placed on a
// parent (the form itself, a panel or a page) with its bounds.

#include "forms/StdCtrls.h"

template <class T>
T* MakeControl(TComponent& owner, TControl* parent, const wchar_t* name, int left, int top, int width, int height) {
  T* control = new T(&owner);
  control->Name = name;
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A label takes the size of its caption; only its place is given.
inline TLabel* MakeLabel(TComponent& owner, TControl* parent, const wchar_t* name, int left, int top,
                         const wchar_t* caption) {
  auto* label = new TLabel(&owner);
  label->Name = name;
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(caption);
  return label;
}
