/*
 * Scripts what goes into a VideoSession and records what comes out. Registrations are answered
 * from a queue of steps, while the delegate and monitor recorders keep what the session reports.
 * Tests queue their steps first, then pass samples in with deliver() on their own thread, and read
 * the records afterwards. Each double guards its lists with its own mutex and returns copies, so
 * reading is possible while another thread records.
 */
#include "CaptureTestDoubles.h"

#include <chrono>

void ScriptedRegistration::add(Step step) {
  std::lock_guard lock(mutex_);
  script_.push_back(std::move(step));
}

void ScriptedRegistration::add(const std::vector<Step>& steps) {
  // The lock is taken once per step inside the other add(). Holding it around the loop would
  // deadlock, since the mutex is not recursive.
  for (const auto& step : steps) add(step);
}

bool ScriptedRegistration::perform(TranslationalImageRegistrationRequest& request,
                                   const std::shared_ptr<const PixelBuffer>& reference, SequenceRequestError* error) {
  Step step = shift(0, 0);
  {
    std::lock_guard lock(mutex_);
    // Recorded before the step is looked at, so failed registrations count as calls too. The plain
    // pointers do not keep the buffers alive and serve only to tell frames apart.
    calls_.push_back({reference.get(), request.targetedPixelBuffer().get()});
    if (!script_.empty()) {
      step = script_.front();
      script_.pop_front();
    }
  }
  switch (step.kind) {
    case Step::Kind::Failure:
      // The caller may pass no error. The request's results are left untouched on this path.
      if (error) error->localizedDescription = step.failure;
      return false;
    case Step::Kind::NoObservation:
      // Succeeds with an empty result list, which the session must tell apart from a failure.
      request.setResults({});
      return true;
    case Step::Kind::Translation: {
      ImageTranslationAlignmentObservation observation;
      observation.alignmentTransform.tx = step.x;
      observation.alignmentTransform.ty = step.y;
      request.setResults({observation});
      return true;
    }
  }
  return false;
}

std::vector<ScriptedRegistration::Call> ScriptedRegistration::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void RecordingDelegate::frameCaptured(std::shared_ptr<PixelBuffer> pixelBuffer, MediaTime timestamp) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back({Event::Kind::Frame, timestamp, pixelBuffer.get(), false});
  }
  // Called after the lock is released, so the callback may itself read events() or call clear(),
  // and a slow one does not block other readers.
  if (onFrame) onFrame();
}

void RecordingDelegate::sceneStabilityUpdated(bool isStable) {
  std::lock_guard lock(mutex_);
  events_.push_back({Event::Kind::Verdict, MediaTime::invalid(), nullptr, isStable});
}

std::vector<RecordingDelegate::Event> RecordingDelegate::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<bool> RecordingDelegate::verdicts() const {
  std::vector<bool> result;
  // Works on the copy from events(), which takes the lock itself; locking here as well would
  // deadlock.
  for (const auto& event : events()) {
    if (event.kind == Event::Kind::Verdict) result.push_back(event.isStable);
  }
  return result;
}

std::vector<MediaTime> RecordingDelegate::handedOn() const {
  std::vector<MediaTime> result;
  for (const auto& event : events()) {
    if (event.kind == Event::Kind::Frame) result.push_back(event.timestamp);
  }
  return result;
}

void RecordingDelegate::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

void RecordingMonitor::frameProcessed(const VideoFrameReport& report) {
  {
    std::lock_guard lock(mutex_);
    reports_.push_back(report);
  }
  changed_.notify_all();
}

void RecordingMonitor::frameDropped(std::int64_t frameNumber, MediaTime) {
  {
    std::lock_guard lock(mutex_);
    dropped_.push_back(frameNumber);
  }
  changed_.notify_all();
}

std::vector<VideoFrameReport> RecordingMonitor::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

std::vector<std::int64_t> RecordingMonitor::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

bool RecordingMonitor::waitForFrames(std::size_t count) {
  std::unique_lock lock(mutex_);
  // The condition is tested before waiting, so frames that have already arrived count. After 20
  // seconds without enough of them the result is false.
  return changed_.wait_for(lock, std::chrono::seconds(20),
                           [&] { return reports_.size() + dropped_.size() >= count; });
}

void deliver(VideoSession& session, const SampleBuffer& sample) {
  CaptureConnection connection(MediaType::Video);
  session.captureOutputDidOutputSampleBuffer(*session.videoOutput(), sample, connection);
}
