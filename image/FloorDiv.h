#pragma once

#include <cstdint>

namespace reru {

// a / b rounded towards minus infinity (b > 0): the tile or cell a coordinate left of or above the
// origin lies in, where C++ division would round towards zero.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace reru
