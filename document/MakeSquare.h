#pragma once

namespace reru {

// Turns a drag vector into the diagonal of a square: the shorter side takes
// the length of the longer one and keeps its own direction, a zero side
// counting as negative. Shift-constrained shape drags use it.
void MakeSquare(double& dx, double& dy);

} // namespace reru
