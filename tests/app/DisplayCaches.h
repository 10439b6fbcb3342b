#pragma once
// The display caches the running program draws through (the scrolled blocks and the margin
// around the view), turned on for a test and back to what they were after it. Off by default in
// the test programs, they hide faults where a redraw shows a cached picture from before a change.

#include "app/ShellHooks.h"
#include "imaging/MangaSystem.h"

struct TDisplayCachesAsRunning {
  reru::CMangaSystem& system = *ShellHooks().system;
  const bool scrollCache = system.ScrollCache();
  const bool largeBuffer = system.LargeRenderBuffer();
  TDisplayCachesAsRunning() {
    system.SetScrollCache(true);
    system.SetLargeRenderBuffer(true);
  }
  ~TDisplayCachesAsRunning() {
    system.SetScrollCache(scrollCache);
    system.SetLargeRenderBuffer(largeBuffer);
  }
  TDisplayCachesAsRunning(const TDisplayCachesAsRunning&) = delete;
  TDisplayCachesAsRunning& operator=(const TDisplayCachesAsRunning&) = delete;
};
