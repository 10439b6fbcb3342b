#pragma once
// Where the picture readers put their pixels: a plain image (imports into memory) or a tiled
// image (the open path builds layers directly). A reader sizes the target, fills one full-width
// row buffer at a time and stores it, so no second copy of the picture is ever held.
//
// Row layouts are those of the images: 32 bits B, G, R, A; 8 bits one byte a pixel; 1 bit pixel x
// in bit x mod 8 of byte x / 8, least significant first.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <memory>
#include <type_traits>
#include <utility>

#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"

namespace reru {

template <class TImage>
inline constexpr bool kIsTiledImage = requires(const TImage& t) { t.TileCountX(); };

template <class TImage, bool kTiled = kIsTiledImage<TImage>>
struct TRowPixel {
    using type = typename TImage::Pixel;
};
template <class TImage>
struct TRowPixel<TImage, false> {
    using type = std::remove_cvref_t<decltype(*std::declval<TImage&>().PixelAt(0, 0))>;
};

template <class TImage>
class CRowTarget {
public:
    static constexpr bool kTiled = kIsTiledImage<TImage>;
    using Pixel = typename TRowPixel<TImage>::type;

    explicit CRowTarget(TImage& image) : image_(image) {}

    // Sizes the image (a tiled one loses all its tiles) and the row buffer. False when either
    // cannot be had. A tiled image is held to the size a plain one may have, so that a damaged
    // size cannot make its tile tables alone take gigabytes.
    bool Begin(int width, int height)
    {
        if (width < 1 || height < 1)
            return false;
        if constexpr (kTiled) {
            const int bits = TImage::kIs1 ? 1 : int(sizeof(Pixel)) * 8;
            const uint64_t bytes = ImageByteCount(width, height, bits);
            if (bytes == 0 || bytes > ImageAllocLimit())
                return false;
        }
        if (!image_.Resize(width, height) || image_.Width() != width || image_.Height() != height)
            return false;
        width_ = width;
        if constexpr (kTiled)
            bytes_ = size_t(image_.LineBytes());
        else
            bytes_ = size_t(image_.Stride());
        // Whole 32-bit words, so that the buffer is aligned for every pixel type.
        row_.reset(new (std::nothrow) uint32_t[(bytes_ + 3) / 4]);
        if (!row_)
            return false;
        std::memset(row_.get(), 0, bytes_);
        return true;
    }

    int Width() const { return width_; }
    // The full-width row buffer. Readers write pixels 0 .. width - 1; whatever lies beyond keeps
    // the zeros it started with.
    Pixel* Row() { return reinterpret_cast<Pixel*>(row_.get()); }
    uint8_t* RowBytes() { return reinterpret_cast<uint8_t*>(row_.get()); }

    // A tiled image gives up each tile of one colour when the last row of its tile row is stored,
    // so that a blank page (or a compression bomb) stays small while it is read. A tile given up
    // early (rows stored out of order) is made again by the next row written into it.
    void Store(int y)
    {
        if constexpr (kTiled) {
            image_.WriteLineFrom(Row(), 0, y, width_);
            if (y == image_.Height() - 1 || (y & (TImage::kTileSize - 1)) == TImage::kTileSize - 1)
                image_.CompactArea(0, y & ~(TImage::kTileSize - 1), width_, 1);
        } else {
            uint8_t* dst = reinterpret_cast<uint8_t*>(image_.Pixels()) + size_t(y) * size_t(image_.Stride());
            std::memcpy(dst, row_.get(), bytes_);
        }
    }

    // Pixels of an interlaced pass: `count` pixels to columns x0, x0 + dx, ... of row y, each
    // repeated over `run` columns (run <= dx, cut at the right edge), the rest of the row kept
    // (8 and 32 bits only). A tiled image makes no tile for pixels its tile's fill value already
    // shows, so a flat picture stays small through every pass. False when a tile cannot be had.
    bool StoreSpread(int y, int x0, int dx, int run, int count, const Pixel* pixels)
    {
        if constexpr (kTiled) {
            constexpr int kSize = TImage::kTileSize;
            for (int i = 0; i < count;) {
                const int x = x0 + i * dx;
                const int inTile = std::min(count - i, ((x | (kSize - 1)) + 1 - x + dx - 1) / dx);
                Pixel fill{};
                if (!image_.GetTileAtPixel(x, y, fill) &&
                    std::all_of(pixels + i, pixels + i + inTile, [fill](Pixel p) { return p == fill; })) {
                    i += inTile;
                    continue;
                }
                Pixel* dst = image_.PixelAddress(x, y);
                if (!dst)
                    return false;
                for (int k = 0; k < inTile; ++k) {
                    const int n = std::min(run, width_ - (x + k * dx));
                    std::fill_n(dst + k * dx, n, pixels[i + k]);
                }
                i += inTile;
            }
        } else {
            Pixel* dst = reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(image_.Pixels()) +
                                                  size_t(y) * size_t(image_.Stride()));
            for (int i = 0; i < count; ++i) {
                const int x = x0 + i * dx;
                std::fill_n(dst + x, std::min(run, width_ - x), pixels[i]);
            }
        }
        return true;
    }
    // A pass has gone past the tile row holding row y: its tiles of one colour give up their
    // pixels (a later pass that writes another value makes them again).
    void CompactTileRowOf(int y)
    {
        if constexpr (kTiled)
            image_.CompactArea(0, y & ~(TImage::kTileSize - 1), width_, 1);
    }

    // The reading stopped because the user cancelled: the rows stored so far go, and the image
    // holds no picture again (a tiled one 0 x 0, a plain one the blank pixel of a new image), its
    // memory given back at once.
    void Abandon()
    {
        if constexpr (kTiled) {
            image_.Resize(0, 0);
        } else if (image_.Resize(1, 1)) {
            std::memset(image_.Pixels(), 0, size_t(image_.Stride()));
        }
        row_.reset();
        bytes_ = 0;
        width_ = 0;
    }

private:
    TImage& image_;
    std::unique_ptr<uint32_t[]> row_;
    size_t bytes_ = 0;
    int width_ = 0;
};

// Clears the bits of a 1-bit row's last byte that lie beyond the width.
inline void ClearSpareBits(uint8_t* row, int width)
{
    if (width & 7)
        row[width / 8] &= uint8_t((1u << (width & 7)) - 1);
}

} // namespace reru
