#pragma once

// The lines that open the benchmark window: processors, the screen's
// resolution, the memory figures and the display's colour profile.

#include "devtools/BenchContext.h"
#include "devtools/MemInfo.h"

namespace reru {

// What only a display can tell; the window installs one, the command line
// tool has none and its report skips those lines.
class IScreenFacts {
public:
    virtual ~IScreenFacts() = default;
    // Pixels per inch the toolkit reports for the screen.
    virtual int PixelsPerInch() = 0;
    // The screen device's logical pixels per inch; false without a device.
    virtual bool LogicalDpi(int& x, int& y) = 0;
};

// Writes the report to the sink (not cleared first). Memory lines follow the
// figures given; without valid figures they are left out.
void WriteSystemReport(TBenchContext& ctx, IScreenFacts* screen, const TMemInfo& memory);
// The same with this machine's figures.
void WriteSystemReport(TBenchContext& ctx, IScreenFacts* screen);

} // namespace reru
