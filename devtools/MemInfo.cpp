/*
 * Turns the kernel's memory text into byte figures: the reader loads the whole file and hands it
 * to the parser, which also accepts text from elsewhere.
 */
#include "devtools/MemInfo.h"

#include <fstream>
#include <sstream>

namespace reru {

TMemInfo ParseMemInfo(const std::string& text)
{
    uint64_t total = 0, avail = 0, free = 0, swapTotal = 0, swapFree = 0;
    bool haveTotal = false, haveAvail = false, haveFree = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        unsigned long long kb = 0;
        // Blank lines and lines whose second field is not a number fail here and are passed over.
        if (!(fields >> key >> kb))
            continue;
        // The kernel's kB are units of 1024 bytes, so "MemTotal: 2048 kB" becomes 2,097,152.
        const uint64_t bytes = static_cast<uint64_t>(kb) * 1024u;
        if (key == "MemTotal:") {
            total = bytes;
            haveTotal = true;
        } else if (key == "MemAvailable:") {
            avail = bytes;
            haveAvail = true;
        } else if (key == "MemFree:") {
            free = bytes;
            haveFree = true;
        } else if (key == "SwapTotal:") {
            swapTotal = bytes;
        } else if (key == "SwapFree:") {
            swapFree = bytes;
        }
    }
    TMemInfo info;
    // Empty or partial text ends here with valid still false and all figures 0; missing swap lines
    // merely count as 0.
    if (!haveTotal || (!haveAvail && !haveFree))
        return info;
    info.valid = true;
    info.totalPhys = total;
    info.availPhys = haveAvail ? avail : free;
    info.totalVirtual = total + swapTotal;
    info.availVirtual = info.availPhys + swapFree;
    return info;
}

TMemInfo ReadMemInfo()
{
    std::ifstream in("/proc/meminfo");
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMemInfo(text.str());
}

} // namespace reru
