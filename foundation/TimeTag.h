#pragma once

#include <string>

namespace reru {

// The tag stored beside a document's creation and save times: a digest of
// the time text and a key of the system's own, so that only its own writer
// produces matching tags. 32 lower-case hexadecimal digits.
std::string MakeTimeTag(const std::string& timeText);
// True when the stored tag is exactly MakeTimeTag of the time text.
bool CheckTimeTag(const std::string& timeText, const std::string& storedTag);

} // namespace reru
