#pragma once

#include "image/ImageBase.h"

#include <cstdint>

namespace reru::test {

// Lowers the pixel allocation limit for the lifetime of the guard, so that
// the out-of-memory paths can be driven without exhausting the machine.
class CAllocLimitGuard {
public:
    explicit CAllocLimitGuard(uint64_t bytes) : saved_(ImageAllocLimit()) { SetImageAllocLimit(bytes); }
    ~CAllocLimitGuard() { SetImageAllocLimit(saved_); }
    CAllocLimitGuard(const CAllocLimitGuard&) = delete;
    CAllocLimitGuard& operator=(const CAllocLimitGuard&) = delete;

private:
    uint64_t saved_;
};

} // namespace reru::test
