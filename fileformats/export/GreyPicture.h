#pragma once
// A flattened colour picture that holds nothing a grey or black-and-white file would lose, and its
// rows as the ink those files are written from. A picture is grey when every pixel is opaque with
// red, green and blue equal; black-and-white when each is moreover 0 or 255. Ink is the writers'
// own: 8 bits 255 - grey, 1 bit set where the pixel is black.

#include <cstdint>
#include <memory>

#include "fileformats/export/RowSource.h"
#include "image/ImageTile.h"

namespace reru {

enum class EGreyLevels { kColour, kGrey, kBlackWhite };

// What the picture holds; an empty picture is black-and-white.
EGreyLevels GreyLevelsOf(const CImageTile32& picture);

// The rows of a grey picture as 8-bit or 1-bit ink (1 bit: the pixel's red below 128 sets it, so
// a black-and-white picture comes out exactly). Bits past the width are clear.
class CGreyInkRows : public CRowSource {
public:
    CGreyInkRows(const CImageTile32& picture, int bits);
    int Width() const override { return colour_.Width(); }
    int Height() const override { return colour_.Height(); }
    int Bits() const override { return bits_; }
    const void* Row(int y) override;

private:
    CTileRows<CImageTile32> colour_;
    int bits_;
    std::unique_ptr<uint8_t[]> ink_;
};

} // namespace reru
