/*
 * Inflates zlib-coded samples either from memory in one call or row by row from a file, and adds
 * the row differences back up. The row reader keeps one z_stream between calls, so a row may start
 * anywhere inside an input block. Rows therefore come strictly in order, and the end check belongs
 * after the last one.
 */
#include "fileformats/pictures/PsdZip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

#include "foundation/Zlib.h"

namespace reru {

bool PsdInflate(const uint8_t* data, size_t size, uint8_t* out, size_t outSize)
{
    // A channel never comes near zlib's 32-bit counts; one that claims to is damage.
    if (size > UINT32_MAX || outSize > UINT32_MAX)
        return false;
    uint8_t* end = nullptr;
    return Inflate(data, uint32_t(size), out, uint32_t(outSize), &end) && end == out + outSize;
}

void PsdUndoPrediction(uint8_t* samples, size_t width, size_t rows)
{
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* row = samples + y * width;
        // Runs left to right because each sum needs its left neighbour already restored. Sums wrap
        // at 256: 250 followed by a difference of 10 gives 4.
        for (size_t x = 1; x < width; ++x)
            row[x] = uint8_t(row[x] + row[x - 1]);
    }
}

struct CPsdZipRows::TState {
    z_stream z{};
    bool ready = false;
    bool ended = false;
    uint8_t input[16384];
};

CPsdZipRows::CPsdZipRows(CPsdStream& in, bool predicted)
    : in_(in), predicted_(predicted), state_(new (std::nothrow) TState)
{
    if (state_)
        state_->ready = inflateInit(&state_->z) == Z_OK;
}

CPsdZipRows::~CPsdZipRows()
{
    if (state_ && state_->ready)
        inflateEnd(&state_->z);
}

bool CPsdZipRows::Ok() const
{
    return state_ && state_->ready;
}

bool CPsdZipRows::Refill()
{
    // Call only once avail_in is 0, since the buffer is overwritten. Blocks are cut at the file's
    // end, not the zlib stream's, so in_ may end up past the stream.
    const uint64_t n = std::min<uint64_t>(sizeof state_->input, in_.Remaining());
    if (n == 0 || !in_.Read(state_->input, n))
        return false;
    state_->z.next_in = state_->input;
    state_->z.avail_in = uInt(n);
    return true;
}

bool CPsdZipRows::Next(uint8_t* row, size_t rowBytes)
{
    if (!Ok() || state_->ended || rowBytes > UINT_MAX)
        return false;
    z_stream& z = state_->z;
    z.next_out = row;
    z.avail_out = uInt(rowBytes);
    while (z.avail_out > 0) {
        if (z.avail_in == 0 && !Refill())
            return false;
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            state_->ended = true;
            break;
        }
        if (status != Z_OK)
            return false;
    }
    if (z.avail_out != 0)
        return false;
    // Undone in place: zlib keeps its own window, so later back-references still find the
    // differences.
    if (predicted_)
        PsdUndoPrediction(row, rowBytes, 1);
    return true;
}

bool CPsdZipRows::EndedExactly()
{
    if (!Ok())
        return false;
    if (state_->ended)
        return true;
    // The last row may have filled the buffer just before the stream's end mark.
    uint8_t spare = 0;
    z_stream& z = state_->z;
    z.next_out = &spare;
    z.avail_out = 1;
    for (;;) {
        if (z.avail_in == 0 && !Refill())
            return false;
        const int status = inflate(&z, Z_NO_FLUSH);
        // An untouched spare byte proves that no samples were left over.
        if (status == Z_STREAM_END && z.avail_out == 1) {
            state_->ended = true;
            return true;
        }
        if (status != Z_OK || z.avail_out == 0)
            return false;
    }
}

} // namespace reru
