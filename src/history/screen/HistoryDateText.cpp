#include "HistoryDateText.h"

#include <ctime>

namespace {

std::tm localTime(std::int64_t milliseconds) {
  std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

// Days since the epoch of the local calendar date.
long dayNumber(const std::tm& local) {
  std::tm noon = local;
  noon.tm_hour = 12;
  noon.tm_min = noon.tm_sec = 0;
  noon.tm_isdst = -1;
  return static_cast<long>(std::mktime(&noon) / 86400);
}

std::string format(const std::tm& local, const char* pattern) {
  char text[64];
  std::size_t length = std::strftime(text, sizeof text, pattern, &local);
  return std::string(text, length);
}

}  // namespace

std::string historyDateText(std::int64_t when, std::int64_t now) {
  std::tm then = localTime(when);
  long days = dayNumber(localTime(now)) - dayNumber(then);
  std::string time = format(then, "%H:%M");
  if (days == 0) return "Today, " + time;
  if (days == 1) return "Yesterday, " + time;
  // English names whatever the locale: the rest of the app is English too.
  static const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string date = std::to_string(then.tm_mday) + " " + kMonths[then.tm_mon];
  if (days > 1 && days < 7) return std::string(kWeekdays[then.tm_wday]) + " " + date + ", " + time;
  return date + " " + std::to_string(then.tm_year + 1900) + ", " + time;
}
