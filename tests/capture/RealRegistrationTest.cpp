// The stability detector with the real registration, on camera motion made
// from a shared photo: a steady pan and a tremble that returns.

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "CaptureTestDoubles.h"
#include "VideoSession.h"

namespace {

class CameraOverPhoto : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  void SetUp() override {
    cv::Mat photo = cv::imread(WOOFSY_SHARED_DIR "/photos/dogs/beagle/n02088364_beagle.JPEG");
    ASSERT_FALSE(photo.empty());
    cv::resize(photo, canvas, cv::Size(kWidth + 2 * kMargin, kHeight + 2 * kMargin), 0, 0, cv::INTER_CUBIC);
    session = VideoSession::create();
    session->setDelegate(delegate);
  }

  // The camera's view with its top-left corner at (x, y) from the centre position.
  void feedView(int x, int y) {
    auto frame = PixelBuffer::create(kWidth, kHeight, PixelFormat::BGRA32);
    cv::Mat target(kHeight, kWidth, CV_8UC4, frame->baseAddress(), frame->bytesPerRow());
    cv::cvtColor(canvas(cv::Rect(kMargin + x, kMargin + y, kWidth, kHeight)), target, cv::COLOR_BGR2BGRA);
    deliver(*session, SampleBuffer(frame, MediaTime::make(frameNumber, 30), frameNumber));
    ++frameNumber;
  }

  static constexpr int kMargin = 700;
  cv::Mat canvas;
  std::shared_ptr<VideoSession> session;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::int64_t frameNumber = 0;
};

TEST_F(CameraOverPhoto, SteadyPanIsNeverStable) {
  // 40 px a frame to the right: 600 px over fifteen frames.
  for (int i = 0; i < 32; ++i) feedView(-640 + 40 * i, 0);
  auto verdicts = delegate->verdicts();
  ASSERT_EQ(verdicts.size(), 31u);
  for (bool stable : verdicts) EXPECT_FALSE(stable);
  // The picture slides left as the camera pans right.
  for (const auto& point : session->transpositionHistoryPoints()) {
    EXPECT_NEAR(point.x, -40, 1.0);
    EXPECT_NEAR(point.y, 0, 1.0);
  }
}

TEST_F(CameraOverPhoto, TrembleThatReturnsIsStableFromTheSixteenthFrame) {
  // Hand shake of up to 30 px a frame that never wanders far from the start.
  const int offsets[][2] = {{0, 0}, {12, -8}, {-15, 5}, {20, 10}, {-5, -20}, {8, 14}, {-18, 0}, {25, -6},
                            {0, 9}, {-10, -12}, {14, 3}, {-22, 16}, {6, -3}, {17, -15}, {-9, 7}, {3, 2},
                            {-16, -9}, {11, 12}, {-4, -18}, {21, 5}, {0, 0}};
  for (const auto& offset : offsets) feedView(offset[0], offset[1]);
  auto verdicts = delegate->verdicts();
  ASSERT_EQ(verdicts.size(), 20u);
  // Verdict i belongs to frame i + 1: frames 1 … 14 cannot fill the history.
  for (std::size_t i = 0; i < verdicts.size(); ++i) EXPECT_EQ(verdicts[i], i >= 14) << "frame " << i + 1;
}

}  // namespace
