/*
 * Runs a thread that pulls frames from nextFrame() and passes them to the sink, waiting either for
 * the sink or for the wall clock. The mutex guards the thread handle and the state flags, which
 * start() and stop() use to agree on who joins the thread. The loop ends on a stop, an error or
 * the end of the frames; only the last two are reported to the sink.
 */
#include "PacedFrameSource.h"

PacedFrameSource::~PacedFrameSource() { stop(); }

void PacedFrameSource::start(std::shared_ptr<FrameSink> sink) {
  std::unique_lock lock(mutex_);
  // Joining under the lock cannot deadlock: finished_ is the last thing the thread sets under this
  // mutex, so once it reads true the thread needs the lock no more.
  if (thread_.joinable() && !finished_) return;
  // A source that reached its end has a thread that is done but not joined.
  if (thread_.joinable()) thread_.join();
  stopping_ = false;
  finished_ = false;
  running_ = true;
  thread_ = std::thread([this, sink = std::move(sink)] {
    run(sink);
    std::lock_guard done(mutex_);
    finished_ = true;
  });
}

void PacedFrameSource::stop() {
  std::thread thread;
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    // Taking the handle under the lock makes exactly one caller the joiner. The join happens after
    // unlocking, because the thread itself needs the mutex to finish.
    thread = std::move(thread_);
    if (!thread.joinable()) {
      // Another stop() (the session on one thread, the destructor on
      // another) is joining the thread: return only once it has ended, so
      // no caller frees what the thread still uses.
      joined_.wait(lock, [this] { return !running_; });
      return;
    }
  }
  wake_.notify_all();
  thread.join();
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  joined_.notify_all();
}

bool PacedFrameSource::sleepUntil(std::chrono::steady_clock::time_point due) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_until(lock, due, [this] { return stopping_; });
}

void PacedFrameSource::run(std::shared_ptr<FrameSink> sink) {
  auto isStopping = [this] {
    std::lock_guard lock(mutex_);
    return stopping_;
  };
  std::optional<MediaTime> firstTime;
  std::chrono::steady_clock::time_point firstWallTime;
  while (!isStopping()) {
    if (pacing_ == FramePacing::BackToBack) {
      bool ready = false;
      while (!ready && !isStopping()) ready = sink->waitUntilReadyForMoreFrames(std::chrono::milliseconds(20));
      if (!ready) return;
    }
    auto next = nextFrame();
    if (!next) {
      sink->sourceDidEnd(next.error().message);
      return;
    }
    std::optional<Frame>& frame = *next;
    if (!frame) {
      sink->sourceDidEnd(std::nullopt);
      return;
    }
    if (pacing_ == FramePacing::RealTime) {
      if (!firstTime) {
        firstTime = frame->presentationTime;
        firstWallTime = std::chrono::steady_clock::now();
      }
      // Due times count from the first frame, not the previous one, so delays do not add up. A
      // frame whose offset is not positive goes out at once.
      double offset = (frame->presentationTime - *firstTime).seconds();
      if (offset > 0) {
        auto due = firstWallTime + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(offset));
        if (!sleepUntil(due)) return;
      }
    }
    sink->sourceDidOutput(SampleBuffer(std::move(frame->image), frame->presentationTime, nextFrameNumber_++));
  }
}
