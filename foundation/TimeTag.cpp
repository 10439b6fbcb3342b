#include "foundation/TimeTag.h"

#include "foundation/Md5.h"

namespace reru {

namespace {

// Changing this invalidates the tags of every document written before.
constexpr char kTagKey[] = "tv+Stamp#q7K";
static_assert(sizeof kTagKey - 1 == 12);

} // namespace

std::string MakeTimeTag(const std::string& timeText)
{
    return MD5Hex(timeText + kTagKey);
}

bool CheckTimeTag(const std::string& timeText, const std::string& storedTag)
{
    return MakeTimeTag(timeText) == storedTag;
}

} // namespace reru
