#pragma once
// Opens a PNG file and prepares libpng to read its rows: checks the signature, reads the header,
// chooses the transformations and tells its user how the rows will look. Rows carry 8-bit
// samples: grey (1, 2 and 4 bits widened), palette indices, RGB, grey with alpha or RGBA; 16-bit
// samples are cut to 8. A transparent colour that a grey or RGB file names becomes an alpha
// channel (grey with alpha, RGBA), matched at the file's own depth before any sample is widened
// or cut; a palette's alpha values come with its colour table. No gamma, background or colour
// profile is applied, and the file's own resolution is not read. Every libpng error comes back as
// false.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct png_struct_def;
struct png_info_def;

namespace reru {

class CPngDecoder {
public:
    CPngDecoder() = default;
    ~CPngDecoder();
    CPngDecoder(const CPngDecoder&) = delete;
    CPngDecoder& operator=(const CPngDecoder&) = delete;

    // True when the file is a PNG whose header could be read; the decoder then holds the open
    // file and libpng's structures. On false it holds nothing.
    bool Open(const std::wstring& path);
    // Reads the header into the fields and sets the transformations; called by Open.
    bool ReadHeader();

    bool IsOpen() const { return png_ != nullptr; }
    // 600 once open, whatever resolution the file states.
    int Dpi() const { return dpi_; }
    // Bits per pixel of the rows as this decoder describes them: 8 (grey or palette), 24 (RGB) or
    // 32 (RGBA, and grey with alpha, whose rows hold two samples a pixel).
    int Bpp() const { return bpp_; }
    // Samples a pixel of the rows: 1 (grey or palette index), 2 (grey and alpha), 3 (RGB) or 4
    // (RGBA).
    int Channels() const { return channels_; }
    // Grey rows without any transparency: what an 8-bit ink layer holds as it is. A grey file
    // with a transparent colour is not, as ink has no room for the alpha.
    bool IsPlainGrey() const;
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    int ColorType() const { return colorType_; }
    int Interlace() const { return interlace_; }
    png_struct_def* Png() const { return png_; }
    png_info_def* Info() const { return info_; }

    // The 256 colours that 8-bit rows index: the palette's colours for a palette file (entries
    // past its end opaque black), with the alpha values of its transparency chunk (entries past
    // the chunk's end opaque); opaque grey levels otherwise.
    void ColorTable(uint32_t table[256]) const;

    // Reads every row and hands each to `row`. A plain file gives its rows top row first, each
    // whole (pass 0, x0 0, dx 1, count the width). An interlaced file gives the rows of its seven
    // passes as they are stored, never the whole picture at once: the `count` pixels of a pass row
    // belong at columns x0, x0 + dx, ... of row y, and passes without pixels are skipped. Until
    // later passes come, each such pixel stands for the block of blockW x blockH pixels at its
    // place (plain rows: 1 x 1), as a picture shown while it loads would be. `row` answers
    // false to stop the reading there (the decoder is then done with). False on any libpng
    // error (damaged or truncated data), when no file is open, when the rows were read already,
    // or when `row` stopped the reading.
    struct TRow {
        int pass;
        int y;
        int x0;
        int dx;
        int count;
        int blockW;
        int blockH;
        const uint8_t* data;
    };
    using RowFunc = std::function<bool(const TRow& row)>;
    bool ReadRows(const RowFunc& row);
    // Rows the reading hands over in all: the height, or the rows of all passes together.
    uint64_t RowCount() const;

private:
    void Release();

    std::FILE* stream_ = nullptr;
    png_struct_def* png_ = nullptr;
    png_info_def* info_ = nullptr;
    int32_t dpi_ = 0;
    int32_t bpp_ = 0;
    int32_t channels_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    int32_t colorType_ = 0;
    int32_t interlace_ = 0;
    bool rowsRead_ = false;
    bool rowsDone_ = false;
    std::vector<uint8_t> rowBuffer_;
};

} // namespace reru
