/*
 * Keeps a chain of halved copies in step with a base image it only points to. Attach has to come
 * first, since it stores the pointer and gives each level its size; UpdateAll then refills the
 * pixels by passing neighbouring levels to Reduce. A changed base shows in the levels only after
 * another UpdateAll.
 */
#include "brush/TipMipmap.h"

#include <algorithm>

#include "image/Mipmap.h"

namespace reru {

bool CTipMipmap8::Attach(CImage8* base)
{
    base_ = base;
    if (!base_)
        return true;
    bool ok = true;
    for (int k = 1; k <= kLevels; ++k) {
        CImage8& level = levels_[k - 1];
        const int w = MipmapPlainLevelSize(base_->Width(), k);
        const int h = MipmapPlainLevelSize(base_->Height(), k);
        if (!level.Resize(w, h))
            ok = false;
        level.Fill(0);
    }
    return ok;
}

bool CTipMipmap8::UpdateAll()
{
    if (!base_)
        return false;
    // Ascending order matters: level k must hold its new pixels before level k + 1 is taken from
    // it.
    for (int k = 0; k < kLevels; ++k)
        Reduce(*Level(k + 1), *Level(k));
    return true;
}

CImage8* CTipMipmap8::Level(int k)
{
    if (k == 0)
        return base_;
    return k >= 1 && k <= kLevels ? &levels_[k - 1] : nullptr;
}

const CImage8* CTipMipmap8::Level(int k) const
{
    return const_cast<CTipMipmap8*>(this)->Level(k);
}

void CTipMipmap8::Reduce(CImage8& dst, const CImage8& src)
{
    dst.Fill(0);
    // A level whose pixels could not be allocated is smaller than asked; only what fits is kept.
    const int w = std::min(dst.Width(), (src.Width() + 1) / 2);
    // Rounding up keeps the last odd row: 5 source rows give 3, read from rows 0, 2 and 4.
    const int h = std::min(dst.Height(), (src.Height() + 1) / 2);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.PixelAtUnchecked(0, 2 * y);
        uint8_t* d = dst.PixelAtUnchecked(0, y);
        for (int x = 0; x < w; ++x)
            d[x] = s[2 * x];
    }
}

} // namespace reru
