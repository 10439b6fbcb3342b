#pragma once

#include <cstddef>
#include <cstdint>

// Byte-order swaps for big-endian file formats, and the byte-block helpers of
// the span kernels.

namespace reru {

// Size 2 exchanges the two bytes, size 4 reverses the four; any other size
// leaves the bytes alone.
void SwapBytes(void* p, int size);
inline void Swap16(void* p) { SwapBytes(p, 2); }
inline void Swap32(void* p) { SwapBytes(p, 4); }
inline void Swap16If(void* p, bool swap) { if (swap) Swap16(p); }
inline void Swap32If(void* p, bool swap) { if (swap) Swap32(p); }
inline void Swap32IfB(void* p, bool swap) { Swap32If(p, swap); }
constexpr uint16_t MakeWord16(uint8_t low, uint8_t high) { return static_cast<uint16_t>((high << 8) | low); }

// Block fill and copy; a count of zero or less does nothing.
void FillBytes(void* dst, uint8_t value, ptrdiff_t count);
void CopyBytes(void* dst, const void* src, ptrdiff_t count);

} // namespace reru
