#pragma once

#include <cstdint>
#include <string>

namespace reru {

// MD5 message digest (RFC 1321) of one block of bytes.
class CMD5Hash {
public:
    CMD5Hash();

    // Sets the state to the digest of exactly `length` bytes at `data`.
    // False, with the state left as it was, for a negative length or a null
    // pointer with a non-zero length.
    bool Compute(const void* data, std::int32_t length);
    void GetState(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) const;

private:
    void Transform();

    std::uint32_t m_state[4];
    std::uint8_t m_block[64];
};

// The digest as 32 lower-case hexadecimal digits, digest byte 0 first.
std::string MD5HexOf(const CMD5Hash& hash);
// MD5HexOf of the digest of the string's bytes (no terminator).
std::string MD5Hex(const std::string& bytes);

} // namespace reru
