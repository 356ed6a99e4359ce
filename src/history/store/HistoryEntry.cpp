/*
 * Formats a time in UTC with milliseconds, for times before 1970 as well.
 */
#include "HistoryEntry.h"

#include <cstdio>
#include <ctime>

std::string isoTime(std::int64_t millisecondsSinceEpoch) {
  std::int64_t seconds = millisecondsSinceEpoch / 1000;
  std::int64_t millis = millisecondsSinceEpoch % 1000;
  // Division rounds towards zero, so -1 gives 0 s and -1 ms; borrowing a second makes that -1 s
  // and 999 ms, 1969-12-31T23:59:59.999Z.
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  std::time_t whole = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}
