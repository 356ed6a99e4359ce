/*
 * Turns a photo's path into a stored source, and stored milliseconds into text: UTC with
 * milliseconds, or local time in whole seconds.
 */
#include "HistoryEntry.h"

#include <cstdio>
#include <ctime>

ScanSource ScanSource::photo(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path whole = file.empty() ? file : std::filesystem::absolute(file, error);
  // If no absolute path can be made, the path stays as given.
  return {Kind::photo, (error ? file : whole).string()};
}

std::string localTime(std::int64_t millisecondsSinceEpoch) {
  // Division truncates toward zero, so a negative remainder takes off one more second: -1 ms gives
  // 0 - 1 = -1, not 0.
  std::time_t whole = static_cast<std::time_t>(millisecondsSinceEpoch / 1000 - (millisecondsSinceEpoch % 1000 < 0));
  std::tm local{};
  localtime_r(&whole, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string isoTime(std::int64_t millisecondsSinceEpoch) {
  std::int64_t seconds = millisecondsSinceEpoch / 1000;
  std::int64_t millis = millisecondsSinceEpoch % 1000;
  // -250 ms splits into 0 s and -250 ms, which becomes -1 s and 750 ms.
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
