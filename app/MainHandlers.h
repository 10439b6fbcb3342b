#pragma once
// Which handler of the main window each handler name of the action and menu tables runs. A
// command that arrives adds its method to TMainForm and its line here; a name without a line
// leaves its action or item without a handler (and so disabled in the menu).

#include <span>

class TMainForm;
class TObject;

struct TMainHandlerBinding {
  const char* name;
  void (TMainForm::*method)(TObject* Sender);
};

std::span<const TMainHandlerBinding> MainHandlerBindings();
