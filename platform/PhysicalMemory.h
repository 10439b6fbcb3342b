#pragma once
// The machine's physical memory, for budgets that should grow with it.

#include <cstdint>

namespace plat {

// Bytes of physical memory; 0 when the system does not tell.
std::uint64_t PhysicalMemoryBytes();

}  // namespace plat
