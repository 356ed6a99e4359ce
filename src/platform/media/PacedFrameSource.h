#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "FrameSource.h"
#include "Result.h"

// How a source that can produce frames faster than a camera hands them out.
enum class FramePacing {
  RealTime,    // at the pace of the presentation times, like a camera: frames the
               // graph cannot take in time are dropped downstream
  BackToBack,  // each frame as soon as the graph finished the previous one: nothing is lost
};

// A frame source with its own thread that pulls frames from nextFrame() and
// hands them to the sink, paced as asked. Subclasses provide the frames.
// After stop() and start() it continues with the next frame; in real time the
// clock restarts with it, so a pause does not cause a burst.
//
// Subclasses must call stop() in their destructor, before their own members
// go away, because the thread calls nextFrame(). stop() returns only once the
// thread has ended, even when another thread is stopping it at that moment.
class PacedFrameSource : public FrameSource {
 public:
  struct Frame {
    std::shared_ptr<PixelBuffer> image;  // BGRA, upright
    MediaTime presentationTime;
  };

  explicit PacedFrameSource(FramePacing pacing) : pacing_(pacing) {}
  ~PacedFrameSource() override;

  void start(std::shared_ptr<FrameSink> sink) override;
  void stop() override;

  FramePacing pacing() const { return pacing_; }

 protected:
  // The next frame, on the source's thread: none at the end, an error when
  // the source fails (which ends it too).
  virtual Result<std::optional<Frame>> nextFrame() = 0;

 private:
  void run(std::shared_ptr<FrameSink> sink);
  // Sleeps until `due` on the steady clock; false when stop() came first.
  bool sleepUntil(std::chrono::steady_clock::time_point due);

  const FramePacing pacing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable joined_;
  bool stopping_ = false;
  bool finished_ = false;
  bool running_ = false;  // a thread was started and is not yet joined
  std::thread thread_;
  std::int64_t nextFrameNumber_ = 0;  // touched by the source thread only
};
