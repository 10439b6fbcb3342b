#pragma once
// Packed device-independent bitmaps (information header, colour table, rows padded to 4 bytes),
// the form in which images travel over the clipboard. The reader trusts nothing in the header:
// every size, count and offset is checked against the bytes present before a pixel is read.

#include <cstddef>
#include <cstdint>

namespace reru {

class CImage1;
class CImage8;
class CImage32;

inline constexpr int kDibInfoHeaderSize = 40;

// A row of `bits` bits takes ceiling(bits / 8) bytes rounded up to a multiple of 4; the padding
// is 32 - (bits mod 32) bits, or 0 for a multiple of 32. False for a negative or absurd width.
bool DibStride(int64_t bits, int64_t& stride, int& paddingBits);
int DibStride(int bits);

// Number of colour-table entries of a header: for a 12-byte core header 1 << its bit count;
// otherwise the used-colour count, or when that is 0, 1 << bit count up to 8 bits and 0 above.
// Any result above 256 gives 0. `size` is the number of header bytes present; too few give 0.
int DibColorCount(const uint8_t* header, size_t size);

// Offset of the first pixel byte from the header: header size, colour table and, for bit-field
// compression with a 40-byte header, the three masks that follow it. `is565` tells whether
// 16-bit bit-field data has the green mask 0x07E0. Returns 0 when the header is too short.
size_t DibBits(const uint8_t* header, size_t size, bool& is565);

// A reader over one packed bitmap held in memory that it does not own.
class CDIB {
public:
    CDIB(const uint8_t* data, size_t size);
    // For a bitmap whose file header names where its rows start: `bitsOffset` counts from the
    // start of the information header and must lie past the colour table; 0 computes it as above.
    CDIB(const uint8_t* data, size_t size, size_t bitsOffset);

    // False when the bitmap is damaged, truncated or of a kind the reader does not take
    // (core headers, run-length or other compressed rows, bit counts other than 1, 4, 8, 16,
    // 24 and 32); nothing can then be decoded.
    bool IsValid() const { return valid_; }
    int BitCount() const { return bitCount_; }
    int Width() const { return width_; }
    // Always positive; rows stored top-down are read as such.
    int Height() const { return height_; }
    int ColorCount() const { return colorCount_; }
    bool Is565() const { return is565_ != 0; }
    uint32_t PaletteEntry(int i) const { return (i >= 0 && i < 256) ? palette_[i] : 0; }

    // Each decoder needs a valid bitmap of its bit count and a target of the bitmap's size, and
    // returns false, leaving the target alone, otherwise.
    // 1-bit: a DIB bit 0 (black in the program's own tables) becomes a set pixel.
    bool DecodeTo1(CImage1& image) const;
    // 8-bit: 255 minus the grey level of each pixel's table colour.
    bool DecodeTo8(CImage8& image) const;
    // 16-bit (5-5-5 or 5-6-5) and 24-bit give opaque pixels; 32-bit keeps the fourth byte.
    bool DecodeTo32(CImage32& image) const;
    // 1-, 4- and 8-bit: each pixel's table colour, opaque. An index past the table's entries
    // reads the grey of its own value, never memory beyond the table.
    bool DecodeIndexedTo32(CImage32& image) const;

private:
    const uint8_t* Row(int y) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bitCount_ = 0;
    uint8_t is565_ = 0;
    int32_t colorCount_ = 0;
    uint32_t palette_[256];
    const uint8_t* bits_ = nullptr;
    const uint8_t* header_ = nullptr;
    int64_t stride_ = 0;
    bool topDown_ = false;
    bool valid_ = false;
};


} // namespace reru
