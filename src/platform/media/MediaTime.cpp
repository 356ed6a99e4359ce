/*
 * Does arithmetic, ordering and conversion on rational media times. rankOf() sorts each time into
 * one of five classes, and comparison, addition, negation and conversion to seconds or text branch
 * on that class before touching value or timescale, since special times carry a timescale of 0.
 * Products are formed in 128 bits and narrowed at the end; a sum that no longer fits 64 bits
 * becomes an infinity instead of wrapping. Subtraction is addition of the negated operand, so both
 * share the same rules.
 */
#include "MediaTime.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace {

__extension__ typedef __int128 Int128;  // exact products of 64- and 32-bit values

// Position of a time's class in the total order; numeric times compare further.
enum Rank { kNegativeInfinityRank, kNumericRank, kPositiveInfinityRank, kIndefiniteRank, kInvalidRank };

// The order of the tests settles conflicting flags: without kValid nothing else counts, and
// indefinite wins over either infinity.
Rank rankOf(const MediaTime& t) {
  if (!t.isValid()) return kInvalidRank;
  if (t.flags & MediaTime::kIndefinite) return kIndefiniteRank;
  if (t.flags & MediaTime::kPositiveInfinity) return kPositiveInfinityRank;
  if (t.flags & MediaTime::kNegativeInfinity) return kNegativeInfinityRank;
  return kNumericRank;
}

MediaTime special(std::uint32_t flag) {
  MediaTime t;
  t.timescale = 0;
  t.flags = MediaTime::kValid | flag;
  return t;
}

bool fitsInt64(Int128 v) {
  return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

// v * to / from, rounded half away from zero; `exact` tells whether rounding happened.
Int128 rescale(std::int64_t v, std::int32_t from, std::int32_t to, bool& exact) {
  // A 64-bit value times a 32-bit timescale needs at most 95 bits, so this cannot overflow. `from`
  // must be positive: it is the divisor and the bound for the rounding test below.
  Int128 scaled = static_cast<Int128>(v) * to;
  Int128 quotient = scaled / from;
  Int128 remainder = scaled % from;
  exact = remainder == 0;
  Int128 twice = remainder < 0 ? -remainder * 2 : remainder * 2;
  // Division truncates toward zero, so a remainder of half or more moves the quotient one step
  // away from zero. For v = -1, from = 2, to = 1 the quotient is 0 and the remainder -1; twice is
  // 2, which reaches 2, giving -1.
  if (twice >= from) quotient += scaled < 0 ? -1 : 1;
  return quotient;
}

MediaTime negate(const MediaTime& t) {
  switch (rankOf(t)) {
    case kPositiveInfinityRank: return MediaTime::negativeInfinity();
    case kNegativeInfinityRank: return MediaTime::positiveInfinity();
    case kNumericRank: {
      // The smallest 64-bit value has no positive counterpart, so negating it would overflow; it
      // saturates instead.
      if (t.value == std::numeric_limits<std::int64_t>::min()) return MediaTime::positiveInfinity();
      MediaTime n = t;
      n.value = -t.value;
      return n;
    }
    default: return t;
  }
}

}  // namespace

MediaTime MediaTime::make(std::int64_t value, std::int32_t timescale) {
  if (timescale <= 0) return invalid();
  MediaTime t;
  t.value = value;
  t.timescale = timescale;
  t.flags = kValid;
  return t;
}

MediaTime MediaTime::makeWithSeconds(double seconds, std::int32_t preferredTimescale) {
  if (std::isnan(seconds) || preferredTimescale <= 0) return invalid();
  if (std::isinf(seconds)) return seconds > 0 ? positiveInfinity() : negativeInfinity();
  double ticks = seconds * preferredTimescale;
  // The bound lies just below 2^63 (about 9.223e18), so the cast to a 64-bit integer further down
  // stays defined.
  if (std::fabs(ticks) >= 9.2e18) return ticks > 0 ? positiveInfinity() : negativeInfinity();
  double rounded = std::round(ticks);
  MediaTime t = make(static_cast<std::int64_t>(rounded), preferredTimescale);
  // Half a second at timescale 25 is 12.5 ticks, stored as 13/25 with the rounded flag set.
  if (rounded != ticks) t.flags |= kHasBeenRounded;
  return t;
}

MediaTime MediaTime::positiveInfinity() { return special(kPositiveInfinity); }
MediaTime MediaTime::negativeInfinity() { return special(kNegativeInfinity); }
MediaTime MediaTime::indefinite() { return special(kIndefinite); }

bool MediaTime::isNumeric() const { return rankOf(*this) == kNumericRank; }

double MediaTime::seconds() const {
  switch (rankOf(*this)) {
    case kNumericRank: return static_cast<double>(value) / timescale;
    case kPositiveInfinityRank: return std::numeric_limits<double>::infinity();
    case kNegativeInfinityRank: return -std::numeric_limits<double>::infinity();
    default: return std::numeric_limits<double>::quiet_NaN();
  }
}

std::string MediaTime::description() const {
  switch (rankOf(*this)) {
    case kInvalidRank: return "INVALID";
    case kIndefiniteRank: return "INDEFINITE";
    case kPositiveInfinityRank: return "+INFINITY";
    case kNegativeInfinityRank: return "-INFINITY";
    case kNumericRank: break;
  }
  char text[96];
  std::snprintf(text, sizeof text, "{%lld/%d = %.3f}", static_cast<long long>(value), timescale, seconds());
  return text;
}

int compare(const MediaTime& a, const MediaTime& b) {
  Rank ra = rankOf(a);
  Rank rb = rankOf(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  // Two times of the same special class are equal whatever their other fields hold.
  if (ra != kNumericRank) return 0;
  if (a.epoch != b.epoch) return a.epoch < b.epoch ? -1 : 1;
  // Timescales are positive, so cross-multiplying keeps the order; 128 bits
  // make it exact for every representable pair.
  Int128 left = static_cast<Int128>(a.value) * b.timescale;
  Int128 right = static_cast<Int128>(b.value) * a.timescale;
  return left < right ? -1 : (left > right ? 1 : 0);
}

MediaTime operator+(const MediaTime& a, const MediaTime& b) {
  Rank ra = rankOf(a);
  Rank rb = rankOf(b);
  // The order of these checks matters: invalid beats indefinite, which beats the infinities.
  // Opposite infinities have no meaningful sum and give invalid, so subtracting an infinity from
  // itself does too.
  if (ra == kInvalidRank || rb == kInvalidRank) return MediaTime::invalid();
  if (ra == kIndefiniteRank || rb == kIndefiniteRank) return MediaTime::indefinite();
  if ((ra == kPositiveInfinityRank && rb == kNegativeInfinityRank) ||
      (ra == kNegativeInfinityRank && rb == kPositiveInfinityRank)) {
    return MediaTime::invalid();
  }
  if (ra != kNumericRank) return a;
  if (rb != kNumericRank) return b;

  std::int32_t timescale;
  Int128 sum;
  bool rounded = false;
  if (a.timescale == b.timescale) {
    timescale = a.timescale;
    sum = static_cast<Int128>(a.value) + b.value;
  } else {
    // Both timescales are below 2^31, so their least common multiple fits 64 bits. 1/30 + 1/24
    // uses 120 and gives 4 + 5 = 9/120, with no rounding.
    std::int64_t lcm = std::lcm(static_cast<std::int64_t>(a.timescale), static_cast<std::int64_t>(b.timescale));
    if (lcm <= MediaTime::kMaxTimescale) {
      timescale = static_cast<std::int32_t>(lcm);
      sum = static_cast<Int128>(a.value) * (lcm / a.timescale) + static_cast<Int128>(b.value) * (lcm / b.timescale);
    } else {
      timescale = std::max(a.timescale, b.timescale);
      bool exactA = true;
      bool exactB = true;
      // Each operand is rounded on its own before adding; one that already has the larger
      // timescale passes through exactly.
      sum = rescale(a.value, a.timescale, timescale, exactA) + rescale(b.value, b.timescale, timescale, exactB);
      rounded = !exactA || !exactB;
    }
  }
  if (!fitsInt64(sum)) return sum > 0 ? MediaTime::positiveInfinity() : MediaTime::negativeInfinity();
  MediaTime result = MediaTime::make(static_cast<std::int64_t>(sum), timescale);
  // make() sets only the valid flag and leaves epoch 0, so both are restored here. Rounding in
  // either operand carries over even when this addition is exact.
  if (rounded || ((a.flags | b.flags) & MediaTime::kHasBeenRounded)) result.flags |= MediaTime::kHasBeenRounded;
  result.epoch = a.epoch == b.epoch ? a.epoch : 0;
  return result;
}

MediaTime operator-(const MediaTime& a, const MediaTime& b) { return a + negate(b); }
