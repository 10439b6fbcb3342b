/*
 * Each side is clamped on its own, so the proportions can change.
 */
#include "document/ImageSizeClamp.h"

#include <algorithm>

namespace reru {

void ClampImageSize(int& width, int& height)
{
    width = std::clamp(width, 1, kMaxImageSize);
    height = std::clamp(height, 1, kMaxImageSize);
}

} // namespace reru
