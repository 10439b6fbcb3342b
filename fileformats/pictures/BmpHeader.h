#pragma once
// The two headers at the start of a BMP file (the 14-byte file header and the information header
// that follows it), read and checked before a pixel is touched.

#include <cstdint>

namespace reru {

class CFileSeek;

// Largest side a BMP reader takes; wider than any picture the program can hold.
inline constexpr int kBmpMaxSide = 1 << 20;

struct TBmpHeader {
    uint32_t offBits = 0;      // where the rows start, from the start of the file
    uint32_t infoSize = 0;     // 40 or a later, longer header
    int32_t width = 0;
    int32_t height = 0;        // rows, always positive
    bool topDown = false;      // a negative stored height: the top row comes first
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    int32_t xPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    int paletteCount = 0;      // entries of the colour table (colours used, or the default)
    int64_t stride = 0;        // bytes of one stored row
};

// Reads both headers and checks them against the file: "BM", an information header of at least
// 40 bytes, sides of 1 .. kBmpMaxSide, a colour table of at most 256 entries that ends before the
// rows, and rows that start past it and end inside the file. Leaves the stream just after the
// information header. False for anything else.
bool ReadBmpHeader(CFileSeek& file, TBmpHeader& header);

// Reads the colour table (4 bytes an entry: blue, green, red, reserved) into 256 entries, those
// past the table left 0, and moves to the first row. False on a short read.
bool ReadBmpPalette(CFileSeek& file, const TBmpHeader& header, uint32_t palette[256]);

// Moves from the end of the information header to the first row without reading the table.
bool SkipToBmpRows(CFileSeek& file, const TBmpHeader& header);

} // namespace reru
