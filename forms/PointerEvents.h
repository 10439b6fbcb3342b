#pragma once
// Pen and touch input of a control as pointer messages: each press, move and release of a pen
// or a touch contact reaches the handler with the pointer's id, whose full state
// plat::GetPointerState answers while the handler runs. A message the handler leaves unhandled
// goes on to the control as mouse input. A pen that hovered over the control and is gone (the
// pointer left the control, or the mouse pressed on it) ends with a leave.

#include <cstdint>
#include <functional>

class TControl;
class TObject;

enum TPointerPhase { ppDown, ppUpdate, ppUp, ppLeave };

using TPointerEvent =
    std::function<void(TObject* Sender, TPointerPhase Phase, std::uint32_t PointerId, bool& Handled)>;

class TPointerInput {
 public:
  TPointerInput() = default;
  ~TPointerInput();
  TPointerInput(const TPointerInput&) = delete;
  TPointerInput& operator=(const TPointerInput&) = delete;

  void Install(TControl* control, TPointerEvent handler);
  void Remove();

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};
