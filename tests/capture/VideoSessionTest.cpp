// The capture graph a VideoSession builds, and the session with real threads:
// frames from a source through the capture queue to the delegate.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <opencv2/videoio.hpp>
#include <thread>

#include "CaptureDevice.h"
#include "CaptureTestDoubles.h"
#include "SyntheticFrameSource.h"
#include "TemporaryHome.h"
#include "VideoSession.h"

namespace {

// Each call of the returned opener builds a fresh source. The frame index is cut to eight bits for
// the picture, so frame 256 gets the same value as frame 0; a test that must tell frames apart
// over a long run should use their numbers. A count of nullopt is used for the tests that need no
// set end.
CaptureDevice::SourceOpener synthetic(FramePacing pacing, int fps, std::optional<std::int64_t> count) {
  // Captures by value, since the opener is called after this function has returned and its
  // parameters are gone.
  return [=]() -> Result<std::unique_ptr<FrameSource>> {
    // The conversion to the base pointer is spelled out so that the Result is built from exactly
    // the type it holds.
    return std::unique_ptr<FrameSource>(std::make_unique<SyntheticFrameSource>(pacing, fps, count, [](std::int64_t i) {
      return SyntheticFrameSource::solidFrame(8, 8, static_cast<std::uint8_t>(i));
    }));
  };
}

// A session on the scripted registration, wired to a recording delegate and
// monitor.
struct LiveSession {
  // The body runs after the member initialisers below, so the session, delegate and monitor
  // already exist here. A test declares its ScopedCamera before this object, because
  // didConfigure() is settled by the time create() returns.
  LiveSession() {
    session->setDelegate(delegate);
    session->setMonitor(monitor);
  }
  // Must stay above session: members are initialised in declaration order and create() takes the
  // registration. The tests also unpack these four fields by position.
  std::shared_ptr<ScriptedRegistration> registration = std::make_shared<ScriptedRegistration>();
  std::shared_ptr<VideoSession> session = VideoSession::create(registration);
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<RecordingMonitor> monitor = std::make_shared<RecordingMonitor>();
};

TEST(VideoSessionConfiguration, WithoutAnyCameraStaysUnconfiguredAndSilent) {
  auto session = VideoSession::create();
  EXPECT_FALSE(session->didConfigure());
  EXPECT_EQ(session->previewLayer(), nullptr);
  EXPECT_TRUE(session->session()->inputs().empty());
  EXPECT_EQ(session->queue()->label(), "com.tovarel.camera-queue");
  // The transaction stays open, so even an owner that tries cannot start it.
  session->session()->startRunning();
  EXPECT_FALSE(session->session()->isRunning());
}

TEST(VideoSessionConfiguration, CameraThatCannotBeOpenedLeavesItUnconfigured) {
  // The opener fails with an Error instead of throwing. A session object must still come back,
  // with no preview layer to show.
  ScopedCamera camera([]() -> Result<std::unique_ptr<FrameSource>> {
    return Error{Error::Kind::cannotOpen, "the camera is busy"};
  });
  auto session = VideoSession::create();
  EXPECT_FALSE(session->didConfigure());
  EXPECT_EQ(session->previewLayer(), nullptr);
}

TEST(VideoSessionConfiguration, OnlyTheBackWideAngleCameraIsUsed) {
  // Each of the two cameras meets one condition and misses the other: this one has the right type
  // but the wrong position, the next the right position but the wrong type. Checking a single
  // property would let one of them through.
  ScopedCamera front(CaptureDeviceType::BuiltInWideAngleCamera, CaptureDevicePosition::Front,
                     synthetic(FramePacing::RealTime, 30, std::nullopt));
  ScopedCamera external(CaptureDeviceType::External, CaptureDevicePosition::Back,
                        synthetic(FramePacing::RealTime, 30, std::nullopt));
  EXPECT_FALSE(VideoSession::create()->didConfigure());
}

TEST(VideoSessionConfiguration, BuildsTheWholeGraphForTheBackCamera) {
  ScopedCamera camera(synthetic(FramePacing::RealTime, 30, std::nullopt));
  auto session = VideoSession::create();
  ASSERT_TRUE(session->didConfigure());
  // The configuration transaction is closed on success, unlike in the case without a camera, where
  // it is left open to block a start.
  EXPECT_FALSE(session->session()->isConfiguring());
  EXPECT_EQ(session->session()->sessionPreset(), CaptureSessionPreset::High);
  EXPECT_EQ(session->session()->inputs().size(), 1u);
  // Fatal on a mismatch, because the next line indexes the first output.
  ASSERT_EQ(session->session()->outputs().size(), 1u);
  EXPECT_EQ(session->session()->outputs()[0], session->videoOutput());

  ASSERT_NE(session->previewLayer(), nullptr);
  EXPECT_EQ(session->previewLayer()->videoGravity(), LayerVideoGravity::ResizeAspect);
  ASSERT_NE(session->previewLayer()->connection(), nullptr);
  EXPECT_EQ(session->previewLayer()->connection()->videoOrientation(), CaptureVideoOrientation::Portrait);

  auto output = session->videoOutput();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(output->videoSettings(), (VideoSettings{{kPixelBufferPixelFormatTypeKey, 1111970369}}));
  EXPECT_TRUE(output->alwaysDiscardsLateVideoFrames());
  // The output refers back to the session weakly, so the lock() is needed to compare the two.
  EXPECT_EQ(output->sampleBufferDelegate().lock().get(), session.get());
  EXPECT_EQ(output->sampleBufferCallbackQueue(), session->queue());
  ASSERT_NE(output->connection(MediaType::Video), nullptr);
  EXPECT_EQ(output->connection(MediaType::Video)->videoOrientation(), CaptureVideoOrientation::Portrait);
  EXPECT_FALSE(session->session()->isRunning());
}

TEST(VideoSessionConfiguration, VideoFileNamedByTheEnvironmentIsTheCamera) {
  TemporaryHome home;
  auto clip = (home.path() / "clip.avi").string();
  {
    // The inner block destroys the writer, which finishes the file before a session opens it.
    cv::VideoWriter writer(clip, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30, cv::Size(64, 48));
    ASSERT_TRUE(writer.isOpened());
    // cv::Mat takes rows first and cv::Size width first, so 48, 64 here matches Size(64, 48)
    // above.
    for (int i = 0; i < 3; ++i) writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(i * 40, 90, 200)));
  }
  // The variable belongs to the whole process. From here to unsetenv the checks are EXPECTs, so a
  // failed one cannot return early and leave it set for later tests.
  setenv("WOOFSY_CAMERA", clip.c_str(), 1);
  EXPECT_TRUE(VideoSession::create()->didConfigure());
  setenv("WOOFSY_CAMERA", (home.path() / "missing.mp4").c_str(), 1);
  EXPECT_FALSE(VideoSession::create()->didConfigure());
  unsetenv("WOOFSY_CAMERA");
  EXPECT_FALSE(VideoSession::create()->didConfigure());
}

// A frame every 10 ms while every hand-off takes 60 ms: a camera does not wait.
TEST(VideoSessionLive, SlowDelegateMakesARealTimeSourceDropFramesInsteadOfQueueingThem) {
  constexpr int kFrames = 100;
  ScopedCamera camera(synthetic(FramePacing::RealTime, 100, kFrames));
  LiveSession live;
  // Structured bindings go by the declaration order of LiveSession's fields, not by name.
  auto& [registration, session, delegate, monitor] = live;
  // Set before startRunning(), because the delegate is called from the capture queue once frames
  // flow.
  delegate->onFrame = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };

  session->session()->startRunning();
  // The wait has to count dropped frames along with processed ones; with drops expected, the
  // reports alone would never reach 100.
  ASSERT_TRUE(monitor->waitForFrames(kFrames));
  session->session()->stopRunning();

  auto reports = monitor->reports();
  auto dropped = monitor->dropped();
  EXPECT_EQ(reports.size() + dropped.size(), static_cast<std::size_t>(kFrames));
  EXPECT_GT(dropped.size(), 0u);
  // Frames are processed in order, and after each slow hand-off the next
  // processed frame is a fresh one, not the backlog.
  std::size_t gapsAfterHandOff = 0;
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GT(reports[i].frameNumber, reports[i - 1].frameNumber);
    // A gap counts when the report before it was handed on: numbers 4 then 9 count if 4 was handed
    // on, 4 then 5 do not.
    if (reports[i - 1].handedOn && reports[i].frameNumber > reports[i - 1].frameNumber + 1) ++gapsAfterHandOff;
  }
  EXPECT_GT(gapsAfterHandOff, 0u);
}

TEST(VideoSessionLive, BackToBackSourceLosesNothingToASlowDelegate) {
  constexpr int kFrames = 12;
  ScopedCamera camera(synthetic(FramePacing::BackToBack, 30, kFrames));
  LiveSession live;
  auto& [registration, session, delegate, monitor] = live;
  delegate->onFrame = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };

  session->session()->startRunning();
  ASSERT_TRUE(monitor->waitForFrames(kFrames));
  session->session()->stopRunning();
  EXPECT_TRUE(monitor->dropped().empty());
  ASSERT_EQ(monitor->reports().size(), static_cast<std::size_t>(kFrames));
  // At 30 frames a second three frames span 100 ms, the shortest spacing that keeps to ten
  // hand-offs a second.
  EXPECT_EQ(delegate->handedOn().size(), 4u);  // frames 1, 4, 7, 10
}

TEST(VideoSessionLive, StoppingAndStartingKeepsTheStabilityState) {
  ScopedCamera camera(synthetic(FramePacing::BackToBack, 30, std::nullopt));
  LiveSession live;
  auto& [registration, session, delegate, monitor] = live;

  session->session()->startRunning();
  // Six frames give five registrations, as the first has nothing before it to compare with. The
  // history check below rests on this.
  ASSERT_TRUE(monitor->waitForFrames(6));
  session->session()->stopRunning();
  // Let the capture queue finish what it already holds.
  std::promise<void> drained;
  // The queue runs its blocks in order, so this one runs after the frames already waiting. The
  // promise is captured by reference, which is fine because the test waits for it before going on.
  session->queue()->async([&] { drained.set_value(); });
  drained.get_future().wait();

  // Kept as an identity to compare with later; it is not dereferenced.
  const PixelBuffer* lastBeforeStop = session->previousPixelBuffer().get();
  const auto historyBefore = session->transpositionHistoryPoints().size();
  const MediaTime lastHandOff = session->lastTimestamp();
  const auto processedBefore = monitor->reports().size();
  // Also the index of the first registration call made after the restart.
  const auto callsBefore = registration->calls().size();
  ASSERT_GE(historyBefore, 5u);

  session->session()->startRunning();
  // The monitor's count runs on across the restart, hence the offset by what was processed before.
  ASSERT_TRUE(monitor->waitForFrames(processedBefore + 3));
  session->session()->stopRunning();

  auto calls = registration->calls();
  ASSERT_GT(calls.size(), callsBefore);
  // The first frame after the restart is compared with the last one before the stop, so the
  // previous buffer survived.
  EXPECT_EQ(calls[callsBefore].reference, lastBeforeStop);
  auto reports = monitor->reports();
  EXPECT_EQ(reports[processedBefore].outcome, VideoFrameReport::Outcome::Registered);
  // The history carries on rather than starting again (it may have been
  // full already when the first run was long).
  EXPECT_GE(session->transpositionHistoryPoints().size(),
            std::min<std::size_t>(historyBefore + 1, VideoSession::maximumHistoryLength));
  // An equal time passes too; the point is that a restart neither clears the time nor moves it
  // back.
  EXPECT_GE(session->lastTimestamp(), lastHandOff);
}

}  // namespace
