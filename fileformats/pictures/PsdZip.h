#pragma once
// The zip codes of PSD image data: 2 is a zlib stream of the samples, 3 the same stream of their
// differences along each row (the first sample of a row as it is). Each layer channel is a stream
// of its own; the flattened image is one stream over all its channels' rows.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fileformats/pictures/PsdFormat.h"

namespace reru {

// The compression codes of image data.
enum : uint16_t {
    kPsdRaw = 0,
    kPsdPackBits = 1,
    kPsdZip = 2,
    kPsdZipPredicted = 3,
};

// zlib packs at most about 1032 bytes into one; a stream of fewer bytes than its samples need
// at that rate is damage, and is refused before anything is sized for it.
constexpr uint64_t kPsdZipMostRatio = 1032;
inline bool PsdZipCanHold(uint64_t codedBytes, uint64_t samples)
{
    return samples <= codedBytes * kPsdZipMostRatio + 64;
}

// Inflates `size` bytes into exactly `outSize` bytes: false unless the stream ends exactly there.
// Time and memory are bounded by the two sizes.
bool PsdInflate(const uint8_t* data, size_t size, uint8_t* out, size_t outSize);

// Undoes the row prediction of code 3 for 8-bit samples, rows of `width` bytes.
void PsdUndoPrediction(uint8_t* samples, size_t width, size_t rows);

// Rows of a zip stream read from the file as they are needed (the flattened image): each call
// gives the next `rowBytes` bytes, its prediction undone when the code says so.
class CPsdZipRows {
public:
    CPsdZipRows(CPsdStream& in, bool predicted);
    ~CPsdZipRows();
    CPsdZipRows(const CPsdZipRows&) = delete;
    CPsdZipRows& operator=(const CPsdZipRows&) = delete;

    bool Ok() const;
    bool Next(uint8_t* row, size_t rowBytes);
    // Whether the stream ended with the last row asked for.
    bool EndedExactly();

private:
    struct TState;
    // More of the stream from the file; false at its end.
    bool Refill();
    CPsdStream& in_;
    bool predicted_;
    std::unique_ptr<TState> state_;
};

} // namespace reru
