#pragma once

// The wait cursor for the life of a scope; the cursor shown before comes back.

#include "foundation/SystemServices.h"

namespace reru {

class CWaitCursorScope {
public:
    CWaitCursorScope() : saved_(SetWaitCursor()) {}
    ~CWaitCursorScope() { RestoreCursor(saved_); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    TCursorHandle saved_;
};

} // namespace reru
