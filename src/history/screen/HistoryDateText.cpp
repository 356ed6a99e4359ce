/*
 * Turns a time in milliseconds into a short text relative to now, judged by local calendar dates
 * and not by elapsed hours. historyDateText() converts both times, subtracts their day numbers and
 * picks a form: today, yesterday, weekday and date for 2 to 6 days back, and a date with the year
 * for the rest, future dates included.
 */
#include "HistoryDateText.h"

#include <ctime>

#include "Localized.h"

namespace {

std::tm localTime(std::int64_t milliseconds) {
  // time_t counts whole seconds here, so the milliseconds are dropped.
  std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

// Days since the epoch of the local calendar date.
long dayNumber(const std::tm& local) {
  // Every time of one date is moved to the same noon, so 00:10 and 23:50 give the same number.
  std::tm noon = local;
  noon.tm_hour = 12;
  noon.tm_min = noon.tm_sec = 0;
  // Lets mktime() work out whether daylight time applies at noon, which can differ from the
  // original hour on a changeover day.
  noon.tm_isdst = -1;
  return static_cast<long>(std::mktime(&noon) / 86400);
}

std::string format(const std::tm& local, const char* pattern) {
  char text[64];
  // strftime() returns 0 when the text does not fit, which gives an empty string; "%H:%M" needs
  // only five characters.
  std::size_t length = std::strftime(text, sizeof text, pattern, &local);
  return std::string(text, length);
}

}  // namespace

std::string historyDateText(std::int64_t when, std::int64_t now) {
  std::tm then = localTime(when);
  // For 23:50 seen at 00:10 the difference is 1, so it reads "Yesterday, 23:50" after only twenty
  // minutes.
  long days = dayNumber(localTime(now)) - dayNumber(then);
  std::string time = format(then, "%H:%M");
  if (days == 0) return withArguments(localized("HistoryDateText", "Today, %1"), {time});
  if (days == 1) return withArguments(localized("HistoryDateText", "Yesterday, %1"), {time});
  // The app's own names in the app's language, not the C library's locale,
  // which may differ from the language the screens are in.
  static const char* kWeekdays[] = {localizable("HistoryDateText", "Sun"), localizable("HistoryDateText", "Mon"),
                                    localizable("HistoryDateText", "Tue"), localizable("HistoryDateText", "Wed"),
                                    localizable("HistoryDateText", "Thu"), localizable("HistoryDateText", "Fri"),
                                    localizable("HistoryDateText", "Sat")};
  // Indexed by tm_mon, where 0 is January, as kWeekdays is by tm_wday, where 0 is Sunday; neither
  // list may be reordered.
  static const char* kMonths[] = {localizable("HistoryDateText", "Jan"), localizable("HistoryDateText", "Feb"),
                                  localizable("HistoryDateText", "Mar"), localizable("HistoryDateText", "Apr"),
                                  localizable("HistoryDateText", "May"), localizable("HistoryDateText", "Jun"),
                                  localizable("HistoryDateText", "Jul"), localizable("HistoryDateText", "Aug"),
                                  localizable("HistoryDateText", "Sep"), localizable("HistoryDateText", "Oct"),
                                  localizable("HistoryDateText", "Nov"), localizable("HistoryDateText", "Dec")};
  const std::string day = std::to_string(then.tm_mday);
  const std::string month = localized("HistoryDateText", kMonths[then.tm_mon]);
  // Stops at 6 because seven days back has the same weekday as today.
  if (days > 1 && days < 7) {
    // "Sat 11 May, 18:40"
    const std::string date = withArguments(localized("HistoryDateText", "%1 %2"), {day, month});
    return withArguments(localized("HistoryDateText", "%1 %2, %3"),
                         {localized("HistoryDateText", kWeekdays[then.tm_wday]), date, time});
  }
  // "12 May 2023, 14:03"
  return withArguments(localized("HistoryDateText", "%1 %2 %3, %4"),
                       {day, month, std::to_string(then.tm_year + 1900), time});
}
