/*
 * Tracks the shown cursor in one variable and reports only real changes to the installed callback.
 */
#include "platform/Cursor.h"

#include <utility>

namespace plat {
namespace {
CursorToken g_current = kNormalCursor;

CursorShowImpl& Installed() {
  static CursorShowImpl impl;
  return impl;
}

void Show(CursorToken c) {
  const bool changed = g_current != c;
  // Stored before the callback runs, so CurrentCursor() called from there already gives the new
  // value.
  g_current = c;
  if (changed && Installed()) Installed()(c == kWaitCursor);
}
}  // namespace

CursorToken SetWaitCursor() {
  const CursorToken previous = g_current;
  Show(kWaitCursor);
  // Nested calls work: the inner one returns kWaitCursor, so restoring it keeps the wait cursor
  // until the outer restore.
  return previous;
}

void RestoreCursor(CursorToken previous) {
  Show(previous == kWaitCursor ? kWaitCursor : kNormalCursor);
}

CursorToken CurrentCursor() { return g_current; }

CursorShowImpl InstallCursorShow(CursorShowImpl impl) {
  return std::exchange(Installed(), std::move(impl));
}

}  // namespace plat
