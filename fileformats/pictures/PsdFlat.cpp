#include "fileformats/pictures/PsdFlat.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "fileformats/pictures/PsdFormat.h"
#include "fileformats/pictures/PsdZip.h"
#include "fileformats/pictures/RowTarget.h"
#include "foundation/OneBitRows.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"

namespace reru {
namespace {

constexpr uint16_t kThumbnailResource = 1036;
constexpr uint32_t kThumbnailHeaderSize = 28;

uint8_t Reversed(uint8_t b)
{
    ReverseBits(&b);
    return b;
}

// Opens a file and reads everything before the compression code of the flattened image. With
// `palette`, an indexed file's colours go there.
// `mergedTransparency`: the layer count says that the first channel past the colours is the
// flattened image's transparency.
bool OpenFlattened(CPsdStream& in, const std::wstring& path, TPsdHeader& h, uint8_t* palette, uint16_t& compression,
                   bool& mergedTransparency)
{
    if (!in.Open(path) || !PsdReadHeader(in, h) || !PsdIsReadableLayout(h))
        return false;
    if (!PsdReadColorModeData(in, h.mode == kPsdIndexed ? palette : nullptr))
        return false;
    if (!PsdWalkResources(in, nullptr) || !PsdSkipLayerSection(in, mergedTransparency) || !in.ReadU16(compression))
        return false;
    // Raw, PackBits and zip; the row prediction is known for 8-bit samples only.
    if (compression > kPsdZipPredicted || (compression == kPsdZipPredicted && h.depth != 8))
        return false;
    // The row byte counts of PackBits data: the planes are decoded as one stream each.
    return compression != kPsdPackBits || in.Skip(uint64_t(h.channels) * h.height * 2);
}

// Reads the rows of one plane in turn; a PackBits plane must end exactly with its last row. The
// zip codes make one stream of all the planes' rows, which ends with the last row of the file's
// last plane: a plane read before it has no end of its own.
class CPlaneRows {
public:
    CPlaneRows(CPsdStream& in, uint16_t compression, size_t rowBytes)
        : in_(in), compression_(compression), rowBytes_(rowBytes), row_(new (std::nothrow) uint8_t[rowBytes])
    {
        if (compression >= kPsdZip)
            zip_ = std::make_unique<CPsdZipRows>(in, compression == kPsdZipPredicted);
    }
    bool Ok() const { return row_ != nullptr && (!zip_ || zip_->Ok()); }
    const uint8_t* Next()
    {
        bool ok = false;
        if (zip_)
            ok = zip_->Next(row_.get(), rowBytes_);
        else if (compression_ == kPsdPackBits)
            ok = PsdDecodePlane(in_, state_, row_.get(), rowBytes_);
        else
            ok = in_.Read(row_.get(), rowBytes_);
        return ok ? row_.get() : nullptr;
    }
    void StartPlane() { state_ = TPackBitsState{}; }
    bool EndedExactly() const { return zip_ || state_.Idle(); }

private:
    CPsdStream& in_;
    uint16_t compression_;
    size_t rowBytes_;
    std::unique_ptr<uint8_t[]> row_;
    std::unique_ptr<CPsdZipRows> zip_;
    TPackBitsState state_;
};

// PackBits codes at most 128 bytes in 2, so a plane needs at least that share of the file; zip
// streams pack at most about a thousand to one.
bool PlanesFit(const CPsdStream& in, uint16_t compression, uint64_t planeBytes, int planes)
{
    const uint64_t need = planeBytes * uint64_t(planes);
    if (compression >= kPsdZip)
        return PsdZipCanHold(in.Remaining(), need);
    return compression == kPsdRaw ? need <= in.Remaining() : need <= in.Remaining() * 64;
}

// How many planes of the flattened image carry something for a 32-bit image.
int PlanesUsed(const TPsdHeader& h)
{
    switch (h.mode) {
    case kPsdBitmap:
    case kPsdIndexed: return 1;
    case kPsdGrayscale: return h.channels >= 2 ? 2 : 1;
    default: return h.channels >= 4 ? 4 : h.channels;
    }
}

// Whether a picture with transparency has its colours matted on white, as the merged picture of
// a layered file should: no colour byte lies below the white its pixel's transparency leaves
// (a transparent pixel is white). Some writers store plain colours there; a picture with one dark
// half-transparent pixel cannot be matted, and is taken as it is.
bool IsMattedOnWhite(const CImage32& image)
{
    for (int y = 0; y < image.Height(); ++y) {
        const uint32_t* line = image.PixelAtUnchecked(0, y);
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t white = 255 - (line[x] >> 24);
            if (((line[x] >> 16) & 0xFF) < white || ((line[x] >> 8) & 0xFF) < white || (line[x] & 0xFF) < white)
                return false;
        }
    }
    return true;
}

// A pixel of a layered file's composite with its colour taken off the white it was matted on.
uint32_t Unmatted(uint32_t pixel)
{
    const uint8_t a = uint8_t(pixel >> 24);
    if (a == 255)
        return pixel;
    if (a == 0)
        return 0;
    uint32_t out = uint32_t(a) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(PsdUnmatteFromWhite(uint8_t(pixel >> shift), a)) << shift;
    return out;
}

void ApplyPlane(const TPsdHeader& h, int channel, const uint8_t* in, uint32_t* out, const uint8_t* palette)
{
    const int width = int(h.width);
    switch (h.mode) {
    case kPsdBitmap:
        // Set bits are black; the first of eight pixels is the byte's top bit.
        for (int i = 0; i * 8 < width; ++i) {
            const uint8_t b = Reversed(in[i]);
            for (int k = 0; k < 8 && i * 8 + k < width; ++k)
                if ((b >> k) & 1)
                    out[i * 8 + k] = 0xFF000000u;
        }
        break;
    case kPsdGrayscale:
        for (int x = 0; x < width; ++x)
            out[x] = channel == 0 ? (out[x] & 0xFF000000u) | uint32_t(in[x]) * 0x010101u
                                  : (out[x] & 0x00FFFFFFu) | (uint32_t(in[x]) << 24);
        break;
    case kPsdIndexed:
        for (int x = 0; x < width; ++x)
            out[x] = 0xFF000000u | (uint32_t(palette[in[x]]) << 16) | (uint32_t(palette[256 + in[x]]) << 8) |
                     palette[512 + in[x]];
        break;
    default: {
        static const int kShift[4] = {16, 8, 0, 24};
        const int shift = kShift[channel];
        const uint32_t keep = ~(0xFFu << shift);
        for (int x = 0; x < width; ++x)
            out[x] = (out[x] & keep) | (uint32_t(in[x]) << shift);
        break;
    }
    }
}

} // namespace

bool ProbePsdDepth(const std::wstring& path, int& depth)
{
    CPsdStream in;
    TPsdHeader h;
    if (!in.Open(path) || !PsdReadHeader(in, h) || !PsdHasFileSignature(h))
        return false;
    depth = PsdBaseDepth(h);
    return true;
}

bool IsGrayscalePsd(const std::wstring& path)
{
    CPsdStream in;
    TPsdHeader h;
    return in.Open(path) && PsdReadHeader(in, h) && PsdHasFileSignature(h) && h.mode == kPsdGrayscale;
}

bool LoadPsdImage(const std::wstring& path, CImage32& image)
{
    CPsdStream in;
    TPsdHeader h;
    uint8_t palette[768] = {};
    uint16_t compression = 0;
    bool mergedTransparency = false;
    if (!OpenFlattened(in, path, h, palette, compression, mergedTransparency) || h.mode >= kPsdCmyk)
        return false;
    const int width = int(h.width);
    const int height = int(h.height);
    const size_t rowBytes = h.mode == kPsdBitmap ? size_t(width + 7) / 8 : size_t(width);
    if (!PlanesFit(in, compression, uint64_t(rowBytes) * uint64_t(height), PlanesUsed(h)))
        return false;
    if (!image.Resize(width, height) || image.Width() != width || image.Height() != height)
        return false;
    image.Fill(0xFFFFFFFFu);
    CPlaneRows rows(in, compression, rowBytes);
    if (!rows.Ok())
        return false;
    // Planes past those that carry something are not read at all.
    const int planes = PlanesUsed(h);
    for (int c = 0; c < planes; ++c) {
        rows.StartPlane();
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = rows.Next();
            if (!row)
                return false;
            ApplyPlane(h, c, row, image.PixelAtUnchecked(0, y), palette);
        }
        if (!rows.EndedExactly())
            return false;
    }
    if (mergedTransparency && h.mode == kPsdRgb && planes == 4 && IsMattedOnWhite(image))
        for (int y = 0; y < height; ++y) {
            uint32_t* line = image.PixelAtUnchecked(0, y);
            for (int x = 0; x < width; ++x)
                line[x] = Unmatted(line[x]);
        }
    return true;
}

bool LoadPsdPlanes(const std::wstring& path, CImage8* image8, CImage1* image1)
{
    CPsdStream in;
    TPsdHeader h;
    uint16_t compression = 0;
    bool mergedTransparency = false;
    if (!OpenFlattened(in, path, h, nullptr, compression, mergedTransparency))
        return false;
    const int depth = PsdBaseDepth(h);
    if (depth == 32 || (depth == 8 && !image8) || (depth == 1 && !image1))
        return false;
    const int width = int(h.width);
    const int height = int(h.height);
    const size_t rowBytes = depth == 1 ? size_t(width + 7) / 8 : size_t(width);
    if (!PlanesFit(in, compression, uint64_t(rowBytes) * uint64_t(height), 1))
        return false;
    if ((image8 && !image8->Resize(width, height)) || (image1 && !image1->Resize(width, height)))
        return false;
    CPlaneRows rows(in, compression, rowBytes);
    if (!rows.Ok())
        return false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows.Next();
        if (!row)
            return false;
        if (depth == 1) {
            uint8_t* out = image1->Pixels() + size_t(y) * size_t(image1->Stride());
            for (size_t i = 0; i < rowBytes; ++i)
                out[i] = Reversed(row[i]);
            ClearSpareBits(out, width);
        } else {
            uint8_t* out = image8->PixelAt(0, y);
            for (int x = 0; x < width; ++x)
                out[x] = uint8_t(255 - row[x]);
        }
    }
    return rows.EndedExactly();
}

bool LoadPsdThumbnail(const std::wstring& path, CImage32& image, int& width, int& height, TJpegDecoder decoder)
{
    width = 0;
    height = 0;
    bool decoded = false;
    CPsdStream in;
    TPsdHeader h;
    if (in.Open(path) && PsdReadHeader(in, h) && PsdHasFileSignature(h)) {
        width = int(h.width);
        height = int(h.height);
        auto visit = [&](uint16_t id, uint32_t size) {
            if (id != kThumbnailResource || decoded || size < kThumbnailHeaderSize)
                return true;
            uint32_t format = 0, w = 0, rows = 0, rowBytes = 0, total = 0, compressed = 0;
            uint16_t bits = 0, planes = 0;
            if (!in.ReadU32(format) || !in.ReadU32(w) || !in.ReadU32(rows) || !in.ReadU32(rowBytes) ||
                !in.ReadU32(total) || !in.ReadU32(compressed) || !in.ReadU16(bits) || !in.ReadU16(planes))
                return false;
            const uint64_t data = size - kThumbnailHeaderSize;
            if (format == 0) {
                // Raw rows: each must hold three bytes a pixel and all of them must be present.
                if (w < 1 || rows < 1 || uint64_t(rowBytes) < 3 * uint64_t(w) || uint64_t(rowBytes) * rows > data ||
                    !image.Resize(int(w), int(rows)) || image.Width() != int(w) || image.Height() != int(rows))
                    return true;
                std::vector<uint8_t> row(rowBytes);
                for (uint32_t y = 0; y < rows; ++y) {
                    if (!in.Read(row.data(), rowBytes))
                        return false;
                    uint32_t* out = image.PixelAtUnchecked(0, int(y));
                    for (uint32_t x = 0; x < w; ++x)
                        out[x] = 0xFF000000u | (uint32_t(row[3 * x]) << 16) | (uint32_t(row[3 * x + 1]) << 8) |
                                 row[3 * x + 2];
                }
                decoded = true;
            } else if (format == 1 && decoder && compressed > 0 && compressed <= data) {
                std::vector<uint8_t> jpeg(compressed);
                if (!in.Read(jpeg.data(), compressed))
                    return false;
                decoded = decoder(image, jpeg.data(), jpeg.size());
            }
            return true;
        };
        if (PsdReadColorModeData(in, nullptr))
            PsdWalkResources(in, visit);
    }
    if (decoded)
        return true;
    image.Resize(128, 128);
    image.FillChecker(0xFFF0F0F0u, 0xFFD0D0D0u, 32);
    return false;
}

} // namespace reru
