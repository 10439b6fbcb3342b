#pragma once

// Reduced copies of an image for drawing it small: level k is about the base
// size times 0.5^k, each level built from the one above by a 2 x 2 reduction.
// This file holds the level choice for a display scale and the mipmap of a
// plain image; the tiled mipmaps are in MipmapTile.h.

#include <type_traits>

#include "image/Image32.h"
#include "image/Image8.h"
#include "image/PixelFormats.h"

namespace reru {

// The level to draw at a display scale and the scale left to apply to it:
// above 0.5 the base itself (level scale 1, rest = scale); otherwise the first
// level i in 1 .. 6 with scale > 0.5^(i + 1), level scale 0.5^i and rest =
// scale / level scale. At or below 1/128 there is no level: -1, and the two
// outputs are left as they were.
int MipmapLevel(double scale, double& levelScale, double& restScale);

// Size of level k (1 .. 7) of a plain-image mipmap: ceil(base x 0.5^k), at least 1.
int MipmapPlainLevelSize(int baseSize, int level);

// Seven reduced copies of a plain 32- or 8-bit image. The base belongs to the
// caller, who keeps it alive while attached and attaches again after it
// changes size; the levels are owned.
template <class TImage, int N, class TBpp>
class CMipmap {
    static_assert(std::is_same_v<TImage, CImage32> || std::is_same_v<TImage, CImage8>,
                  "plain mipmaps hold 32- or 8-bit images");

public:
    static constexpr int kLevels = N;

    CMipmap()
    {
        for (auto*& level : levels_)
            level = new TImage;
    }
    ~CMipmap()
    {
        for (auto*& level : levels_) {
            delete level;
            level = nullptr;
        }
    }
    CMipmap(const CMipmap&) = delete;
    CMipmap& operator=(const CMipmap&) = delete;

    bool Attach(TImage* base)
    {
        base_ = base;
        return Resize();
    }

    // Sizes every level from the base and clears it to 0. False when a level
    // could not get its pixels (it is then 1 x 1).
    bool Resize()
    {
        if (!base_)
            return true;
        bool ok = true;
        for (int k = 1; k <= N; ++k) {
            TImage* level = levels_[k - 1];
            if (!level->Resize(MipmapPlainLevelSize(base_->Width(), k), MipmapPlainLevelSize(base_->Height(), k)))
                ok = false;
            level->Fill(0);
        }
        return ok;
    }

    TImage* Level(int i) const
    {
        if (i == 0)
            return base_;
        return i >= 1 && i <= N ? levels_[i - 1] : nullptr;
    }

    // Level i + 1 from level i.
    bool UpdateLevel(int i)
    {
        if (!base_)
            return false;
        Reduce(Level(i + 1), Level(i));
        return true;
    }

    bool UpdateAll()
    {
        if (!base_)
            return false;
        for (int i = 0; i < N; ++i)
            Reduce(Level(i + 1), Level(i));
        return true;
    }

    // Clears the destination, then stores every non-zero 2 x 2 mean of the
    // source at half its position. Blocks that would leave the source on the
    // right or bottom take the single pixel there; writes past the destination
    // are dropped.
    static void Reduce(TImage* dst, const TImage* src)
    {
        if (!dst || !src)
            return;
        dst->Fill(0);
        for (int y = 0; y < src->Height(); y += 2)
            for (int x = 0; x < src->Width(); x += 2) {
                const auto v = src->Sample2x2Clamp(x, y);
                if (v != 0)
                    dst->SetPixel(x / 2, y / 2, v);
            }
    }

private:
    TImage* base_ = nullptr;
    TImage* levels_[N] = {};
};

extern template class CMipmap<CImage32, 7, TBpp32>;
extern template class CMipmap<CImage8, 7, TBpp8>;

} // namespace reru
