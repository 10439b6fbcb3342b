#pragma once

// The kernel's memory figures (/proc/meminfo), in bytes.

#include <cstdint>
#include <string>

namespace reru {

struct TMemInfo {
    bool valid = false;
    uint64_t totalPhys = 0;    // MemTotal
    uint64_t availPhys = 0;    // MemAvailable (MemFree on kernels without it)
    uint64_t totalVirtual = 0; // MemTotal + SwapTotal
    uint64_t availVirtual = 0; // MemAvailable + SwapFree
};

// Parses the text of /proc/meminfo; lines it does not know are skipped.
TMemInfo ParseMemInfo(const std::string& text);
TMemInfo ReadMemInfo();

} // namespace reru
