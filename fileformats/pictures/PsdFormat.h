#pragma once
// The conventions of PSD files shared by their readers: a big-endian stream that knows the file's
// size, the 26-byte header, the walk over the image resources and PackBits planes. Every length
// read from a file is checked against the bytes that are really there.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace reru {

// A read-only file with big-endian reads. Any read or skip past the end fails and marks the
// stream as failed; later reads fail too.
class CPsdStream {
public:
    CPsdStream() = default;
    ~CPsdStream();
    CPsdStream(const CPsdStream&) = delete;
    CPsdStream& operator=(const CPsdStream&) = delete;

    bool Open(const std::wstring& path);
    bool IsOpen() const { return file_ != nullptr; }
    bool Failed() const { return failed_; }
    uint64_t Size() const { return size_; }
    uint64_t Position() const { return position_; }
    uint64_t Remaining() const { return size_ - position_; }

    bool Read(void* buffer, uint64_t n);
    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool Skip(uint64_t n);
    bool SeekTo(uint64_t position);
    // One byte for the PackBits decoder; -1 at the end of the file.
    int NextByte();

private:
    bool Fail();

    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    bool failed_ = false;
};

// Colour modes of the header.
enum : uint16_t {
    kPsdBitmap = 0,
    kPsdGrayscale = 1,
    kPsdIndexed = 2,
    kPsdRgb = 3,
    kPsdCmyk = 4,
};

struct TPsdHeader {
    uint8_t signature[4] = {};
    uint16_t version = 0;
    uint16_t channels = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint16_t depth = 0;
    uint16_t mode = 0;
};

// Reads the 26 header bytes; false when the file is shorter.
bool PsdReadHeader(CPsdStream& in, TPsdHeader& header);
bool PsdHasFileSignature(const TPsdHeader& header);
// True for the "8BIM" signature of resource blocks and layer records.
bool PsdIsSignature(const uint8_t* four);
// 1 for a one-channel bitmap file, 8 for a one-channel grayscale file, 32 otherwise.
int PsdBaseDepth(const TPsdHeader& header);
// Version 1, 8-bit samples (1 for bitmap), sides of 1 .. 30000, 1 .. 56 channels: the files the
// flattened readers take.
bool PsdIsReadableLayout(const TPsdHeader& header);

// Reads the colour-mode data after the header: an indexed file's palette (256 red, 256 green,
// 256 blue values) goes into `palette`, at most 768 bytes of it; the rest of the section is
// skipped whatever the mode. False when the section runs past the file.
bool PsdReadColorModeData(CPsdStream& in, uint8_t palette[768]);

// Walks the image resources from the section's length field: for each block whose signature is
// "8BIM" calls `visit` (id, data length) with the stream at the block's data; the visitor may read
// at most that many bytes. A foreign signature ends the walk. Afterwards the stream stands at the
// section's end. False when the section or a block runs past the file, or the visitor fails.
using TPsdResourceVisitor = std::function<bool(uint16_t id, uint32_t size)>;
bool PsdWalkResources(CPsdStream& in, const TPsdResourceVisitor& visit);

// Skips the layer and mask section by its length field.
bool PsdSkipLayerSection(CPsdStream& in);
// The same, telling whether the layer count is negative, which says that the first channel past
// the colours is the transparency of the merged picture (the composite of the layers).
bool PsdSkipLayerSection(CPsdStream& in, bool& mergedTransparency);

// The merged picture of a layered file lies on white, which readers that take it as the file's
// picture take away again: a colour byte at an alpha as it is stored, and back. The colour's share
// of the stored byte, a x c / 255, is rounded up where a reader that truncates the un-matted
// colour (as PIL does) still gets c, else to the nearest: such readers get the colour back
// wherever the a + 1 steps of the share can tell it, and readers that round land less than one
// level of the composite away. A transparent pixel is white.
constexpr uint8_t PsdMatteOnWhite(uint8_t colour, uint8_t alpha)
{
    if (alpha == 255)
        return colour;
    const uint32_t c = colour, a = alpha;
    uint32_t share = (c * a + 254) / 255;
    if (a != 0 && share * 255 / a != c)
        share = (c * a + 127) / 255;
    return uint8_t(255 - a + share);
}
// The colour back, as the truncating readers take it; 0 for a transparent pixel. Bytes below the
// white that pixel holds come from a writer that did not matte exactly: their share is none.
constexpr uint8_t PsdUnmatteFromWhite(uint8_t stored, uint8_t alpha)
{
    if (alpha == 255 || alpha == 0)
        return alpha == 0 ? 0 : stored;
    const int share = int(stored) - (255 - int(alpha));
    if (share <= 0)
        return 0;
    const int colour = share * 255 / int(alpha);
    return uint8_t(colour > 255 ? 255 : colour);
}

// A PackBits stream being decoded in pieces: a run may continue from one piece into the next.
struct TPackBitsState {
    int literal = 0;  // literal bytes still to copy
    int repeat = 0;   // copies of `value` still to write
    uint8_t value = 0;
    bool Idle() const { return literal == 0 && repeat == 0; }
};

// Decodes the next n bytes of a PackBits stream (control byte c: 0 .. 127 copies c + 1 bytes,
// -127 .. -1 repeats the next byte 1 - c times, -128 does nothing). False when the input ends.
// A plane decoded piece by piece ends exactly when the state is idle after its last piece.
bool PsdDecodePlane(CPsdStream& in, TPackBitsState& state, uint8_t* out, size_t n);

} // namespace reru
