#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "SampleBuffer.h"

// Where a frame source delivers. Implemented by the capture session; a source
// never sees the outputs behind it.
class FrameSink {
 public:
  virtual ~FrameSink() = default;

  // One upright BGRA frame. Called on the source's own thread; returns at
  // once: a frame the graph cannot take now is dropped, never queued.
  virtual void sourceDidOutput(const SampleBuffer& sample) = 0;

  // For sources that must not lose frames (a file read back-to-back): waits up
  // to `timeout` until the graph has finished with the previous frame. Returns
  // whether it is ready; a source polls this so it can still notice stop().
  virtual bool waitUntilReadyForMoreFrames(std::chrono::milliseconds timeout) = 0;

  // The source will deliver nothing more: it reached its end (`error` empty)
  // or failed (`error` describes why). Called on the source's thread, once.
  virtual void sourceDidEnd(std::optional<std::string> error) = 0;
};

// What stands behind a capture device: a camera, a video file, a generator.
// Frames are BGRA pixel buffers, upright as the user should see them, with
// presentation times that increase.
//
// A Qt camera adapter implements this (start: open the camera and forward each
// video frame as a BGRA PixelBuffer with its start time; stop: close it) and is
// offered to device discovery through CaptureDevice::addDeviceProvider.
class FrameSource {
 public:
  virtual ~FrameSource() = default;

  // Starts delivering to `sink` from the source's own thread (or the thread
  // its framework calls back on, never the caller's). Calling start while
  // started does nothing.
  virtual void start(std::shared_ptr<FrameSink> sink) = 0;
  // Stops delivery. When it returns the sink is called no more and the source
  // can be started again. Must not be called from within a sink call.
  virtual void stop() = 0;
};
