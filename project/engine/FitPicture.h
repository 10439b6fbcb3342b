#pragma once
// A flattened page smoothed down (or up) to the size of its output picture, the rows shared out
// among the worker threads: the same pixels as one StretchTile8 / StretchTile32 over the whole
// picture, since every output pixel depends only on its own position and the source.

#include <atomic>

#include "image/ImageTile.h"

namespace reru {

// `in` resampled with area smoothing over the whole of `out` (already sized). A picture of one
// value stays that value wherever it is sampled, so it is filled rather than sampled. False when
// the stretch of some band failed. `rowsDone`, when given, grows by the rows of each band as it
// is done (by all of them for a fill), for another thread to follow.
bool FitPicture(CImageTile8& out, const CImageTile8& in, std::atomic<int>* rowsDone = nullptr);
bool FitPicture(CImageTile32& out, const CImageTile32& in, std::atomic<int>* rowsDone = nullptr);

} // namespace reru
