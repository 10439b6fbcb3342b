// zlib streams through the one-shot and the growing inflate: both must agree on what a stream
// holds, a too small destination must fail, and what the deflate writes must come back.

#include <zlib.h>

#include <cstring>
#include <vector>

#include "foundation/StringMerge.h"
#include "foundation/Zlib.h"
#include "fuzz/FuzzTarget.h"

TV_FUZZ_TARGET(Inflate) {
  const auto length = static_cast<std::uint32_t>(size);
  reru::CStringMerge grown;
  const bool whole = reru::InflateAppend(data, length, grown);
  const std::uint32_t produced = grown.GetLength();
  TV_FUZZ_CHECK(grown.GetBuffer()[produced] == 0);

  std::vector<std::uint8_t> out(produced + 64);
  std::uint8_t* end = nullptr;
  if (whole) {
    TV_FUZZ_CHECK(reru::Inflate(data, length, out.data(), produced, &end));
    TV_FUZZ_CHECK(end == out.data() + produced);
    TV_FUZZ_CHECK(std::memcmp(out.data(), grown.GetBuffer(), produced) == 0);
    if (produced > 0) {
      TV_FUZZ_CHECK(!reru::Inflate(data, length, out.data(), produced - 1, &end));
      TV_FUZZ_CHECK(end == nullptr);
      // A limit below the stream's size stops the growing inflate without reaching it.
      reru::CStringMerge limited;
      TV_FUZZ_CHECK(!reru::InflateAppend(data, length, limited, produced - 1));
      TV_FUZZ_CHECK(limited.GetLength() <= produced - 1);
    }
    reru::CStringMerge exact;
    TV_FUZZ_CHECK(reru::InflateAppend(data, length, exact, produced) && exact.GetLength() == produced);
  } else {
    // Damaged or cut short: no destination size makes it whole.
    TV_FUZZ_CHECK(!reru::Inflate(data, length, out.data(), static_cast<std::uint32_t>(out.size()), &end));
    TV_FUZZ_CHECK(end == nullptr);
  }

  std::vector<std::uint8_t> packed(compressBound(length) + 16);
  TV_FUZZ_CHECK(reru::Deflate(data, length, packed.data(), static_cast<std::uint32_t>(packed.size()), &end));
  const auto packedLength = static_cast<std::uint32_t>(end - packed.data());
  std::vector<std::uint8_t> back(size + 1);
  TV_FUZZ_CHECK(reru::Inflate(packed.data(), packedLength, back.data(), length, &end));
  TV_FUZZ_CHECK(end == back.data() + size && (size == 0 || std::memcmp(back.data(), data, size) == 0));
}
