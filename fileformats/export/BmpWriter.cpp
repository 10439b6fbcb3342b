/*
 * Writes rows of pixels as an uncompressed BMP: the layout is computed first, then header, palette
 * and rows go out in file order through one reused line buffer. The size checks and the allocation
 * come before the file is opened, so their failure has nothing to undo. After that, a missing row
 * or a write error discards the output. The layer functions only wrap their image in a row source.
 */
#include "fileformats/export/BmpWriter.h"

#include <cstdint>
#include <memory>
#include <new>

#include "fileformats/export/PixelRules.h"
#include "foundation/FileSeek.h"
#include "imaging/Dib.h"
#include "image/Units.h"

namespace reru {
namespace {

// The 14-byte file header plus the 40-byte info header.
constexpr uint32_t kHeaderSize = 54;

struct TBmpLayout {
    int bits = 0;
    uint32_t offBits = 0;
    uint32_t colours = 0;
    int64_t stride = 0;
    int dataBytes = 0;  // bytes of pixel data in a row, before the padding
};

// Derives the file's depth and offsets from the source's depth. An 8-bit file has 256 palette
// entries of 4 bytes, so its pixels start at 54 + 1024 = 1078; a 1-bit file starts at 54 + 8 = 62.
// False when DibStride rejects the width.
bool Layout(int bits, int width, TBmpLayout& l)
{
    l.bits = bits == 32 ? 24 : bits;
    l.colours = l.bits == 8 ? 256 : l.bits == 1 ? 2 : 0;
    l.offBits = kHeaderSize + 4 * l.colours;
    int padding = 0;
    if (!DibStride(int64_t(width) * l.bits, l.stride, padding))
        return false;
    // Rounds up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2.
    l.dataBytes = int((int64_t(width) * l.bits + 7) / 8);
    return true;
}

// Low byte first, as BMP requires; p is taken by reference and moves on, so successive calls fill
// adjacent fields.
void Put16(uint8_t*& p, uint32_t v)
{
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}
void Put32(uint8_t*& p, uint32_t v)
{
    Put16(p, v & 0xFFFF);
    Put16(p, v >> 16);
}

} // namespace

bool WriteBmpRows(CRowSource& rows, const std::wstring& path, int dpi, TProgressFunc progress)
{
    const int width = rows.Width();
    const int height = rows.Height();
    TBmpLayout l;
    if (width < 1 || height < 1 || !Layout(rows.Bits(), width, l))
        return false;
    // Computed in 64 bits because the header's size fields hold only 32; a larger file is refused,
    // which makes the casts below lossless.
    const uint64_t imageSize = uint64_t(l.stride) * uint64_t(height);
    const uint64_t fileSize = l.offBits + imageSize;
    if (fileSize > UINT32_MAX)
        return false;
    // The trailing parentheses zero the buffer. Rows overwrite only their data bytes, so the
    // padding stays zero: a 5-pixel 24-bit row has 15 data bytes and 1 of padding.
    std::unique_ptr<uint8_t[]> line(new (std::nothrow) uint8_t[size_t(l.stride)]());
    if (!line)
        return false;

    uint8_t header[kHeaderSize];
    uint8_t* p = header;
    *p++ = 'B';
    *p++ = 'M';
    Put32(p, uint32_t(fileSize));
    Put32(p, 0);
    Put32(p, l.offBits);
    Put32(p, 40);
    Put32(p, uint32_t(width));
    // A positive height declares the rows bottom-up, which the row loop must match.
    Put32(p, uint32_t(height));
    Put16(p, 1);
    Put16(p, uint32_t(l.bits));
    Put32(p, 0);
    // The format allows an image size of 0 for uncompressed data.
    Put32(p, l.bits == 1 ? 0 : uint32_t(imageSize));
    const uint32_t ppm = uint32_t(DpiToPelsPerMeter(dpi));
    Put32(p, ppm);
    Put32(p, ppm);
    Put32(p, l.colours);
    Put32(p, l.colours);

    CFileSeek file;
    if (!file.OpenWrite(path))
        return false;
    file.Write(header, kHeaderSize);
    if (l.bits == 8) {
        uint8_t palette[4 * 256];
        for (int i = 0; i < 256; ++i) {
            palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = uint8_t(i);
            palette[4 * i + 3] = 0;
        }
        file.Write(palette, sizeof palette);
    } else if (l.bits == 1) {
        // Entries are blue, green, red and a reserved byte: index 0 is black and 1 white, hence
        // the inverted ink bits below.
        const uint8_t palette[8] = {0, 0, 0, 0, 255, 255, 255, 0};
        file.Write(palette, sizeof palette);
    }
    // Write results are not tested one by one: the error state ends the loop and is tested again
    // after it, which also covers the last row.
    for (int i = 0; i < height && !file.HasWriteError(); ++i) {
        const int y = height - 1 - i;
        const void* row = rows.Row(y);
        if (!row) {
            file.Discard();
            return false;
        }
        uint8_t* out = line.get();
        if (l.bits == 24) {
            const auto* in = static_cast<const uint32_t*>(row);
            for (int x = 0; x < width; ++x, out += 3) {
                const uint32_t c = OverWhite(in[x]);
                // The lowest byte of the composited colour is blue, the first byte BMP expects.
                out[0] = uint8_t(c);
                out[1] = uint8_t(c >> 8);
                out[2] = uint8_t(c >> 16);
            }
        } else if (l.bits == 8) {
            const auto* in = static_cast<const uint8_t*>(row);
            for (int x = 0; x < width; ++x)
                out[x] = uint8_t(255 - in[x]);
        } else {
            const auto* in = static_cast<const uint8_t*>(row);
            // Ink byte 0x01 (leftmost pixel inked) inverts to 0xFE and reverses to 0x7F, whose top
            // bit 0 selects black.
            for (int i8 = 0; i8 < l.dataBytes; ++i8)
                out[i8] = MsbFirst(uint8_t(~in[i8]));
        }
        file.Write(line.get(), int32_t(l.stride));
        ProgressStep(progress, i, height);
    }
    if (file.HasWriteError()) {
        file.Discard();
        return false;
    }
    return file.Close();
}

bool WriteBmpLayer(const CImageTile32& image, const std::wstring& path, int dpi, TProgressFunc progress)
{
    CTileRows rows(image);
    return WriteBmpRows(rows, path, dpi, progress);
}

bool WriteBmpLayer(const CImageTile8& image, const std::wstring& path, int dpi, TProgressFunc progress)
{
    CTileRows rows(image);
    return WriteBmpRows(rows, path, dpi, progress);
}

bool WriteBmpLayer(const CImageTile1& image, const std::wstring& path, int dpi, TProgressFunc progress)
{
    CTileRows rows(image);
    return WriteBmpRows(rows, path, dpi, progress);
}

} // namespace reru
