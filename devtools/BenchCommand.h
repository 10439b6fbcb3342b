#pragma once

// The tovrin-bench command: the benchmark lines without a display.
//
//   tovrin-bench [--heavy] [--folder DIR] [--tvp FILE] [--report] [--list] RUN...
//
// Runs go by their button names ("Fill 32", "Set/Get", ...). Document runs act
// on the .tvp file given with --tvp, loaded into a private engine set; "Valid
// Tvp" checks that file. "Max Malloc", "Malloc Speed" and "File Write" take
// most of the machine's memory or disk and run only with --heavy; "File
// Write" writes into --folder (the working folder by default).

#include <ostream>
#include <string>
#include <vector>

#include "devtools/BenchContext.h"

namespace reru {

// Writes each run's lines, a run's name as a heading before them; errors go
// to err. The exit status: 0 when every named run ran, 2 for a usage error,
// 1 when a run could not be done (unknown name, missing or unreadable file,
// heavy run without --heavy).
int RunBenchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const TBenchSizes& sizes = TBenchSizes());

} // namespace reru
