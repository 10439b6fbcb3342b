/*
 * Routes every debug-log call through one program-wide pointer: DebugLog() hands out the installed
 * log or a static do-nothing one, so callers need no null test.
 */
#include "foundation/DebugLog.h"

namespace reru {

namespace {

bool g_debugWindowMessages = false;
IDebugLog* g_installed = nullptr;

}  // namespace

bool IDebugLog::DebugWindowMessages() { return g_debugWindowMessages; }
void IDebugLog::SetDebugWindowMessages(bool on) { g_debugWindowMessages = on; }

std::wstring FilterTimesText(int work, int filter, int view) {
  return L"[Filter Preview] Work: " + std::to_wstring(work) + L" ms" + L"   Filter: " + std::to_wstring(filter) +
         L" ms" + L"   View: " + std::to_wstring(view) + L" ms";
}

void IDebugLog::ShowFilterTimes(int work, int filter, int view) { Status(FilterTimesText(work, filter, view)); }

IDebugLog& DebugLog() {
  static IDebugLog quiet;
  return g_installed != nullptr ? *g_installed : quiet;
}

// Nothing here deletes a log, so an installed one must be taken out again before it is destroyed.
IDebugLog* InstallDebugLog(IDebugLog* log) {
  IDebugLog* previous = g_installed;
  g_installed = log;
  return previous;
}

}  // namespace reru
