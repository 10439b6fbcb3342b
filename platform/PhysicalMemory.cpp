/*
 * Multiplies the system's page count by its page size.
 */
#include "platform/PhysicalMemory.h"

#include <unistd.h>

namespace plat {

std::uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 on failure.
  if (pages <= 0 || pageSize <= 0) return 0;
  return std::uint64_t(pages) * std::uint64_t(pageSize);
}

}  // namespace plat
