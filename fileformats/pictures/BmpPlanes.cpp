/*
 * Decodes uncompressed BMP files of 24, 8 and 1 bit into plain or tiled images. The public
 * functions only choose a pixel kind and an image type; ReadBmpRows does the work for them. It
 * checks the header, turns the palette into lookup tables once, then reads, converts and stores
 * one row at a time through a row target. A file whose depth differs from the requested kind is
 * refused, not converted.
 */
#include "fileformats/pictures/BmpPlanes.h"

#include <memory>
#include <new>

#include "fileformats/pictures/BmpHeader.h"
#include "fileformats/pictures/RowTarget.h"
#include "foundation/FileSeek.h"
#include "foundation/OneBitRows.h"
#include "image/PixelValues.h"
#include "image/Units.h"

namespace reru {
namespace {

enum class TBmpKind { Rgb24, Color8, Gray8, Mono1 };

int BitCountOf(TBmpKind kind)
{
    switch (kind) {
    case TBmpKind::Rgb24: return 24;
    case TBmpKind::Color8:
    case TBmpKind::Gray8: return 8;
    case TBmpKind::Mono1: return 1;
    }
    return 0;
}

// Per kind, the table that turns a stored index or byte into the row's value.
struct TBmpTables {
    // Color8 uses the colours, Gray8 the ink values and Mono1 the invert flag; Rgb24 needs none of
    // them. With 256 entries, any stored byte is a valid index.
    uint32_t colour[256] = {};
    uint8_t ink[256] = {};
    bool invert = false;
};

void BuildTables(TBmpKind kind, const uint32_t palette[256], TBmpTables& t)
{
    switch (kind) {
    case TBmpKind::Color8:
        // The fourth palette byte is overridden by full opacity. Indexes past the file's table
        // come out as opaque black, because ReadBmpPalette left those entries 0.
        for (int i = 0; i < 256; ++i)
            t.colour[i] = palette[i] | 0xFF000000u;
        break;
    case TBmpKind::Gray8:
        // Ink runs opposite to brightness: a mean of 255 becomes 0 and a mean of 0 becomes 255.
        for (int i = 0; i < 256; ++i)
            t.ink[i] = uint8_t(255 - PixelMean(&palette[i]));
        break;
    case TBmpKind::Mono1:
        // A set bit in the finished row stands for the darker of the two colours. With black as
        // entry 0 and white as entry 1 the stored bits are therefore inverted; with equal lumas
        // they stay.
        t.invert = PixelLuma(&palette[0]) < PixelLuma(&palette[1]);
        break;
    case TBmpKind::Rgb24:
        break;
    }
}

template <class TTarget>
void ConvertRow(TBmpKind kind, const TBmpTables& t, const uint8_t* in, int width, TTarget& target)
{
    switch (kind) {
    case TBmpKind::Rgb24: {
        auto* out = reinterpret_cast<uint32_t*>(target.Row());
        // The file stores blue, green, red: the bytes 10, 20, 30 (hex) become FF302010.
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
        break;
    }
    case TBmpKind::Color8: {
        auto* out = reinterpret_cast<uint32_t*>(target.Row());
        for (int x = 0; x < width; ++x)
            out[x] = t.colour[in[x]];
        break;
    }
    case TBmpKind::Gray8: {
        uint8_t* out = target.RowBytes();
        for (int x = 0; x < width; ++x)
            out[x] = t.ink[in[x]];
        break;
    }
    case TBmpKind::Mono1: {
        uint8_t* out = target.RowBytes();
        // Rounded up to whole bytes: a width of 10 takes 2 bytes, of which 6 bits are spare.
        const int bytes = (width + 7) / 8;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b = t.invert ? uint8_t(~in[i]) : in[i];
            ReverseBits(&b);
            out[i] = b;
        }
        // Inverting can set the padding bits behind the last pixel, so they are cleared after the
        // conversion.
        ClearSpareBits(out, width);
        break;
    }
    }
}

template <class TImage>
bool ReadBmpRows(TBmpKind kind, TImage& image, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    // Set before anything can fail, so the caller has a usable resolution even on false or when
    // the file states none.
    dpi = 96;
    CFileSeek file;
    if (!file.OpenRead(path))
        return false;
    TBmpHeader h;
    if (!ReadBmpHeader(file, h) || h.compression != 0 || h.bitCount != BitCountOf(kind))
        return false;
    if (h.xPelsPerMeter > 0)
        dpi = PelsPerMeterToDpi(h.xPelsPerMeter);
    uint32_t palette[256];
    if (!ReadBmpPalette(file, h, palette))
        return false;
    TBmpTables tables;
    BuildTables(kind, palette, tables);

    // A failed allocation gives null and ends in false below instead of an exception.
    std::unique_ptr<uint8_t[]> stored(new (std::nothrow) uint8_t[size_t(h.stride)]);
    CRowTarget<TImage> target(image);
    if (!stored || !target.Begin(h.width, h.height))
        return false;
    for (int i = 0; i < h.height; ++i) {
        if (!file.Read(stored.get(), int32_t(h.stride)))
            return false;
        ConvertRow(kind, tables, stored.get(), h.width, target);
        // Rows are usually stored bottom first: with 4 rows, the first one read goes to row 3 and
        // the last to row 0.
        target.Store(h.topDown ? i : h.height - 1 - i);
        if (!ProgressStep(progress, i, h.height)) {
            target.Abandon();
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadBmp24(CImage32& target, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    return ReadBmpRows(TBmpKind::Rgb24, target, path, dpi, progress);
}
bool ReadBmp24(CImageTile32& target, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    return ReadBmpRows(TBmpKind::Rgb24, target, path, dpi, progress);
}
bool ReadBmp8Color(CImage32& target, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    return ReadBmpRows(TBmpKind::Color8, target, path, dpi, progress);
}
bool ReadBmp8Color(CImageTile32& target, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    return ReadBmpRows(TBmpKind::Color8, target, path, dpi, progress);
}
// An 8-bit file does not decide between colour and grey itself: this reader reduces the palette to
// ink bytes, ReadBmp8Color expands it to 32-bit pixels, and the caller picks.
bool ReadBmp8Gray(CImage8& target, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    return ReadBmpRows(TBmpKind::Gray8, target, path, dpi, progress);
}
bool ReadBmp8Gray(CImageTile8& target, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    return ReadBmpRows(TBmpKind::Gray8, target, path, dpi, progress);
}
bool ReadBmp1(CImage1& target, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    return ReadBmpRows(TBmpKind::Mono1, target, path, dpi, progress);
}
bool ReadBmp1(CImageTile1& target, const std::wstring& path, int& dpi, TProgressFunc progress)
{
    return ReadBmpRows(TBmpKind::Mono1, target, path, dpi, progress);
}

} // namespace reru
