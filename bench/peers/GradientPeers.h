#pragma once

// The gradient tool's drawing side by side with pixman's gradients (see GradientPeers.cpp).

namespace peers {

// One thread: ours (row by row) and pixman taking turns, best of runs, on a
// whole 4299 x 8100 page; also the pixel-by-pixel form ours started from.
void GradientCases(int runs);
// Ours threaded against ours on one thread (run it on several cores).
void GradientThreadCases(int runs);

} // namespace peers
