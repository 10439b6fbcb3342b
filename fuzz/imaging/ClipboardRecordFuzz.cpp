// The program's own clipboard record and clipboard text that may be XML, as any other program
// could leave them.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "foundation/XmlHelpers.h"
#include "imaging/ClipboardImage.h"
#include "platform/ClipboardData.h"
#include "platform/ClipboardText.h"
#include "fuzz/FuzzTarget.h"

TV_FUZZ_TARGET(ClipboardRecord) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  TV_FUZZ_CHECK(plat::Clipboard().Replace({{plat::ClipFormat::Record, bytes}}));

  // The record is taken only with its magic and the whole payload its length claims.
  std::int32_t length = -1;
  if (size >= 12) std::memcpy(&length, data + 8, 4);
  const bool whole = size >= 12 && std::memcmp(data, "RERU", 4) == 0 && length >= 0 &&
                     static_cast<std::size_t>(length) <= size - 12;
  reru::TClipboardHeader header;
  header.kind = -7;
  std::vector<std::uint8_t> payload = {1, 2, 3};
  TV_FUZZ_CHECK(reru::GetPrivateBlock(header, payload) == whole);
  if (!whole) {
    TV_FUZZ_CHECK(header.kind == -7 && payload.size() == 3);
    TV_FUZZ_CHECK(!reru::IsOwnClipboardImage());
  } else {
    std::int32_t kind = 0;
    std::memcpy(&kind, data + 4, 4);
    TV_FUZZ_CHECK(header.kind == kind && header.length == length);
    TV_FUZZ_CHECK(payload == std::vector<std::uint8_t>(data + 12, data + 12 + length));
    TV_FUZZ_CHECK(reru::IsOwnClipboardImage() == (kind == reru::kClipboardKindOwnImage));

    // Put back, the record reads the same.
    TV_FUZZ_CHECK(reru::PutPrivateBlock(header, payload.data(), true));
    reru::TClipboardHeader again;
    std::vector<std::uint8_t> againPayload;
    TV_FUZZ_CHECK(reru::GetPrivateBlock(again, againPayload));
    TV_FUZZ_CHECK(again.kind == header.kind && again.length == header.length && againPayload == payload);
  }

  // The same bytes as clipboard text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  plat::ClipboardTextImpl previous = plat::InstallClipboardText([text] { return std::optional<std::string>(text); });
  reru::IsClipboardXml();
  plat::InstallClipboardText(std::move(previous));
  TV_FUZZ_CHECK(reru::ClearClipboard());
}
