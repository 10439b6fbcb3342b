#pragma once

namespace reru {

// The largest canvas or image side the system accepts.
constexpr int kMaxImageSize = 32760;

// Keeps a size within 1 .. 32760 on both sides.
void ClampImageSize(int& width, int& height);

} // namespace reru
