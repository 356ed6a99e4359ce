#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CaptureConnection.h"
#include "CaptureTypes.h"
#include "DispatchQueue.h"
#include "SampleBuffer.h"

class CaptureVideoDataOutput;

// Receives the frames of a video data output, on the queue given with it.
class CaptureVideoDataOutputSampleBufferDelegate {
 public:
  virtual ~CaptureVideoDataOutputSampleBufferDelegate() = default;
  // A frame, in the pixel format of the output's settings.
  virtual void captureOutputDidOutputSampleBuffer(CaptureVideoDataOutput& output, const SampleBuffer& sampleBuffer,
                                                  CaptureConnection& connection) = 0;
  // A frame the output discarded because the previous one was still being
  // processed. The notice carries the frame's number and time, not its picture.
  virtual void captureOutputDidDropSampleBuffer(CaptureVideoDataOutput& output, const SampleBuffer& sampleBuffer,
                                                CaptureConnection& connection) {
    (void)output;
    (void)sampleBuffer;
    (void)connection;
  }
};

// Video settings as key → value; the only key understood is the pixel format.
using VideoSettings = std::map<std::string, std::int64_t>;
inline const std::string kPixelBufferPixelFormatTypeKey = "PixelFormatType";

// Delivers a session's raw frames to a delegate on a dispatch queue.
//
// With alwaysDiscardsLateVideoFrames (the default), a frame that arrives while
// the delegate still handles the previous one is discarded and only announced
// (captureOutputDidDropSampleBuffer), so the delay between camera and
// processing stays at most one frame whatever the processing costs. Without it
// every frame is queued.
//
// Configured on the main thread; frames arrive on the source's thread and are
// handed over on the delegate's queue. The delegate is held weakly.
class CaptureVideoDataOutput : public std::enable_shared_from_this<CaptureVideoDataOutput> {
 public:
  static std::shared_ptr<CaptureVideoDataOutput> create();

  VideoSettings videoSettings() const;
  // Accepts settings whose pixel format is one of availableVideoPixelFormatTypes();
  // returns false and keeps the current settings otherwise.
  bool setVideoSettings(const VideoSettings& settings);
  std::vector<std::uint32_t> availableVideoPixelFormatTypes() const;

  bool alwaysDiscardsLateVideoFrames() const;
  void setAlwaysDiscardsLateVideoFrames(bool discards);

  void setSampleBufferDelegate(std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate,
                               std::shared_ptr<DispatchQueue> queue);
  std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> sampleBufferDelegate() const;
  std::shared_ptr<DispatchQueue> sampleBufferCallbackQueue() const;

  // The connection from the session's camera, once the output is in a session with one.
  std::shared_ptr<CaptureConnection> connection(MediaType mediaType) const;

  // --- Used by the capture session ---
  void setConnection(std::shared_ptr<CaptureConnection> connection);
  // Hands a frame on, or discards it when late; see above. Any thread.
  void deliver(const SampleBuffer& sample);
  // Waits up to `timeout` until no frame is waiting for or inside the delegate.
  bool waitUntilIdle(std::chrono::milliseconds timeout);

  CaptureVideoDataOutput() = default;

 private:
  void finishedOne();

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  VideoSettings settings_;
  bool discardsLate_ = true;
  std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate_;
  std::shared_ptr<DispatchQueue> queue_;
  std::shared_ptr<CaptureConnection> connection_;
  int inFlight_ = 0;  // frames handed to the queue and not yet done
};
