/*
 * Stores numbers high byte first, in memory or through a file stream guarded by one success flag.
 * Until Open succeeds, and after the first failed write, seek or patch, that flag is false and
 * later writes do nothing, so a caller may check once, at Finish. Appends and patches share one
 * position and one end mark.
 */
#include "fileformats/psd/PsdOutput.h"

#include <algorithm>

#include "foundation/Progress.h"

namespace reru {

void StoreBe16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value >> 8);
    at[1] = uint8_t(value);
}

void StoreBe32(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value >> 24);
    at[1] = uint8_t(value >> 16);
    at[2] = uint8_t(value >> 8);
    at[3] = uint8_t(value);
}

bool AppendBe16(CStringMerge& buffer, uint16_t value)
{
    uint8_t b[2];
    StoreBe16(b, value);
    return buffer.Append(b, 2);
}

bool AppendBe32(CStringMerge& buffer, uint32_t value)
{
    uint8_t b[4];
    StoreBe32(b, value);
    return buffer.Append(b, 4);
}

bool CPsdOut::Open(const std::wstring& path)
{
    position_ = end_ = 0;
    ok_ = file_.OpenWrite(path);
    return ok_;
}

void CPsdOut::Bytes(const void* data, size_t n)
{
    // A channel of a large picture is tens of megabytes: it goes out in pieces, and the save's
    // progress window hears that it runs between them.
    constexpr size_t kPiece = size_t(8) << 20;
    const auto* p = static_cast<const uint8_t*>(data);
    while (ok_ && n > 0) {
        const size_t k = std::min(n, kPiece);
        // Null data fails only when there are bytes to write; with n of 0 the loop is not entered.
        ok_ = p && file_.Write(p, int32_t(k));
        p += k;
        n -= k;
        position_ += k;
        if (n > 0)
            ProgressTick();
    }
    // A patch ends below the end mark, so the mark must not follow the position back.
    end_ = std::max(end_, position_);
}

void CPsdOut::Be16(uint16_t value)
{
    uint8_t b[2];
    StoreBe16(b, value);
    Bytes(b, 2);
}

void CPsdOut::Be32(uint32_t value)
{
    uint8_t b[4];
    StoreBe32(b, value);
    Bytes(b, 4);
}

bool CPsdOut::SeekTo(uint64_t position)
{
    if (!ok_)
        return false;
    // Skip counts from the start only because Rewind comes first.
    ok_ = file_.Rewind() && (position == 0 || file_.Skip(int64_t(position)));
    position_ = position;
    return ok_;
}

void CPsdOut::Patch(uint64_t at, const void* data, size_t n)
{
    // Only bytes already written may be patched: with end_ at 10, four bytes fit at 6 but fail at
    // 7.
    if (!ok_ || at + n > end_) {
        ok_ = false;
        return;
    }
    const uint64_t end = end_;
    if (SeekTo(at)) {
        Bytes(data, n);
        SeekTo(end);
    }
}

void CPsdOut::PatchBe32(uint64_t at, uint32_t value)
{
    uint8_t b[4];
    StoreBe32(b, value);
    Patch(at, b, 4);
}

bool CPsdOut::Finish()
{
    if (!ok_ || file_.HasWriteError()) {
        file_.Discard();
        return false;
    }
    return file_.Close();
}

} // namespace reru
