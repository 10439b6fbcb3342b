#pragma once
// The monitors of the desktop, for placing windows. The toolkit layer installs the real list;
// without it (headless) there are no monitors.

#include <functional>
#include <vector>

namespace plat {

struct MonitorArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct MonitorInfo {
  MonitorArea bounds;
  MonitorArea workArea;  // without panels and docks
  bool primary = false;
};

// The monitors, the primary one first.
std::vector<MonitorInfo> Monitors();

using MonitorsProvider = std::function<std::vector<MonitorInfo>()>;
// Replaces the source of the list (the toolkit at start-up, tests with a fixed desk); an
// empty function restores the headless default.
void SetMonitorsProvider(MonitorsProvider provider);

}  // namespace plat
