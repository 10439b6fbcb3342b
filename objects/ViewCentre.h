#pragma once
// Where the object panel puts objects that have no place of their own: the canvas point under
// the centre of the active document window, in whole pixels and on the canvas.

#include "image/Vector2.h"

// (0, 0) without a document window.
reru::NPOINT ClientCentreOnCanvas();
