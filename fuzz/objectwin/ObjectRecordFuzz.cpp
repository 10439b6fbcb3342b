// The object panel's clipboard record: any bytes as the payload another program (or another run)
// may have left under the program's private clipboard type.

#include <vector>

#include "fuzz/FuzzTarget.h"
#include "objects/ObjectRecord.h"

TV_FUZZ_TARGET(ObjectRecord) {
  const std::vector<std::uint8_t> payload(data, data + size);
  const std::optional<reru::TObjectRecord> record = reru::DecodeObjectRecord(payload);
  if (!record) return;
  // What is taken holds together: a count a layer can have, indices that name distinct objects
  // of it in order, and exactly the bytes it came from.
  TV_FUZZ_CHECK(record->layer >= 0);
  TV_FUZZ_CHECK(record->count >= 0 && record->count <= reru::kObjectRecordMaxCount);
  TV_FUZZ_CHECK(record->indices.size() <= std::size_t(record->count));
  for (std::size_t i = 0; i < record->indices.size(); ++i) {
    TV_FUZZ_CHECK(record->indices[i] >= 0 && record->indices[i] < record->count);
    if (i > 0) TV_FUZZ_CHECK(record->indices[i] > record->indices[i - 1]);
  }
  TV_FUZZ_CHECK(reru::EncodeObjectRecord(*record) == payload);
}
