#pragma once

#include <cstdint>
#include <memory>

#include "MediaTime.h"
#include "PixelBuffer.h"

// One frame as it travels from a frame source through the capture graph: the
// picture (shared, never copied on the way) and when it was taken.
// A small value; copying it copies a reference to the picture, not the pixels.
class SampleBuffer {
 public:
  SampleBuffer() = default;
  SampleBuffer(std::shared_ptr<PixelBuffer> imageBuffer, MediaTime presentationTimeStamp, std::int64_t frameNumber = 0)
      : imageBuffer_(std::move(imageBuffer)), presentationTimeStamp_(presentationTimeStamp), frameNumber_(frameNumber) {}

  // The picture; nullptr for a sample that carries none (a dropped frame's
  // notice, or a source that had nothing to show).
  const std::shared_ptr<PixelBuffer>& imageBuffer() const { return imageBuffer_; }
  MediaTime presentationTimeStamp() const { return presentationTimeStamp_; }
  // Position of the frame in its source's output, counting from 0; numbers
  // skipped by the receiver are frames the graph dropped.
  std::int64_t frameNumber() const { return frameNumber_; }

  // The same sample without its picture, for notices that must not keep frames alive.
  SampleBuffer withoutImage() const { return SampleBuffer(nullptr, presentationTimeStamp_, frameNumber_); }

 private:
  std::shared_ptr<PixelBuffer> imageBuffer_;
  MediaTime presentationTimeStamp_;
  std::int64_t frameNumber_ = 0;
};
