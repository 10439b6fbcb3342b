#pragma once

// Every benchmark run by the name of its button or menu item, for the window
// and the command line tool alike.

#include <string>
#include <vector>

#include "devtools/BenchContext.h"
#include "devtools/EngineBenchRuns.h"

namespace reru {

struct TBenchRun {
    enum class TKind {
        Plain,    // needs nothing but the context
        Heavy,    // takes most of the machine's memory or disk: only on request
        Document, // acts on a document
        File,     // reads the file at a path
    };
    const char* name;
    TKind kind;
    void (*plain)(TBenchContext&) = nullptr;
    void (*document)(TBenchContext&, const TBenchDocument*) = nullptr;
    void (*file)(TBenchContext&, const std::string&) = nullptr;
};

// In the window's order.
const std::vector<TBenchRun>& BenchRuns();
// Null for an unknown name.
const TBenchRun* FindBenchRun(const std::string& name);

} // namespace reru
