#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "PacedFrameSource.h"

namespace {

// Takes its time over every frame and notes whether its thread is inside
// nextFrame(), where a real source touches its decoder.
class SlowSource final : public PacedFrameSource {
 public:
  SlowSource() : PacedFrameSource(FramePacing::BackToBack) {}
  ~SlowSource() override { stop(); }
  std::atomic<bool> decoding{false};
  std::atomic<int> frames{0};

 protected:
  Result<std::optional<Frame>> nextFrame() override {
    decoding = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ++frames;
    decoding = false;
    return std::optional<Frame>(Frame{PixelBuffer::create(2, 2, PixelFormat::BGRA32), MediaTime::make(frames, 30)});
  }
};

class DiscardingSink final : public FrameSink {
 public:
  void sourceDidOutput(const SampleBuffer&) override {}
  bool waitUntilReadyForMoreFrames(std::chrono::milliseconds) override { return true; }
  void sourceDidEnd(std::optional<std::string>) override {}
};

}  // namespace

// The session stops the source while the source's owner lets it go on
// another thread: neither may return while the source thread is decoding.
TEST(PacedFrameSource, EveryStopReturnsOnlyOnceTheThreadHasEnded) {
  for (int round = 0; round < 5; ++round) {
    SlowSource source;
    source.start(std::make_shared<DiscardingSink>());
    while (source.frames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    while (!source.decoding) std::this_thread::yield();
    std::atomic<bool> decodingAfterSecondStop{false};
    std::thread first([&] { source.stop(); });
    std::thread second([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      source.stop();
      decodingAfterSecondStop = source.decoding.load();
    });
    first.join();
    second.join();
    EXPECT_FALSE(source.decoding);
    EXPECT_FALSE(decodingAfterSecondStop) << "round " << round;
  }
}
