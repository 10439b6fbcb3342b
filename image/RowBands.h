#pragma once

// Work over the rows of one image split into bands that the worker threads
// take at once (one after another on the calling thread when multithreading
// is off). Each band's rows are its own, so bands writing only their rows
// need no locks.

#include <functional>

namespace reru {

// work(y0, y1) for bands covering rows 0 .. height - 1, at most 12 of them,
// none empty; nothing for a height of 0 or less.
void RunRowBands(int height, const std::function<void(int y0, int y1)>& work);

} // namespace reru
