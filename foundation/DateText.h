#pragma once
// Dates and times as text: the local time stamp written into documents.

#include <cstdint>
#include <string>

namespace reru {

// Zeros in front of n up to `width` digits (width up to 4); longer numbers stay as they are.
std::string PadInt(int n, int width);
// yyyy<sep>mm<sep>dd
std::string FormatDate(int year, int month, int day, const std::string& separator);
// hh:mm<sep>ss
std::string FormatTime(int hour, int minute, int second, const std::string& separator);
// The local time of a moment as 2014-03-05T09:07:02 (no time zone written).
std::string FormatLocalTimeStamp(std::int32_t secondsSince1970);

}  // namespace reru
