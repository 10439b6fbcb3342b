#pragma once

// Work over the rows of one image split into bands, or over a list of
// items, that the worker threads take at once (one after another on the
// calling thread when multithreading is off). Each band's rows are its own,
// so bands writing only their rows need no locks.

#include <functional>

namespace reru {

// work(y0, y1) for bands covering rows 0 .. height - 1, at most 12 of them,
// none empty; nothing for a height of 0 or less.
void RunRowBands(int height, const std::function<void(int y0, int y1)>& work);

// work(index, slot) for index 0 .. count - 1 on the workers, slot being the
// worker slot (0 .. 11) that no item running at the same time shares.
void RunEachOnWorkers(int count, const std::function<void(int index, int slot)>& work);

} // namespace reru
