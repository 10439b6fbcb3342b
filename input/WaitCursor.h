#pragma once

// The wait cursor scope lives with the cursor services it wraps.
#include "foundation/WaitCursor.h"
