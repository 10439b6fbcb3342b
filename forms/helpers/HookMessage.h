#pragma once
// Sends the key and wheel input of a control to its form, so that short-cuts and wheel zoom
// keep working while the control has the focus. Typed characters still reach the control.

#include <cstdint>

#include "forms/InputRedirect.h"

class TControl;
class TForm;

class CHookMessage {
public:
    enum Flags : uint32_t { kWheel = 1, kKeyDown = 2, kKeyUp = 4 };

    CHookMessage() = default;
    CHookMessage(const CHookMessage&) = delete;
    CHookMessage& operator=(const CHookMessage&) = delete;
    // Gives the control its own input back.
    ~CHookMessage() = default;

    void Hook(TForm* form, TControl* control, uint32_t flags);
    TForm* Form() const { return form_; }
    TControl* Control() const { return control_; }
    uint32_t HookFlags() const { return flags_; }

private:
    TForm* form_ = nullptr;
    TControl* control_ = nullptr;
    uint32_t flags_ = 0;
    TInputRedirect redirect_;
};
