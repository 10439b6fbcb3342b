/*
 * Fixes the panel scale at 1.0 and keeps one process-wide debug switch, atomic so that threads can
 * share it.
 */
#include "document/UiFlags.h"

#include <atomic>

namespace reru {

namespace {
std::atomic<bool> g_debugLayer{false};
}

double GetUIScale() { return 1.0; }

void SetDebugLayer(bool on) { g_debugLayer = on; }
bool IsDebugLayer() { return g_debugLayer; }

} // namespace reru
