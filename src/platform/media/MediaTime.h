#pragma once

#include <cstdint>
#include <string>

// A point or span on a media timeline as a rational number of seconds
// (value / timescale), with the platform's rules for the special times:
//
// - The all-zero time is the invalid time. Arithmetic with an invalid operand
//   gives the invalid time, and an invalid time compares greater than every
//   other time (and equal to another invalid time). Code that remembers "the
//   last time something happened" can therefore start from the invalid time
//   and treat "now − never" as later than any interval.
// - +infinity, −infinity and indefinite are valid but not numeric. Ordering:
//   −infinity < every numeric time < +infinity < indefinite < invalid.
// - Numeric times in different epochs order by epoch first (loops of a
//   timeline that restart at zero).
//
// A plain value type; safe to copy between threads.
struct MediaTime {
  enum Flags : std::uint32_t {
    kValid = 1u << 0,
    kHasBeenRounded = 1u << 1,
    kPositiveInfinity = 1u << 2,
    kNegativeInfinity = 1u << 3,
    kIndefinite = 1u << 4,
  };
  static constexpr std::int32_t kMaxTimescale = 0x7fffffff;

  std::int64_t value = 0;
  std::int32_t timescale = 0;
  std::uint32_t flags = 0;
  std::int64_t epoch = 0;

  // value / timescale seconds; the invalid time for a timescale that is not positive.
  static MediaTime make(std::int64_t value, std::int32_t timescale);
  // `seconds` rounded to the nearest tick of `preferredTimescale`; NaN gives
  // the invalid time, ±infinity the infinite times.
  static MediaTime makeWithSeconds(double seconds, std::int32_t preferredTimescale);
  static MediaTime invalid() { return {}; }
  static MediaTime zero() { return make(0, 1); }
  static MediaTime positiveInfinity();
  static MediaTime negativeInfinity();
  static MediaTime indefinite();

  bool isValid() const { return (flags & kValid) != 0; }
  bool isPositiveInfinity() const { return isValid() && (flags & kPositiveInfinity) != 0; }
  bool isNegativeInfinity() const { return isValid() && (flags & kNegativeInfinity) != 0; }
  bool isIndefinite() const { return isValid() && (flags & kIndefinite) != 0; }
  // Valid and neither infinite nor indefinite.
  bool isNumeric() const;

  // Seconds as a double: NaN for invalid or indefinite, ±infinity for the infinities.
  double seconds() const;
  // For diagnostics, e.g. "{1001/30000 = 0.033}" or "INVALID".
  std::string description() const;
};

// Exact three-way comparison under the ordering described above:
// negative, zero or positive.
int compare(const MediaTime& a, const MediaTime& b);

// a − b. Invalid when either is invalid; for numeric operands the exact
// difference on the least common timescale, or the larger timescale with the
// rounded flag set when the exact one does not fit. Different epochs give epoch 0.
MediaTime operator-(const MediaTime& a, const MediaTime& b);
// a + b, under the same rules as subtraction.
MediaTime operator+(const MediaTime& a, const MediaTime& b);

inline bool operator==(const MediaTime& a, const MediaTime& b) { return compare(a, b) == 0; }
inline bool operator!=(const MediaTime& a, const MediaTime& b) { return compare(a, b) != 0; }
inline bool operator<(const MediaTime& a, const MediaTime& b) { return compare(a, b) < 0; }
inline bool operator<=(const MediaTime& a, const MediaTime& b) { return compare(a, b) <= 0; }
inline bool operator>(const MediaTime& a, const MediaTime& b) { return compare(a, b) > 0; }
inline bool operator>=(const MediaTime& a, const MediaTime& b) { return compare(a, b) >= 0; }
