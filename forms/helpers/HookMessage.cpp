/*
 * Stores what the getters return, then installs the input redirect.
 */
#include "forms/helpers/HookMessage.h"

#include "forms/Form.h"

void CHookMessage::Hook(TForm* form, TControl* control, uint32_t flags)
{
    form_ = form;
    control_ = control;
    flags_ = flags;
    redirect_.Install(control, form, flags);
}
