/*
 * Turns a row source of any of the three depths into a TIFF file in one forward pass. Every offset
 * is worked out from the size and depth before the file is opened, so nothing is patched
 * afterwards. The rows are then pulled one at a time, converted in a single line buffer and
 * appended. The tiled-image overloads only wrap their image in a row source and delegate.
 */
#include "fileformats/export/TiffWriter.h"

#include <memory>
#include <new>

#include "fileformats/export/PixelRules.h"
#include "foundation/FileSeek.h"

namespace reru {
namespace {

enum : uint16_t { kShort = 3, kLong = 4, kRational = 5 };

constexpr uint32_t kDirectoryAt = 8;
// Must equal the number of entries written below, since the offsets of all later data derive from
// it: 8 + 2 + 12 * 11 + 4 = 146.
constexpr uint16_t kEntryCount = 11;
// The header, the directory and the next-directory offset: where the extra values begin.
constexpr uint32_t kExtrasAt = kDirectoryAt + 2 + 12 * kEntryCount + 4;

} // namespace

bool WriteTiffEntry(CFileSeek& file, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    return file.WriteValue(tag, 2) && file.WriteValue(type, 2) && file.WriteValue(count, 4) &&
           file.WriteValue(value, 4);
}

bool WriteTiffRows(CRowSource& rows, const std::wstring& path, int dpi, TProgressFunc progress)
{
    const int width = rows.Width();
    const int height = rows.Height();
    const int bits = rows.Bits();
    if (width < 1 || height < 1 || (bits != 32 && bits != 8 && bits != 1))
        return false;
    const bool colour = bits == 32;
    // Packed 1-bit rows round up to whole bytes: a width of 10 gives (10 + 7) / 8 = 2.
    const uint64_t rowBytes = colour ? 3 * uint64_t(width) : bits == 8 ? uint64_t(width) : (uint64_t(width) + 7) / 8;
    // Colour files keep their three BitsPerSample values first; each resolution is two LONGs.
    const uint32_t xResAt = kExtrasAt + (colour ? 6 : 0);
    const uint32_t yResAt = xResAt + 8;
    const uint32_t stripAt = yResAt + 8;
    const uint64_t stripBytes = rowBytes * uint64_t(height);
    // Strip offset and length are stored as 32-bit fields, so a larger picture is refused before a
    // file is opened.
    if (stripAt + stripBytes > UINT32_MAX)
        return false;
    std::unique_ptr<uint8_t[]> line(new (std::nothrow) uint8_t[size_t(rowBytes)]);
    if (!line)
        return false;

    CFileSeek file;
    if (!file.OpenWrite(path))
        return false;
    const uint8_t head[8] = {'I', 'I', 42, 0, kDirectoryAt, 0, 0, 0};
    file.Write(head, sizeof head);
    file.WriteValue(kEntryCount, 2);
    // TIFF wants the entries in ascending tag order.
    WriteTiffEntry(file, 256, kLong, 1, uint32_t(width));
    WriteTiffEntry(file, 257, kLong, 1, uint32_t(height));
    // Three SHORTs take 6 bytes and do not fit the 4-byte value field, so colour stores their
    // offset instead.
    WriteTiffEntry(file, 258, kShort, colour ? 3 : 1, colour ? kExtrasAt : uint32_t(bits));
    WriteTiffEntry(file, 259, kShort, 1, 1);
    WriteTiffEntry(file, 262, kShort, 1, colour ? 2 : 0);
    WriteTiffEntry(file, 273, kLong, 1, stripAt);
    WriteTiffEntry(file, 277, kShort, 1, colour ? 3 : 1);
    WriteTiffEntry(file, 279, kLong, 1, uint32_t(stripBytes));
    WriteTiffEntry(file, 282, kRational, 1, xResAt);
    WriteTiffEntry(file, 283, kRational, 1, yResAt);
    WriteTiffEntry(file, 296, kShort, 1, 2);
    file.WriteInt32(0);
    if (colour)
        for (int i = 0; i < 3; ++i)
            file.WriteValue(8, 2);
    // Numerator and denominator, once for x and once for y; in a grey file they land at 146 and
    // 154, and the strip starts at 162.
    for (int i = 0; i < 2; ++i) {
        file.WriteInt32(uint32_t(dpi));
        file.WriteInt32(1);
    }
    for (int y = 0; y < height && !file.HasWriteError(); ++y) {
        const void* row = rows.Row(y);
        if (!row) {
            file.Discard();
            return false;
        }
        uint8_t* out = line.get();
        if (colour) {
            const auto* in = static_cast<const uint32_t*>(row);
            for (int x = 0; x < width; ++x, out += 3) {
                const uint32_t c = OverWhite(in[x]);
                out[0] = uint8_t(c >> 16);
                out[1] = uint8_t(c >> 8);
                out[2] = uint8_t(c);
            }
        } else if (bits == 8) {
            std::memcpy(out, row, size_t(rowBytes));
        } else {
            const auto* in = static_cast<const uint8_t*>(row);
            // The source keeps the leftmost pixel in the lowest bit, while TIFF without a
            // FillOrder entry expects it in the highest.
            for (uint64_t i = 0; i < rowBytes; ++i)
                out[i] = MsbFirst(in[i]);
        }
        file.Write(line.get(), int32_t(rowBytes));
        ProgressStep(progress, y, height);
    }
    // Results of the single writes above are not checked; a failure among them is caught here,
    // before Close.
    if (file.HasWriteError()) {
        file.Discard();
        return false;
    }
    return file.Close();
}

bool WriteTiffLayer(const CImageTile32& image, const std::wstring& path, int dpi, TProgressFunc progress)
{
    CTileRows rows(image);
    return WriteTiffRows(rows, path, dpi, progress);
}

bool WriteTiffLayer(const CImageTile8& image, const std::wstring& path, int dpi, TProgressFunc progress)
{
    CTileRows rows(image);
    return WriteTiffRows(rows, path, dpi, progress);
}

bool WriteTiffLayer(const CImageTile1& image, const std::wstring& path, int dpi, TProgressFunc progress)
{
    CTileRows rows(image);
    return WriteTiffRows(rows, path, dpi, progress);
}

} // namespace reru
