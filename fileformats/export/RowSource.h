#pragma once
// A picture handed to a writer one row at a time, so that a writer never needs the whole picture
// in one block: a tiled image gives its rows through its tiles, a compositor could give its strips.
// Rows come in the images' own layouts: 32 bits B, G, R, A values; 8 bits one byte a pixel;
// 1 bit pixel x in bit x mod 8 of byte x / 8 (least significant first), 8 pixels a byte.

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "image/Image32.h"
#include "image/ImageTile.h"

namespace reru {

class CRowSource {
public:
    virtual ~CRowSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // 32, 8 or 1.
    virtual int Bits() const = 0;
    // Row y (0 at the top, any order), pixels 0 .. width - 1 (1 bit: whole bytes). Null on
    // failure. The row stays valid until the next call.
    virtual const void* Row(int y) = 0;
};

// The rows of a tiled image, read out of its tiles into a buffer of its own; a tile without
// pixels reads as its fill value (for 1 bit, 0xFF bytes for a set fill).
template <class TTile>
class CTileRows : public CRowSource {
public:
    explicit CTileRows(const TTile& image)
        : image_(image),
          buffer_(image.Width() > 0 ? new (std::nothrow) uint8_t[size_t(image.LineBytes())] : nullptr)
    {
    }
    int Width() const override { return image_.Width(); }
    int Height() const override { return image_.Height(); }
    int Bits() const override
    {
        if constexpr (TTile::kIs32)
            return 32;
        else if constexpr (TTile::kIs8)
            return 8;
        else
            return 1;
    }
    const void* Row(int y) override
    {
        if (!buffer_)
            return nullptr;
        return image_.ReadLine(reinterpret_cast<typename TTile::Pixel*>(buffer_.get()), 0, y, image_.Width());
    }

private:
    const TTile& image_;
    std::unique_ptr<uint8_t[]> buffer_;
};

// The rows of a plain 32-bit image, read in place.
class CImageRows : public CRowSource {
public:
    explicit CImageRows(const CImage32& image) : image_(image) {}
    int Width() const override { return image_.Width(); }
    int Height() const override { return image_.Height(); }
    int Bits() const override { return 32; }
    const void* Row(int y) override { return image_.GetLine(0, y); }

private:
    const CImage32& image_;
};

} // namespace reru
