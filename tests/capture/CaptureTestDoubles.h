#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SequenceRequestHandler.h"
#include "VideoSession.h"

// A registration that answers from a script instead of measuring: each
// perform takes the next step (a translation, no observation, or a failure)
// and records which frames it was given. An empty script answers (0, 0).
class ScriptedRegistration final : public SequenceRequestHandler {
 public:
  struct Step {
    enum class Kind { Translation, NoObservation, Failure } kind = Kind::Translation;
    double x = 0;
    double y = 0;
    std::string failure;
  };
  static Step shift(double x, double y) { return {Step::Kind::Translation, x, y, {}}; }
  static Step noObservation() { return {Step::Kind::NoObservation, 0, 0, {}}; }
  static Step failure(std::string description) { return {Step::Kind::Failure, 0, 0, std::move(description)}; }

  void add(Step step);
  void add(const std::vector<Step>& steps);

  bool perform(TranslationalImageRegistrationRequest& request, const std::shared_ptr<const PixelBuffer>& reference,
               SequenceRequestError* error) override;

  struct Call {
    const PixelBuffer* reference;
    const PixelBuffer* target;
  };
  std::vector<Call> calls() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Step> script_;
  std::vector<Call> calls_;
};

// Records what a VideoSession's delegate hears, in order, from any thread.
class RecordingDelegate final : public VideoSessionDelegate {
 public:
  struct Event {
    enum class Kind { Frame, Verdict } kind;
    MediaTime timestamp;                     // Frame
    const PixelBuffer* pixelBuffer = nullptr;  // Frame
    bool isStable = false;                   // Verdict
  };

  void frameCaptured(std::shared_ptr<PixelBuffer> pixelBuffer, MediaTime timestamp) override;
  void sceneStabilityUpdated(bool isStable) override;

  std::vector<Event> events() const;
  std::vector<bool> verdicts() const;
  std::vector<MediaTime> handedOn() const;
  void clear();
  // Runs inside every frameCaptured, on the capture queue (a slow consumer).
  std::function<void()> onFrame;

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

// Collects a session's per-frame reports and drops; lets a test wait for them.
class RecordingMonitor final : public VideoSessionMonitor {
 public:
  void frameProcessed(const VideoFrameReport& report) override;
  void frameDropped(std::int64_t frameNumber, MediaTime presentationTime) override;

  std::vector<VideoFrameReport> reports() const;
  std::vector<std::int64_t> dropped() const;
  // Waits (up to 20 s) until `count` frames were processed or dropped in all.
  bool waitForFrames(std::size_t count);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<VideoFrameReport> reports_;
  std::vector<std::int64_t> dropped_;
};

// Hands a sample to a session as its capture output would, on the calling
// thread: frame processing without threads, for deterministic tests.
void deliver(VideoSession& session, const SampleBuffer& sample);
