#include "fileformats/pictures/PngPlanes.h"

#include <memory>
#include <new>

#include <png.h>

#include "fileformats/pictures/RowTarget.h"

namespace reru {
namespace {

// libpng refuses larger sides by default; the check keeps the sizes in int range regardless.
constexpr uint32_t kMaxSide = 1u << 20;

// Hands each decoded row to the target: a plain file's rows are converted straight into the
// target's row buffer; an interlaced file's pass rows are converted into a scratch row and spread
// over the blocks they stand for until later passes come, and each tile row is compacted once a
// pass has gone past it: a flat picture is flat after the first pass and makes no tile again.
// A report the progress function answers with false (the user cancelled) ends the reading there
// and leaves the target without a picture.
template <class TImage, class Convert>
bool ReadInto(CPngDecoder& decoder, CRowTarget<TImage>& target, TProgressFunc progress, Convert convert)
{
    using Pixel = typename CRowTarget<TImage>::Pixel;
    const int width = int(decoder.Width());
    const int height = int(decoder.Height());
    const uint64_t total = decoder.RowCount();
    std::unique_ptr<Pixel[]> scratch;
    if (decoder.Interlace() != PNG_INTERLACE_NONE) {
        scratch.reset(new (std::nothrow) Pixel[size_t(width)]);
        if (!scratch)
            return false;
    }
    uint64_t done = 0;
    bool lost = false;
    bool cancelled = false;
    int lastPass = -1;
    int lastTileRow = -1;
    const int tileShift = CRowTarget<TImage>::kTiled ? 7 : 0;
    const bool read = decoder.ReadRows([&](const CPngDecoder::TRow& row) {
        if (!scratch) {
            convert(row.data, target.Row(), width);
            target.Store(row.y);
        } else {
            const int tileRow = row.y >> tileShift;
            if (lastTileRow >= 0 && (row.pass != lastPass || tileRow != lastTileRow))
                target.CompactTileRowOf(lastTileRow << tileShift);
            lastPass = row.pass;
            lastTileRow = tileRow;
            convert(row.data, scratch.get(), row.count);
            for (int y = row.y; y < row.y + row.blockH && y < height; ++y)
                if (!target.StoreSpread(y, row.x0, row.dx, row.blockW, row.count, scratch.get()))
                    lost = true;
        }
        if (!ProgressStep(progress, int(done), int(total))) {
            cancelled = true;
            return false;
        }
        ++done;
        return true;
    });
    if (cancelled) {
        target.Abandon();
        return false;
    }
    if (read && lastTileRow >= 0)
        target.CompactTileRowOf(lastTileRow << tileShift);
    return read && !lost;
}

template <class TImage>
bool ReadColour(CPngDecoder& decoder, TImage& image, TProgressFunc progress)
{
    if (!decoder.IsOpen() || decoder.Width() > kMaxSide ||
        decoder.Height() > kMaxSide)
        return false;
    CRowTarget<TImage> target(image);
    if (!target.Begin(int(decoder.Width()), int(decoder.Height())))
        return false;
    uint32_t table[256];
    decoder.ColorTable(table);
    const int channels = decoder.Channels();
    return ReadInto(decoder, target, progress, [&](const uint8_t* in, uint32_t* out, int count) {
        if (channels == 3) {
            for (int x = 0; x < count; ++x, in += 3)
                out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        } else if (channels == 2) {
            for (int x = 0; x < count; ++x, in += 2)
                out[x] = (uint32_t(in[1]) << 24) | uint32_t(in[0]) * 0x010101u;
        } else if (channels == 4) {
            for (int x = 0; x < count; ++x, in += 4)
                out[x] = (uint32_t(in[3]) << 24) | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        } else {
            for (int x = 0; x < count; ++x)
                out[x] = table[in[x]];
        }
    });
}

template <class TImage>
bool ReadGrey(CPngDecoder& decoder, TImage& image, TProgressFunc progress)
{
    if (!decoder.IsPlainGrey() || decoder.Width() > kMaxSide || decoder.Height() > kMaxSide)
        return false;
    CRowTarget<TImage> target(image);
    if (!target.Begin(int(decoder.Width()), int(decoder.Height())))
        return false;
    return ReadInto(decoder, target, progress, [](const uint8_t* in, uint8_t* out, int count) {
        for (int x = 0; x < count; ++x)
            out[x] = uint8_t(255 - in[x]);
    });
}

} // namespace

bool ReadPngImage(CPngDecoder& decoder, CImage32& target, TProgressFunc progress)
{
    return ReadColour(decoder, target, progress);
}
bool ReadPngImage(CPngDecoder& decoder, CImageTile32& target, TProgressFunc progress)
{
    return ReadColour(decoder, target, progress);
}
bool CopyPngToGray8(CPngDecoder& decoder, CImage8& target, TProgressFunc progress)
{
    return ReadGrey(decoder, target, progress);
}
bool CopyPngToGray8(CPngDecoder& decoder, CImageTile8& target, TProgressFunc progress)
{
    return ReadGrey(decoder, target, progress);
}

} // namespace reru
