/*
 * Holds the one table that ties a run's name to its kind and function, and looks rows up by name.
 * The table is built on first use and lives until the program ends, so pointers to its rows stay
 * valid.
 */
#include "devtools/BenchRuns.h"

#include "devtools/ImageBenchRuns.h"
#include "devtools/SystemBenchRuns.h"

namespace reru {

const std::vector<TBenchRun>& BenchRuns()
{
    using K = TBenchRun::TKind;
    // Each row fills just the function pointer its kind calls for and leaves the others null, so
    // check the kind before calling.
    static const std::vector<TBenchRun> runs = {
        {"Fill 1", K::Plain, RunFill1},
        {"Fill 8", K::Plain, RunFill8},
        {"Fill 32", K::Plain, RunFill32},
        {"Fill 64/16", K::Plain, RunFill64},
        {"Mipmap", K::Plain, RunMipmap},
        {"Circle", K::Plain, RunCircle},
        {"Rot", K::Plain, RunRot},
        {"Alloc", K::Plain, RunAlloc},
        {"Line", K::Plain, RunLine},
        {"Set/Get", K::Plain, RunSetGet},
        {"Stroke", K::Plain, RunStroke},
        {"UpdateView M", K::Document, nullptr, RunUpdateViewM},
        {"UpdateView SC", K::Document, nullptr, RunUpdateViewSC},
        {"Thread", K::Plain, RunThread},
        {"Max Malloc", K::Heavy, RunMaxMalloc},
        {"Malloc Speed", K::Heavy, RunMallocSpeed},
        {"File Write", K::Heavy, RunFileWrite},
        {"Valid Tvp", K::File, nullptr, nullptr, RunValidTvp},
    };
    return runs;
}

const TBenchRun* FindBenchRun(const std::string& name)
{
    // The match is exact, case included: "fill 32" does not find "Fill 32".
    for (const TBenchRun& run : BenchRuns())
        if (name == run.name)
            return &run;
    return nullptr;
}

} // namespace reru
