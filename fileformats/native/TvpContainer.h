#pragma once
// The .tvp container, the native single-file document: a 20-byte header, the document
// description XML (X bytes, exactly as a .tvr file) and the chunk pack (P bytes, exactly as a
// .tvrbin file). Header, unsigned 32-bit little-endian after the magic: "tvrpack" and a zero
// byte, reserved (0; readers refuse anything else), X, P. A valid file is exactly 20 + X + P
// bytes; its chunks are found by starting the pack reader at 20 + X. Sizes and offsets are
// computed in 64 bits.

#include <cstdint>
#include <string>

namespace reru {

constexpr std::uint32_t kTvpHeaderSize = 20;

struct TTvpHeader {
  char magic[8];
  std::uint32_t reserved;
  std::uint32_t xmlSize;
  std::uint32_t packSize;
};

// Magic, then reserved, XML size and pack size all 0.
void InitTvpHeader(TTvpHeader& header);
void EncodeTvpHeader(const TTvpHeader& header, std::uint8_t bytes[kTvpHeaderSize]);
void DecodeTvpHeader(const std::uint8_t bytes[kTvpHeaderSize], TTvpHeader& header);

// Joins an XML file and a pack file into a .tvp. The bytes go to a new file beside the target,
// which replaces the target only after the join and ValidateTvp of the new file succeeded; any
// failure leaves the old target as it was. False also for parts too large for the header's
// 32-bit sizes.
bool PackTvp(const std::wstring& xmlPath, const std::wstring& packPath,
             const std::wstring& tvpPath);
// The file exists, holds a whole header, and its size is 20 + X + P by that header. The magic is
// not looked at.
bool CheckTvpSize(const std::wstring& path);
// The size check passes, the header is a .tvp header, the XML part parses, and every pixel chunk
// the description names (the "bin" of each "Layer" of type "32bpp", "8bpp", "1bpp" or "text")
// is in the pack part. A description without "Tovrin" root or "Layers" names none.
bool ValidateTvp(const std::wstring& path);
// Checks the header (magic, reserved 0, XML part inside the file) and gives back the XML part as
// text with the pack part's offset 20 + X and end 20 + X + P. Only the header and the XML part
// are read.
bool ReadTvpXmlText(const std::wstring& path, std::string& text, std::uint64_t& packOffset,
                    std::uint64_t& packEnd);
// The same, writing the XML part to a new private temporary file whose path it gives back; the
// caller removes that file. Nothing is left behind on failure.
bool UnpackTvp(const std::wstring& path, std::wstring& xmlPath, std::uint64_t& packOffset,
               std::uint64_t& packEnd);

}  // namespace reru
