#pragma once
// What the PSD writers write through: big-endian values appended to a memory buffer, and a file
// stream that keeps its own position, can go back to fill in a length, and puts the file in place
// only when every write succeeded.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/FileSeek.h"
#include "foundation/StringMerge.h"

namespace reru {

bool AppendBe16(CStringMerge& buffer, uint16_t value);
bool AppendBe32(CStringMerge& buffer, uint32_t value);
void StoreBe16(uint8_t* at, uint16_t value);
void StoreBe32(uint8_t* at, uint32_t value);

class CPsdOut {
public:
    CPsdOut() = default;
    CPsdOut(const CPsdOut&) = delete;
    CPsdOut& operator=(const CPsdOut&) = delete;
    ~CPsdOut() { file_.Discard(); }

    // The bytes go to a temporary file beside the target until Finish.
    bool Open(const std::wstring& path);
    void Bytes(const void* data, size_t n);
    void U8(uint8_t value) { Bytes(&value, 1); }
    void Be16(uint16_t value);
    void Be32(uint32_t value);
    void Buffer(const CStringMerge& buffer) { Bytes(buffer.GetBuffer(), buffer.GetLength()); }
    // Overwrites bytes written earlier at `at`, then returns to the end.
    void Patch(uint64_t at, const void* data, size_t n);
    void PatchBe32(uint64_t at, uint32_t value);
    uint64_t Position() const { return position_; }
    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    // Puts the file in place when everything was written, else removes the temporary file and
    // leaves the old one; true only in the first case.
    bool Finish();

private:
    bool SeekTo(uint64_t position);

    CFileSeek file_;
    uint64_t position_ = 0;
    uint64_t end_ = 0;
    bool ok_ = false;
};

} // namespace reru
