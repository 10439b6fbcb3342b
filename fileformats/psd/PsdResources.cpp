/*
 * Builds PSD image resource blocks in memory. Fixed fields are laid out big-endian in a small
 * array or a scratch buffer and handed to AppendBlock, which frames them and appends them to the
 * caller's buffer. A false result can leave part of a block in that buffer, so the caller has to
 * drop the whole buffer then.
 */
#include "fileformats/psd/PsdResources.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "document/MangaEngine.h"
#include "fileformats/psd/PsdOutput.h"
#include "foundation/StringMerge.h"
#include "image/Image32.h"

namespace reru {
namespace {

constexpr int kThumbnailQuality = 90;

bool AppendBlock(CStringMerge& out, uint16_t id, const char* name, const void* data, size_t size)
{
    // Refused before anything is written, because the length field and Append's count are both 32
    // bits wide.
    if (size > std::numeric_limits<uint32_t>::max() - 64)
        return false;
    const size_t n = std::strlen(name);
    bool ok = out.Append("8BIM", 4) && AppendBe16(out, id) && out.AppendInt8(uint8_t(n)) &&
              out.Append(name, uint32_t(n));
    // The length byte counts towards the padding: "Resolution" takes 1 + 10 = 11 bytes and gets a
    // zero, "Thumbnail" takes 1 + 9 = 10 and gets none.
    if (ok && (1 + n) % 2 != 0)
        ok = out.AppendInt8(0);
    ok = ok && AppendBe32(out, uint32_t(size)) && (size == 0 || out.Append(data, uint32_t(size)));
    if (ok && size % 2 != 0)
        ok = out.AppendInt8(0);
    return ok;
}

} // namespace

bool WritePsdResolution(CStringMerge& out, int dpi)
{
    uint8_t data[16];
    // The whole number sits in the upper 16 bits: 300 dpi becomes 0x012C0000.
    const uint32_t fixed = uint32_t(dpi) << 16;
    StoreBe32(data, fixed);
    StoreBe16(data + 4, 1);
    StoreBe16(data + 6, 2);
    StoreBe32(data + 8, fixed);
    StoreBe16(data + 12, 1);
    StoreBe16(data + 14, 2);
    return AppendBlock(out, 1005, "Resolution", data, sizeof data);
}

bool WritePsdTargetLayer(CStringMerge& out, int index)
{
    uint8_t data[2];
    StoreBe16(data, uint16_t(index));
    return AppendBlock(out, 1024, "TargetLayer", data, sizeof data);
}

bool WritePsdThumbnail(CStringMerge& out, const CImage32* image, TPsdThumbnailEncoder encoder)
{
    if (!image || !encoder)
        return true;
    uint8_t* jpeg = nullptr;
    size_t size = 0;
    if (!encoder(image, kThumbnailQuality, jpeg, size) || !jpeg) {
        // The encoder must allocate with malloc, since the buffer is released with free here, even
        // one left behind by a failed call.
        std::free(jpeg);
        return false;
    }
    const uint32_t width = uint32_t(image->Width());
    const uint32_t height = uint32_t(image->Height());
    // Rows of 24-bit pixels rounded up to 4 bytes: width 101 gives 2455 / 32 = 76 words, so 304
    // bytes.
    const uint32_t rowBytes = ((width * 24 + 31) / 32) * 4;
    CStringMerge data;
    bool ok = size <= std::numeric_limits<uint32_t>::max() - 64 && AppendBe32(data, 1) && AppendBe32(data, width) &&
              AppendBe32(data, height) && AppendBe32(data, rowBytes) && AppendBe32(data, rowBytes * height) &&
              AppendBe32(data, uint32_t(size)) && AppendBe16(data, 24) && AppendBe16(data, 1) &&
              data.Append(jpeg, uint32_t(size));
    std::free(jpeg);
    return ok && AppendBlock(out, 1036, "Thumbnail", data.GetBuffer(), data.GetLength());
}

bool WritePsdGuides(CStringMerge& out, const CMangaEngine& engine)
{
    const auto& guides = engine.GetGuides();
    if (guides.empty())
        return true;
    CStringMerge data;
    bool ok = AppendBe32(data, 1) && AppendBe32(data, 576) && AppendBe32(data, 576) &&
              AppendBe32(data, uint32_t(guides.size()));
    for (const CMangaGuideData& guide : guides) {
        // Truncated toward zero; positions far outside the canvas are held at the field's range.
        const double location = std::trunc(guide.pos * 32.0);
        // Clamped before the cast, as converting an out-of-range double to int32_t is undefined.
        // Infinities and NaN become 0; a guide at 10.5 is stored as 336.
        const double held = std::isfinite(location) ? std::fmin(std::fmax(location, -2147483648.0), 2147483647.0) : 0.0;
        ok = ok && AppendBe32(data, uint32_t(int32_t(held))) && data.AppendInt8(uint8_t(guide.dir));
    }
    return ok && AppendBlock(out, 1032, "Guides", data.GetBuffer(), data.GetLength());
}

bool WritePsdIccProfile(CStringMerge& out, const void* data, size_t size)
{
    return AppendBlock(out, 1039, "ICC Profile", data, size);
}

} // namespace reru
