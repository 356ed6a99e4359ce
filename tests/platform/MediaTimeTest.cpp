/*
 * Checks exact arithmetic and ordering of times stored as an integer value over a timescale, with
 * flags beside them. Times on different timescales compare by what they amount to, and a sum or
 * difference that can't be exact is marked as rounded. Special values have fixed places in the
 * order: negative infinity, finite times, positive infinity, indefinite, then invalid at the top.
 * An invalid operand makes the result invalid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MediaTime.h"

namespace {

TEST(MediaTime, AllZeroTimeIsInvalidAndPoisonsArithmetic) {
  // A default-built time is invalid, unlike MediaTime::zero(), which is a real time of length
  // nothing.
  MediaTime never;
  EXPECT_FALSE(never.isValid());
  EXPECT_EQ(never, MediaTime::invalid());
  EXPECT_FALSE((MediaTime::make(5, 30) - never).isValid());
  EXPECT_FALSE((never - MediaTime::make(5, 30)).isValid());
  EXPECT_FALSE((never + MediaTime::zero()).isValid());
  EXPECT_TRUE(std::isnan(never.seconds()));
  // A timescale of zero would mean dividing by zero, so the time is invalid from the start.
  EXPECT_FALSE(MediaTime::make(1, 0).isValid());
}

TEST(MediaTime, InvalidComparesAboveEveryOtherTime) {
  const MediaTime others[] = {MediaTime::make(1, 10), MediaTime::make(std::numeric_limits<std::int64_t>::max(), 1),
                              MediaTime::positiveInfinity(), MediaTime::negativeInfinity(), MediaTime::indefinite()};
  for (const auto& other : others) {
    SCOPED_TRACE(other.description());
    EXPECT_GT(MediaTime::invalid(), other);
    // The difference is itself invalid and so ranks above a tenth of a second. A check such as
    // "now minus last is at least the interval" therefore passes when one of the times was never
    // set.
    EXPECT_GE(MediaTime::invalid() - other, MediaTime::make(1, 10));
    EXPECT_LT(other, MediaTime::invalid());
  }
  // Invalid equals itself, unlike a floating-point NaN.
  EXPECT_EQ(compare(MediaTime::invalid(), MediaTime::invalid()), 0);
  EXPECT_LT(MediaTime::negativeInfinity(), MediaTime::make(-1000, 1));
  EXPECT_LT(MediaTime::make(1000, 1), MediaTime::positiveInfinity());
  EXPECT_LT(MediaTime::positiveInfinity(), MediaTime::indefinite());
}

TEST(MediaTime, ComparesExactlyAcrossTimescales) {
  struct Case {
    MediaTime a;
    MediaTime b;
    int order;
  };
  // Cross-multiplying shows the expected order: for 999/10000 against 1/10, 999 * 10 = 9990 is
  // below 10000. For 1001/30000 against 1/30, 30030 is above 30000.
  const Case cases[] = {
      {MediaTime::make(3, 30), MediaTime::make(1, 10), 0},
      {MediaTime::make(1000, 10000), MediaTime::make(1, 10), 0},
      {MediaTime::make(999, 10000), MediaTime::make(1, 10), -1},
      {MediaTime::make(9000, 90000), MediaTime::make(1, 10), 0},
      {MediaTime::make(1001, 30000), MediaTime::make(1, 30), 1},
      {MediaTime::make(-1, 3), MediaTime::make(-1, 4), -1},
      // Products beyond 64 bits still compare exactly.
      {MediaTime::make(std::numeric_limits<std::int64_t>::max(), 1000000007),
       MediaTime::make(std::numeric_limits<std::int64_t>::max() - 1, 1000000007), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.description() + " vs " + c.b.description());
    EXPECT_EQ(compare(c.a, c.b), c.order);
    // Swapping the operands must flip the sign, or sorting would break.
    EXPECT_EQ(compare(c.b, c.a), -c.order);
  }
}

TEST(MediaTime, SubtractsOnTheCommonTimescale) {
  // 1/10 is 3/30 on the common timescale 30, so 7 - 3 leaves 4, with nothing rounded.
  MediaTime difference = MediaTime::make(7, 30) - MediaTime::make(1, 10);
  EXPECT_EQ(difference.timescale, 30);
  EXPECT_EQ(difference.value, 4);
  EXPECT_FALSE(difference.flags & MediaTime::kHasBeenRounded);
  // The result is 3/30; equality goes by the amount of time, not by the stored fields.
  EXPECT_EQ(MediaTime::make(4, 30) - MediaTime::make(1, 30), MediaTime::make(1, 10));

  // Timescales whose least common multiple does not fit round to the larger one.
  MediaTime rounded = MediaTime::make(1, 1000000007) - MediaTime::make(1, 999999937);
  EXPECT_TRUE(rounded.isValid());
  EXPECT_EQ(rounded.timescale, 1000000007);
  EXPECT_TRUE(rounded.flags & MediaTime::kHasBeenRounded);

  EXPECT_EQ(MediaTime::positiveInfinity() - MediaTime::make(5, 1), MediaTime::positiveInfinity());
  EXPECT_EQ(MediaTime::make(5, 1) - MediaTime::positiveInfinity(), MediaTime::negativeInfinity());
  // Infinity minus infinity has no meaningful value, so it is invalid instead of zero.
  EXPECT_FALSE((MediaTime::positiveInfinity() - MediaTime::positiveInfinity()).isValid());
  // Overflow saturates instead of wrapping round to a small time.
  EXPECT_EQ(MediaTime::make(std::numeric_limits<std::int64_t>::max(), 1) + MediaTime::make(1, 1),
            MediaTime::positiveInfinity());
}

TEST(MediaTime, MakesTimesFromSeconds) {
  EXPECT_EQ(MediaTime::makeWithSeconds(0.1, 90000), MediaTime::make(9000, 90000));
  // 90000 / 7 is 12857.14, which is rounded to 12857 and flagged as such.
  EXPECT_EQ(MediaTime::makeWithSeconds(1.0 / 7, 90000).value, 12857);
  EXPECT_TRUE(MediaTime::makeWithSeconds(1.0 / 7, 90000).flags & MediaTime::kHasBeenRounded);
  EXPECT_FALSE(MediaTime::makeWithSeconds(std::nan(""), 600).isValid());
  EXPECT_EQ(MediaTime::makeWithSeconds(-INFINITY, 600), MediaTime::negativeInfinity());
  EXPECT_DOUBLE_EQ(MediaTime::make(3, 4).seconds(), 0.75);
}

}  // namespace
