#pragma once
// The windows of this folder keep their place the way the brush and colour windows below do.
#include "panels/brush/WindowPlace.h"
