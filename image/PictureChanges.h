#pragma once
// A count of the changes to pictures a view composes from: layer and selection planes refreshed,
// their reduced levels rebuilt or emptied. A view that keeps what it composed compares the count
// so that an edit which refreshed its layer but did not tell the view still shows.

#include <atomic>
#include <cstdint>

namespace reru {

inline std::atomic<uint64_t> gPictureChanges{0};

inline void NotePictureChange() { gPictureChanges.fetch_add(1, std::memory_order_relaxed); }
inline uint64_t PictureChanges() { return gPictureChanges.load(std::memory_order_relaxed); }

} // namespace reru
