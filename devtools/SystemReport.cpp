/*
 * Writes the report line by line to the context's sink; the blank lines between sections are
 * written even when the screen or memory section is left out.
 */
#include "devtools/SystemReport.h"

#include <string>

#include "foundation/MultiThread.h"
#include "foundation/TextConvert.h"
#include "image/DisplayProfile.h"

namespace reru {

void WriteSystemReport(TBenchContext& ctx, IScreenFacts* screen, const TMemInfo& memory)
{
    IBenchSink& sink = *ctx.sink;
    sink.AddLine(std::to_string(ProcessorCount()) + " Processor(s)");
    if (screen) {
        sink.AddLine(std::to_string(screen->PixelsPerInch()) + " ppi (PixelsPerInch)");
        int x = 0, y = 0;
        if (screen->LogicalDpi(x, y))
            sink.AddLine(std::to_string(x) + " , " + std::to_string(y) + " dpi ( LOGPIXELS X,Y )");
    }
    sink.AddLine("");
    if (memory.valid) {
        // Divides by 1024 twice and drops the fraction: 8,000,000,000 bytes read "7629 MB".
        auto mb = [](uint64_t bytes) { return std::to_string(bytes / 1024 / 1024) + " MB"; };
        sink.AddLine("TotalPhys: " + mb(memory.totalPhys));
        sink.AddLine("AvailPhys: " + mb(memory.availPhys));
        sink.AddLine("TotalVirtual: " + mb(memory.totalVirtual));
        sink.AddLine("AvailVirtual: " + mb(memory.availVirtual));
    }
    sink.AddLine("");
    // The search runs before the name is fetched for the last line.
    FindDisplayProfile();
    sink.AddLine(WideToUtf8(GetDisplayProfileName()));
}

void WriteSystemReport(TBenchContext& ctx, IScreenFacts* screen)
{
    // If the kernel's figures cannot be read, the result is not valid and the memory lines drop
    // out.
    WriteSystemReport(ctx, screen, ReadMemInfo());
}

} // namespace reru
