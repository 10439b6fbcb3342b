#include "foundation/DateText.h"

#include <ctime>

#include "foundation/NumberText.h"

namespace reru {

std::string PadInt(int n, int width) {
  // Building the zeros first (rather than inserting at the front) keeps GCC 12's -O3
  // restrict checker quiet; the result is the same.
  int zeros = 0;
  if (n < 1000 && width > 3) ++zeros;
  if (n < 100 && width > 2) ++zeros;
  if (n < 10 && width > 1) ++zeros;
  return std::string(static_cast<std::size_t>(zeros), '0') + IntToStr(n);
}

std::string FormatDate(int year, int month, int day, const std::string& separator) {
  return PadInt(year, 4) + separator + PadInt(month, 2) + separator + PadInt(day, 2);
}

std::string FormatTime(int hour, int minute, int second, const std::string& separator) {
  return PadInt(hour, 2) + ":" + PadInt(minute, 2) + separator + PadInt(second, 2);
}

std::string FormatLocalTimeStamp(std::int32_t secondsSince1970) {
  const std::time_t t = secondsSince1970;
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, "-") + "T" +
         FormatTime(local.tm_hour, local.tm_min, local.tm_sec, ":");
}

}  // namespace reru
