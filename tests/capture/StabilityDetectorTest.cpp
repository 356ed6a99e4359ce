// The stability detector inside VideoSession, fed frame by frame on the test
// thread with scripted registration results.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CaptureTestDoubles.h"
#include "ConsoleCapture.h"
#include "SyntheticFrameSource.h"
#include "VideoSession.h"

namespace {

using Step = ScriptedRegistration::Step;

// SetUp() replaces the registration, the delegate and the session, so a test can call it again to
// start a further case with an empty script and an empty history.
class StabilityDetector : public ::testing::Test {
 protected:
  void SetUp() override {
    registration = std::make_shared<ScriptedRegistration>();
    delegate = std::make_shared<RecordingDelegate>();
    frameNumber = 0;
    session = VideoSession::create(registration);
    session->setDelegate(delegate);
  }

  // A new frame (a new buffer, as a camera delivers) at `seconds` on a 30 Hz timeline.
  std::shared_ptr<PixelBuffer> feedAt(MediaTime time) {
    // A new buffer per frame lets tests tell frames apart by pointer. The tiny size does not
    // matter, as the scripted registration never looks at the pixels.
    auto frame = SyntheticFrameSource::solidFrame(4, 4, 0);
    deliver(*session, SampleBuffer(frame, time, frameNumber++));
    return frame;
  }
  // The reference frame, then one frame per step, 1/30 s apart.
  void feedScript(const std::vector<Step>& steps) {
    // The steps are queued before any frame is fed. The first frame has nothing to be registered
    // against and uses no step, so the loop runs once more than there are steps: 15 steps need 16
    // frames.
    registration->add(steps);
    for (std::size_t i = 0; i <= steps.size(); ++i) feedAt(MediaTime::make(static_cast<std::int64_t>(i), 30));
  }

  std::shared_ptr<ScriptedRegistration> registration;
  std::shared_ptr<RecordingDelegate> delegate;
  std::shared_ptr<VideoSession> session;
  std::int64_t frameNumber = 0;
};

std::vector<Step> repeat(int count, Step step) { return std::vector<Step>(static_cast<std::size_t>(count), step); }

struct VerdictCase {
  const char* name;
  std::vector<Step> steps;
  bool lastVerdict;
};

// A verdict is stable only with fifteen translations in the history and a net displacement below
// 500. The x and y values are summed separately with their signs, then the absolute sums are
// added. Eight moves of +40 and seven of -40 therefore leave just 40, while fifteen of +40 make
// 600.
TEST_F(StabilityDetector, JudgesTheNetDisplacementOfTheLastFifteenTranslations) {
  std::vector<Step> alternating;
  for (int i = 0; i < 15; ++i) alternating.push_back(ScriptedRegistration::shift(i % 2 == 0 ? 40 : -40, 0));
  // Ten moves of (25, -25) sum to (250, -250), so 250 + 250 is exactly 500. Five still steps then
  // fill the history, so the threshold alone decides.
  std::vector<Step> exactlyAtThreshold = repeat(10, ScriptedRegistration::shift(25, -25));
  for (int i = 0; i < 5; ++i) exactlyAtThreshold.push_back(ScriptedRegistration::shift(0, 0));
  std::vector<Step> justBelow = repeat(14, ScriptedRegistration::shift(0, 0));
  // Here the sum is 249.99 + 250 = 499.99, just under the limit.
  justBelow.push_back(ScriptedRegistration::shift(249.99, -250));
  std::vector<Step> withNaN = repeat(14, ScriptedRegistration::shift(0, 0));
  // A single NaN makes the whole sum NaN, and comparing that with the limit is false, so the
  // verdict is not stable.
  withNaN.push_back(ScriptedRegistration::shift(std::numeric_limits<double>::quiet_NaN(), 0));
  // The oldest point leaves the window when the sixteenth arrives.
  std::vector<Step> bigMoveForgotten{ScriptedRegistration::shift(1000, 0)};
  // Fifteen still steps after the big move make sixteen in all, one more than the window holds.
  for (int i = 0; i < 15; ++i) bigMoveForgotten.push_back(ScriptedRegistration::shift(0, 0));
  std::vector<Step> bigMoveRemembered = repeat(14, ScriptedRegistration::shift(0, 0));
  // Without the absolute value, -1000 would be below 500 and pass as stable.
  bigMoveRemembered.push_back(ScriptedRegistration::shift(0, -1000));

  const std::vector<VerdictCase> cases{
      {"fifteen moves of +40 add up to 600", repeat(15, ScriptedRegistration::shift(40, 0)), false},
      {"alternating +40 and -40 add up to 40", alternating, true},
      {"fourteen still frames do not fill the history", repeat(14, ScriptedRegistration::shift(0, 0)), false},
      {"a net displacement of exactly 500 is not below it", exactlyAtThreshold, false},
      {"just below 500 is stable", justBelow, true},
      {"a translation that is not a number", withNaN, false},
      {"a big move sixteen frames ago is forgotten", bigMoveForgotten, true},
      {"a big move in the window counts with its sign dropped", bigMoveRemembered, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has run SetUp() only once for this test. Without this call, the history
    // of one case would carry over into the next.
    SetUp();
    feedScript(c.steps);
    auto verdicts = delegate->verdicts();
    // The reference frame gets no verdict, so there is one verdict per step. Stopping here on a
    // mismatch also protects the back() below.
    ASSERT_EQ(verdicts.size(), c.steps.size());
    EXPECT_EQ(verdicts.back(), c.lastVerdict);
    // Until the history is full every verdict is "not stable".
    for (std::size_t i = 0; i + 1 < std::min<std::size_t>(verdicts.size(), 15); ++i) EXPECT_FALSE(verdicts[i]);
    EXPECT_LE(session->transpositionHistoryPoints().size(), 15u);
  }
}

TEST_F(StabilityDetector, FirstFrameOnlyBecomesTheReferenceAndTheSecondIsHandedOnUnstable) {
  auto first = feedAt(MediaTime::make(0, 30));
  EXPECT_TRUE(delegate->events().empty());
  EXPECT_EQ(session->previousPixelBuffer(), first);
  // With no earlier frame there is nothing to compare, so the registration is not even asked.
  EXPECT_TRUE(registration->calls().empty());

  auto second = feedAt(MediaTime::make(1, 30));
  auto events = delegate->events();
  // No frame has been handed on before, so there is no interval to wait for. The frame reaches the
  // delegate before its verdict.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, RecordingDelegate::Event::Kind::Frame);
  EXPECT_EQ(events[0].pixelBuffer, second.get());
  EXPECT_EQ(events[0].timestamp, MediaTime::make(1, 30));
  EXPECT_EQ(events[1].kind, RecordingDelegate::Event::Kind::Verdict);
  // The empty script answered (0, 0), which is no movement at all; the verdict is still false
  // because the history has one point out of fifteen.
  EXPECT_FALSE(events[1].isStable);
  ASSERT_EQ(registration->calls().size(), 1u);
  EXPECT_EQ(registration->calls()[0].reference, first.get());
  EXPECT_EQ(registration->calls()[0].target, second.get());
}

TEST_F(StabilityDetector, HandsOnEveryThirdFrameAtThirtyFramesPerSecond) {
  for (int i = 0; i <= 13; ++i) feedAt(MediaTime::make(i, 30));
  std::vector<MediaTime> expected;
  // Frame 0 is only the reference, and frame 1 is the first to be handed on. The next must be at
  // least 0.1 s later, which is three frames at 30 Hz, giving 4, 7, 10 and 13.
  for (int i : {1, 4, 7, 10, 13}) expected.push_back(MediaTime::make(i, 30));
  EXPECT_EQ(delegate->handedOn(), expected);
  // The interval limits only the handing on: the thirteen frames after the reference all get a
  // verdict, although five are handed on.
  EXPECT_EQ(delegate->verdicts().size(), 13u);
  EXPECT_EQ(session->lastTimestamp(), MediaTime::make(13, 30));
}

TEST_F(StabilityDetector, HandsOnAFrameOneTenthOfASecondAfterTheLastButNotSooner) {
  struct Gap {
    std::int64_t tenThousandths;
    bool handedOn;
  };
  // The gaps count ten-thousandths of a second, so 1000 is exactly 0.1 s and still passes, while
  // 999 falls just short.
  for (Gap gap : {Gap{1000, true}, Gap{999, false}, Gap{1001, true}}) {
    SCOPED_TRACE(gap.tenThousandths);
    SetUp();
    feedAt(MediaTime::make(0, 10000));
    // This second frame is handed on and puts the last timestamp at 0.5 s, from which the gap is
    // measured. It is cleared from the record so that only the frame under test is counted.
    feedAt(MediaTime::make(5000, 10000));
    delegate->clear();
    feedAt(MediaTime::make(5000 + gap.tenThousandths, 10000));
    EXPECT_EQ(delegate->handedOn().size(), gap.handedOn ? 1u : 0u);
    EXPECT_EQ(delegate->verdicts().size(), 1u);
  }
}

TEST_F(StabilityDetector, FailedRegistrationSkipsTheFrameAndKeepsTheState) {
  ConsoleCapture console;
  auto reference = feedAt(MediaTime::make(0, 100));
  registration->add(ScriptedRegistration::shift(3, 4));
  auto registered = feedAt(MediaTime::make(10, 100));  // handed on at 0.10 s
  // A copy, so that it can be compared with the history after the failure.
  const auto history = session->transpositionHistoryPoints();
  delegate->clear();

  registration->add(ScriptedRegistration::failure("The frames differ in size (4 x 4 and 8 x 8)"));
  feedAt(MediaTime::make(20, 100));
  // The session adds the final full stop; the scripted description has none.
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Failed to process request: The frames differ in size (4 x 4 and 8 x 8)."});
  EXPECT_TRUE(delegate->events().empty());
  // The reference stays the last frame that was registered, not the one that failed.
  EXPECT_EQ(session->previousPixelBuffer(), registered);
  ASSERT_EQ(session->transpositionHistoryPoints().size(), history.size());
  EXPECT_EQ(session->transpositionHistoryPoints()[0].x, 3);
  EXPECT_EQ(session->lastTimestamp(), MediaTime::make(10, 100));

  // The next frame is registered against the same reference and, since the
  // failed frame moved no timestamp, handed on at once.
  auto next = feedAt(MediaTime::make(21, 100));
  EXPECT_EQ(registration->calls().back().reference, registered.get());
  // This frame is 0.11 s after the one handed on at 0.10 s. Had the failed frame at 0.20 s moved
  // the timestamp, the gap would be 0.01 s and nothing would be handed on.
  EXPECT_EQ(delegate->handedOn(), std::vector<MediaTime>{MediaTime::make(21, 100)});
  EXPECT_EQ(session->previousPixelBuffer(), next);
  (void)reference;
}

TEST_F(StabilityDetector, RegistrationWithoutObservationMovesTheReferenceOnly) {
  feedAt(MediaTime::make(0, 30));
  registration->add({ScriptedRegistration::shift(1, 1), ScriptedRegistration::noObservation()});
  // The frames are 3/30 s apart, which is exactly the interval, so both frames after the reference
  // are due to be handed on.
  feedAt(MediaTime::make(3, 30));
  auto third = feedAt(MediaTime::make(6, 30));
  // Only the first step gave a translation. The frame without an observation adds no point, yet it
  // becomes the reference, is handed on and gets a verdict.
  EXPECT_EQ(session->transpositionHistoryPoints().size(), 1u);
  EXPECT_EQ(session->previousPixelBuffer(), third);
  EXPECT_EQ(delegate->handedOn().size(), 2u);
  EXPECT_EQ(delegate->verdicts().size(), 2u);
}

TEST_F(StabilityDetector, SampleWithoutPictureIsIgnored) {
  feedAt(MediaTime::make(0, 30));
  deliver(*session, SampleBuffer(nullptr, MediaTime::make(1, 30), 99));
  EXPECT_TRUE(delegate->events().empty());
  EXPECT_TRUE(registration->calls().empty());
  // The reference frame alone sets no timestamp, and the sample without a picture must not set one
  // either.
  EXPECT_FALSE(session->lastTimestamp().isValid());
}

TEST_F(StabilityDetector, WithoutDelegateTheStateStillAdvances) {
  session->setDelegate({});
  feedAt(MediaTime::make(0, 30));
  registration->add(ScriptedRegistration::shift(2, 0));
  auto second = feedAt(MediaTime::make(1, 30));
  EXPECT_EQ(session->transpositionHistoryPoints().size(), 1u);
  EXPECT_EQ(session->previousPixelBuffer(), second);
  // The timestamp moves on as if the frame had been handed on, even though nobody received it.
  EXPECT_EQ(session->lastTimestamp(), MediaTime::make(1, 30));

  // A delegate that is gone is simply not called.
  auto gone = std::make_shared<RecordingDelegate>();
  session->setDelegate(gone);
  gone.reset();
  // At 5/30 s this frame is 4/30 s after the last, more than the interval, so it is due and the
  // session takes the path on which a delegate would be called.
  feedAt(MediaTime::make(5, 30));
  EXPECT_EQ(session->lastTimestamp(), MediaTime::make(5, 30));
}

TEST_F(StabilityDetector, DroppedFrameNoticeChangesNothing) {
  feedAt(MediaTime::make(0, 30));
  auto second = feedAt(MediaTime::make(1, 30));
  delegate->clear();
  CaptureConnection connection(MediaType::Video);
  // The drop notice is passed to the session directly and carries no picture. Its time of 2/30 s
  // must not replace the last timestamp, and the reference and the single history point stay as
  // they were.
  session->captureOutputDidDropSampleBuffer(*session->videoOutput(),
                                            SampleBuffer(nullptr, MediaTime::make(2, 30), 2), connection);
  EXPECT_TRUE(delegate->events().empty());
  EXPECT_EQ(session->lastTimestamp(), MediaTime::make(1, 30));
  EXPECT_EQ(session->previousPixelBuffer(), second);
  EXPECT_EQ(session->transpositionHistoryPoints().size(), 1u);
}

}  // namespace
