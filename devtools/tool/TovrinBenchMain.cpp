// tovrin-bench: the benchmark runs without a display (see devtools/BenchCommand.h).

#include <iostream>
#include <string>
#include <vector>

#include "devtools/BenchCommand.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return reru::RunBenchCommand(args, std::cout, std::cerr);
}
