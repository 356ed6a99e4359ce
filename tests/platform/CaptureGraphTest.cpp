// The capture graph stand-ins: session transaction and wiring, preview
// layout, and a video file played as a camera.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <opencv2/videoio.hpp>

#include "CaptureSession.h"
#include "CaptureVideoPreviewLayer.h"
#include "ManualQueue.h"
#include "SerialQueue.h"
#include "SyntheticFrameSource.h"
#include "TemporaryHome.h"
#include "VideoFileFrameSource.h"

namespace {

// Builds an input with no device behind it, fed by generated 16 by 8 frames. Passing a count makes
// the source end by itself after that many frames, which the stop test needs.
std::shared_ptr<CaptureDeviceInput> syntheticInput(FramePacing pacing = FramePacing::BackToBack,
                                                   std::optional<std::int64_t> count = std::nullopt) {
  auto source = std::make_shared<SyntheticFrameSource>(pacing, 30, count, [](std::int64_t) {
    return SyntheticFrameSource::solidFrame(16, 8, 7);
  });
  return std::make_shared<CaptureDeviceInput>(nullptr, source);
}

// Counts what an output hands over and notices when it has enough.
class CountingReceiver : public CaptureVideoDataOutputSampleBufferDelegate {
 public:
  void captureOutputDidOutputSampleBuffer(CaptureVideoDataOutput&, const SampleBuffer& sample,
                                          CaptureConnection&) override {
    std::lock_guard lock(mutex);
    formats.push_back(sample.imageBuffer()->format());
    // Must be an equality test: frames keep coming after the third, and setting a promise twice
    // throws.
    if (formats.size() == wanted) reached.set_value();
  }
  // Guards formats, which the delivery queue's thread fills and the test thread reads.
  std::mutex mutex;
  std::vector<PixelFormat> formats;
  std::size_t wanted = 3;
  std::promise<void> reached;
};

// The output and the layer are attached first and have no connection until a camera input arrives;
// adding the input then connects both.
TEST(CaptureSession, ConnectsOutputsAndLayersOnceACameraInputExists) {
  auto session = CaptureSession::create();
  auto output = CaptureVideoDataOutput::create();
  auto layer = CaptureVideoPreviewLayer::create(session);
  session->beginConfiguration();
  ASSERT_TRUE(session->canAddOutput(output));
  session->addOutput(output);
  EXPECT_FALSE(session->canAddOutput(output));
  EXPECT_EQ(output->connection(MediaType::Video), nullptr);
  EXPECT_EQ(layer->connection(), nullptr);

  auto input = syntheticInput();
  ASSERT_TRUE(session->canAddInput(input));
  session->addInput(input);
  // A second camera input is refused even though it is a different object.
  EXPECT_FALSE(session->canAddInput(syntheticInput()));
  EXPECT_NE(output->connection(MediaType::Video), nullptr);
  EXPECT_EQ(output->connection(MediaType::Audio), nullptr);
  EXPECT_NE(layer->connection(), nullptr);

  // An open transaction keeps the camera off.
  session->startRunning();
  EXPECT_FALSE(session->isRunning());
  session->commitConfiguration();
  session->startRunning();
  EXPECT_TRUE(session->isRunning());
  session->stopRunning();
  EXPECT_FALSE(session->isRunning());
}

// The preview must keep BGRA while the output gets ARGB, so the conversion belongs to the output
// and must not touch the frame the layer shows. Here the input is added before the output, the
// reverse of the test above, and delivery must work all the same.
TEST(CaptureSession, DeliversFramesInTheRequestedFormatToTheOutputsQueueAndThePreview) {
  auto session = CaptureSession::create();
  auto output = CaptureVideoDataOutput::create();
  // An unsupported format is refused with an error, and a supported one can still be set
  // afterwards.
  EXPECT_FALSE(output->setVideoSettings({{kPixelBufferPixelFormatTypeKey, 0x34323076}}));  // '420v'
  ASSERT_TRUE(output->setVideoSettings({{kPixelBufferPixelFormatTypeKey, kPixelFormatType_32ARGB}}));
  auto receiver = std::make_shared<CountingReceiver>();
  auto queue = std::make_shared<SerialQueue>("graph-test");
  output->setSampleBufferDelegate(receiver, queue);
  session->addInput(syntheticInput());
  session->addOutput(output);
  auto layer = CaptureVideoPreviewLayer::create(session);

  session->startRunning();
  ASSERT_EQ(receiver->reached.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  session->stopRunning();
  // Formats are filled on the queue's thread, so they are read under the receiver's lock even
  // after the stop.
  std::lock_guard lock(receiver->mutex);
  EXPECT_EQ(receiver->formats.front(), PixelFormat::ARGB32);
  ASSERT_NE(layer->currentFrame(), nullptr);
  EXPECT_EQ(layer->currentFrame()->format(), PixelFormat::BGRA32);
}

TEST(CaptureSession, SourceThatEndsStopsTheSessionAndTellsTheMainQueue) {
  ManualMainQueue main;
  auto session = CaptureSession::create();
  session->addInput(syntheticInput(FramePacing::BackToBack, 2));
  // The outer optional tells whether the handler ran, the inner one carries the error. A normal
  // end is therefore an outer value with nothing inside.
  std::optional<std::optional<std::string>> heard;
  session->setStopHandler([&](std::optional<std::string> error) { heard = error; });
  session->startRunning();
  // The source ends on its own thread, so the test polls, for about five seconds at most (1000
  // times 5 ms).
  for (int i = 0; i < 1000 && session->isRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(session->isRunning());
  // The handler is posted to the main queue and has not been heard until that queue is run.
  main->runUntilIdle();
  ASSERT_TRUE(heard.has_value());
  EXPECT_FALSE(heard->has_value());
}

TEST(CaptureVideoPreviewLayer, FitsThePictureIntoItsFrame) {
  auto session = CaptureSession::create();
  session->addInput(syntheticInput());
  auto layer = CaptureVideoPreviewLayer::create(session);
  layer->setFrame({0, 0, 390, 844});
  EXPECT_EQ(layer->videoRect(), (LayerRect{0, 0, 390, 844}));  // nothing shown yet
  // Handing the layer a frame directly gives it a picture size without running the session.
  layer->display(PixelBuffer::create(1920, 1080, PixelFormat::BGRA32));
  struct Case {
    LayerVideoGravity gravity;
    LayerRect expected;
  };
  // Fitting uses the smaller scale, 390/1920 = 0.203125: the height is 1080 × 0.203125 = 219.375
  // and y is (844 − 219.375) / 2 = 312.3125. Filling uses the larger, 844/1080: the width is about
  // 1500.44 and x is (390 − 1500.44) / 2, about −555.22, so the sides overhang. Resize ignores the
  // aspect ratio.
  const Case cases[] = {
      {LayerVideoGravity::ResizeAspect, {0, 312.3125, 390, 219.375}},
      {LayerVideoGravity::ResizeAspectFill, {-555.2222222222222, 0, 1500.4444444444443, 844}},
      {LayerVideoGravity::Resize, {0, 0, 390, 844}},
  };
  for (const auto& c : cases) {
    layer->setVideoGravity(c.gravity);
    LayerRect rect = layer->videoRect();
    EXPECT_NEAR(rect.x, c.expected.x, 1e-6);
    EXPECT_NEAR(rect.y, c.expected.y, 1e-6);
    EXPECT_NEAR(rect.width, c.expected.width, 1e-6);
    EXPECT_NEAR(rect.height, c.expected.height, 1e-6);
  }
}

// Collects what a source delivers, on the source's thread.
class CollectingSink : public FrameSink {
 public:
  void sourceDidOutput(const SampleBuffer& sample) override {
    std::lock_guard lock(mutex);
    samples.push_back(sample);
    // With wanted left at 0 this never fires, since the size is at least 1 by now; such tests wait
    // for the end instead.
    if (samples.size() == wanted) enough.set_value();
  }
  // Always ready, so the sink never holds the source back.
  bool waitUntilReadyForMoreFrames(std::chrono::milliseconds) override { return true; }
  void sourceDidEnd(std::optional<std::string> error) override {
    // Stored before the promise is set, so a test that has waited on the future can read it
    // without a lock.
    endError = error;
    ended.set_value();
  }
  std::mutex mutex;
  std::vector<SampleBuffer> samples;
  std::size_t wanted = 0;
  std::promise<void> enough;
  std::promise<void> ended;
  std::optional<std::string> endError;
};

class VideoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path = (home.path() / "clip.avi").string();
    // The writer is local to SetUp, so its destructor finishes the file before a test opens it.
    cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 25, cv::Size(64, 48));
    ASSERT_TRUE(writer.isOpened());
    // Red on the left half, blue on the right, so orientation and colour order show.
    for (int i = 0; i < 5; ++i) {
      // OpenCV orders the channels blue, green, red: this fills the frame with blue, and the next
      // line paints the left 32 columns red.
      cv::Mat frame(48, 64, CV_8UC3, cv::Scalar(255, 0, 0));
      frame(cv::Rect(0, 0, 32, 48)).setTo(cv::Scalar(0, 0, 255));
      writer.write(frame);
    }
  }
  TemporaryHome home;
  std::string path;
};

TEST_F(VideoFile, PlaysUprightBGRAFramesWithTheFilesTimesThenEnds) {
  auto opened = VideoFileFrameSource::open(path, {FramePacing::BackToBack, false});
  ASSERT_TRUE(opened) << opened.error().message;
  auto& source = *opened;
  EXPECT_EQ(source->width(), 64);
  EXPECT_NEAR(source->framesPerSecond(), 25, 0.01);
  auto sink = std::make_shared<CollectingSink>();
  auto ended = sink->ended.get_future();
  source->start(sink);
  ASSERT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  source->stop();
  EXPECT_FALSE(sink->endError);
  ASSERT_EQ(sink->samples.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(sink->samples[i].frameNumber(), static_cast<std::int64_t>(i));
    EXPECT_EQ(sink->samples[i].presentationTimeStamp(), MediaTime::make(static_cast<std::int64_t>(i), 25));
  }
  const PixelBuffer& first = *sink->samples[0].imageBuffer();
  EXPECT_EQ(first.format(), PixelFormat::BGRA32);
  // Samples the middle row at pixels 4 and 60, four bytes each, well away from the colour edge at
  // column 32. The limits of 200 and 60 leave room for the losses of JPEG compression.
  const std::uint8_t* left = first.row(24) + 4 * 4;
  const std::uint8_t* right = first.row(24) + 4 * 60;
  EXPECT_GT(left[2], 200);  // red
  EXPECT_LT(left[0], 60);
  EXPECT_GT(right[0], 200);  // blue
  EXPECT_EQ(left[3], 255);
}

// Twelve frames from a five-frame clip take two full plays and two frames more. Frame 5, the first
// of the second play, must carry the time 5/25 and not start again at 0.
TEST_F(VideoFile, LoopsWithTimesThatKeepIncreasing) {
  auto opened = VideoFileFrameSource::open(path, {FramePacing::BackToBack, true});
  ASSERT_TRUE(opened) << opened.error().message;
  auto& source = *opened;
  auto sink = std::make_shared<CollectingSink>();
  // Set before start, because the source's thread reads it with every frame.
  sink->wanted = 12;
  auto enough = sink->enough.get_future();
  source->start(sink);
  ASSERT_EQ(enough.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  source->stop();
  // Frames may have arrived after the twelfth, so only the first twelve are checked.
  std::lock_guard lock(sink->mutex);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(sink->samples[i].presentationTimeStamp(), MediaTime::make(static_cast<std::int64_t>(i), 25)) << i;
  }
}

// A path with no file and a file that is no video are told apart by the error kind, and both
// messages name the path.
TEST_F(VideoFile, UnusableFilesFailToOpenWithAReason) {
  auto missing = VideoFileFrameSource::open((home.path() / "none.mp4").string(), {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, Error::Kind::cannotOpen);
  EXPECT_EQ(missing.error().message, "no video file at " + (home.path() / "none.mp4").string());
  auto notVideo = home.path() / "notes.mp4";
  std::FILE* file = std::fopen(notVideo.c_str(), "w");
  std::fputs("not a video", file);
  // Closing flushes the text to disk, so the open below meets a file with content and not an empty
  // one.
  std::fclose(file);
  auto unreadable = VideoFileFrameSource::open(notVideo.string(), {});
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error().kind, Error::Kind::invalidData);
  EXPECT_EQ(unreadable.error().message, "cannot read " + notVideo.string() + " as a video");
}

}  // namespace
