#pragma once
// A zlib stream of n zero bytes, as small as deflate makes it (a gigabyte in about a megabyte),
// made without ever holding the n bytes: the zeros are compressed in blocks that each end with a
// full flush, which resets the compressor, so one block's bytes stand for all the blocks after
// the first. For the samples of "bombs" that claim far more than they carry.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tvtest {

inline std::string ZlibZeros(std::uint64_t n) {
  constexpr std::uint64_t kBlock = std::uint64_t(1) << 20;
  const std::vector<Bytef> zeros(kBlock, 0);
  std::vector<Bytef> out(kBlock);
  z_stream z{};
  deflateInit(&z, 9);
  const auto deflateZeros = [&](std::uint64_t count, int flush) {
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(count);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    return std::string(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
  };
  std::string stream;
  std::string block;
  for (std::uint64_t i = 0; i < n / kBlock; ++i) {
    // The first block carries the stream's header; from the second on they are all alike.
    if (i < 2) block = deflateZeros(kBlock, Z_FULL_FLUSH);
    stream += block;
  }
  std::string last = deflateZeros(n % kBlock, Z_FINISH);
  deflateEnd(&z);
  // The trailer is the checksum of every byte: for zeros, 1 and the count modulo 65521.
  last.resize(last.size() - 4);
  stream += last;
  const std::uint32_t adler = std::uint32_t(n % 65521u) << 16 | 1u;
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(char(adler >> shift & 0xFF));
  return stream;
}

}  // namespace tvtest
