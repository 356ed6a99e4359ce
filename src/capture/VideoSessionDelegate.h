#pragma once

#include <memory>

#include "MediaTime.h"
#include "PixelBuffer.h"

// What the owner of a VideoSession hears. Both calls come on the session's
// capture queue, never on the main queue, and must not block it for long:
// frames that arrive meanwhile are dropped. Held weakly by the session.
class VideoSessionDelegate {
 public:
  virtual ~VideoSessionDelegate() = default;
  // After every frame whose registration succeeded: whether the camera has
  // been held still over the recent frames.
  virtual void sceneStabilityUpdated(bool isStable) = 0;
  // At most `fps` times per second of presentation time, for registered
  // frames only, before that frame's verdict. The session always passes a buffer.
  virtual void frameCaptured(std::shared_ptr<PixelBuffer> pixelBuffer, MediaTime timestamp) = 0;
};
