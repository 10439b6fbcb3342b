/*
 * Walks a PSD file front to back: the fixed header, then the colour mode data, the image resources
 * and the layer section, each stored as a 32-bit length and its payload, and finally PackBits
 * rows. The parsing functions share one stream and must run in that order, since each section
 * starts where the one before it ends. Numbers are big-endian. The stream tracks its own position
 * against the file's size, and its first failure sticks: later reads, skips and seeks fail too
 * until the file is opened again.
 */
#include "fileformats/pictures/PsdFormat.h"

#include <cstring>

#include "foundation/FileHelpers.h"

namespace reru {
namespace {

// At this limit a plane has 30000 x 30000 = 900,000,000 pixels, which still fits an int.
constexpr uint32_t kPsdMaxSide = 30000;
constexpr uint16_t kPsdMaxChannels = 56;

} // namespace

CPsdStream::~CPsdStream()
{
    if (file_)
        std::fclose(file_);
}

bool CPsdStream::Open(const std::wstring& path)
{
    if (file_)
        std::fclose(file_);
    file_ = OpenCFile(path, L"rb");
    size_ = 0;
    position_ = 0;
    failed_ = file_ == nullptr;
    if (!file_)
        return false;
    // The size is taken once, by seeking to the end, because the later bounds checks rest on it; a
    // file that cannot be seeked is refused.
    if (::fseeko(file_, 0, SEEK_END) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        failed_ = true;
        return false;
    }
    const off_t size = ::ftello(file_);
    if (size < 0 || ::fseeko(file_, 0, SEEK_SET) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        failed_ = true;
        return false;
    }
    size_ = uint64_t(size);
    return true;
}

bool CPsdStream::Fail()
{
    failed_ = true;
    return false;
}

bool CPsdStream::Read(void* buffer, uint64_t n)
{
    // Checked before reading, so a length field from a damaged file cannot ask for more than is
    // left. A failed stream refuses even zero bytes.
    if (failed_ || n > Remaining())
        return Fail();
    if (n == 0)
        return true;
    if (std::fread(buffer, 1, size_t(n), file_) != size_t(n))
        return Fail();
    position_ += n;
    return true;
}

bool CPsdStream::ReadU8(uint8_t& value)
{
    return Read(&value, 1);
}

bool CPsdStream::ReadU16(uint16_t& value)
{
    uint8_t b[2];
    if (!Read(b, 2))
        return false;
    value = uint16_t((b[0] << 8) | b[1]);
    return true;
}

bool CPsdStream::ReadU32(uint32_t& value)
{
    uint8_t b[4];
    if (!Read(b, 4))
        return false;
    // The bytes are widened before shifting: a first byte of 0x80 or more shifted by 24 would
    // overflow an int.
    value = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    return true;
}

bool CPsdStream::Skip(uint64_t n)
{
    // With n bounded by what remains, the sum below cannot wrap around.
    if (failed_ || n > Remaining())
        return Fail();
    return SeekTo(position_ + n);
}

bool CPsdStream::SeekTo(uint64_t position)
{
    // A position equal to the size is valid: a section may end with the file.
    if (failed_ || position > size_ || ::fseeko(file_, off_t(position), SEEK_SET) != 0)
        return Fail();
    position_ = position;
    return true;
}

// Gives 0 to 255, or -1 at the end, which also marks the stream failed. The read takes no lock, so
// one stream must stay on one thread.
int CPsdStream::NextByte()
{
    const int c = failed_ || position_ >= size_ ? EOF : getc_unlocked(file_);
    if (c == EOF) {
        Fail();
        return -1;
    }
    ++position_;
    return c;
}

// Only unpacks the fields, height before width; nothing is validated here, and h is untouched on
// false.
bool PsdReadHeader(CPsdStream& in, TPsdHeader& h)
{
    uint8_t b[26];
    if (!in.Read(b, sizeof b))
        return false;
    auto u16 = [&](int at) { return uint16_t((b[at] << 8) | b[at + 1]); };
    auto u32 = [&](int at) { return (uint32_t(u16(at)) << 16) | u16(at + 2); };
    std::memcpy(h.signature, b, 4);
    h.version = u16(4);
    h.channels = u16(12);
    h.height = u32(14);
    h.width = u32(18);
    h.depth = u16(22);
    h.mode = u16(24);
    return true;
}

bool PsdHasFileSignature(const TPsdHeader& h)
{
    return std::memcmp(h.signature, "8BPS", 4) == 0;
}

bool PsdIsSignature(const uint8_t* four)
{
    return std::memcmp(four, "8BIM", 4) == 0;
}

// Judges by mode and channel count alone: grey with a second channel gives 32.
int PsdBaseDepth(const TPsdHeader& h)
{
    if (h.channels == 1 && h.mode == kPsdBitmap)
        return 1;
    if (h.channels == 1 && h.mode == kPsdGrayscale)
        return 8;
    return 32;
}

bool PsdIsReadableLayout(const TPsdHeader& h)
{
    return PsdHasFileSignature(h) && h.version == 1 && h.depth == (h.mode == kPsdBitmap ? 1 : 8) &&
           h.width >= 1 && h.width <= kPsdMaxSide && h.height >= 1 && h.height <= kPsdMaxSide &&
           h.channels >= 1 && h.channels <= kPsdMaxChannels;
}

bool PsdReadColorModeData(CPsdStream& in, uint8_t palette[768])
{
    uint32_t length = 0;
    if (!in.ReadU32(length) || length > in.Remaining())
        return false;
    uint32_t taken = 0;
    if (palette) {
        // A table shorter than 768 bytes leaves its missing entries zero.
        std::memset(palette, 0, 768);
        taken = std::min<uint32_t>(length, 768);
        if (!in.Read(palette, taken))
            return false;
    }
    return in.Skip(length - taken);
}

bool PsdWalkResources(CPsdStream& in, const TPsdResourceVisitor& visit)
{
    uint32_t length = 0;
    if (!in.ReadU32(length) || length > in.Remaining())
        return false;
    const uint64_t end = in.Position() + length;
    // Names and data are padded to an even file offset. A block at offset 100 with an empty name
    // has its length byte at 106, so the byte at 107 is skipped and the size starts at 108. No
    // padding is expected at the section's end.
    auto evenUp = [&] { return (in.Position() & 1) == 0 || in.Position() >= end || in.Skip(1); };
    while (in.Position() < end) {
        uint8_t signature[4];
        uint16_t id = 0;
        uint8_t nameLength = 0;
        uint32_t size = 0;
        if (end - in.Position() < 4 || !in.Read(signature, 4))
            return false;
        // An unknown signature ends the walk without failing; the rest of the section is skipped.
        if (!PsdIsSignature(signature))
            break;
        if (!in.ReadU16(id) || !in.ReadU8(nameLength) || !in.Skip(nameLength) || !evenUp() ||
            !in.ReadU32(size) || in.Position() > end || size > end - in.Position())
            return false;
        const uint64_t data = in.Position();
        if (visit && !visit(id, size))
            return false;
        // Seeks from the remembered start, so the visitor may read all, part or none of the data.
        // A read that failed inside it still fails the walk here.
        if (!in.SeekTo(data + size) || !evenUp())
            return false;
    }
    return in.SeekTo(end);
}

bool PsdSkipLayerSection(CPsdStream& in)
{
    uint32_t length = 0;
    return in.ReadU32(length) && in.Skip(length);
}

bool PsdSkipLayerSection(CPsdStream& in, bool& mergedTransparency)
{
    mergedTransparency = false;
    uint32_t length = 0, infoLength = 0;
    uint16_t count = 0;
    if (!in.ReadU32(length) || length > in.Remaining())
        return false;
    const uint64_t end = in.Position() + length;
    // The sign of the layer count is the flag: 0xFFFF is -1, so true. Six bytes cover the inner
    // length and the count; a shorter section leaves the flag false.
    if (length >= 6 && in.ReadU32(infoLength) && infoLength >= 2 && in.ReadU16(count))
        mergedTransparency = int16_t(count) < 0;
    return in.SeekTo(end);
}

// Fills exactly n bytes. A run may cross rows, so its remainder stays in s for the next call: 5
// literal bytes with n = 3 leave 2 waiting.
bool PsdDecodePlane(CPsdStream& in, TPackBitsState& s, uint8_t* out, size_t n)
{
    size_t done = 0;
    while (done < n) {
        if (s.repeat > 0) {
            const size_t k = std::min(n - done, size_t(s.repeat));
            std::memset(out + done, s.value, k);
            done += k;
            s.repeat -= int(k);
            continue;
        }
        if (s.literal > 0) {
            const size_t k = std::min(n - done, size_t(s.literal));
            if (!in.Read(out + done, k))
                return false;
            done += k;
            s.literal -= int(k);
            continue;
        }
        const int c = in.NextByte();
        if (c < 0)
            return false;
        // As a signed byte, 0x02 announces 3 literal bytes and 0xFE (-2) repeats the next byte 3
        // times; -128 does nothing.
        const int control = int(int8_t(uint8_t(c)));
        if (control >= 0) {
            s.literal = control + 1;
        } else if (control != -128) {
            const int v = in.NextByte();
            if (v < 0)
                return false;
            s.value = uint8_t(v);
            s.repeat = 1 - control;
        }
    }
    return true;
}

} // namespace reru
