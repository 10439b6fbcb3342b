#pragma once
// The display's colour profile as the desktop's colour daemon (colord) assigns it, asked over
// D-Bus. A desktop without the daemon has none.

#include <string>

namespace plat {

// The file of the first profile of the first display device that has one; empty when there is
// no daemon, no display device or no profile with a file. Each answer is awaited at most
// `timeoutMs` milliseconds. An empty address asks the system bus, where the daemon lives.
std::string ColordDisplayProfile(const std::string& busAddress = {}, int timeoutMs = 1000);

}  // namespace plat
