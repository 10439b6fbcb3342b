#pragma once

// The wait cursor scope lives with the system services, where the editing
// commands below the input dispatcher reach it too.
#include "foundation/WaitCursor.h"
