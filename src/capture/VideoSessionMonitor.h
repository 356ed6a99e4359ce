#pragma once

#include <cstdint>
#include <optional>

#include "MediaTime.h"

// How one frame went through a VideoSession, for tools that show the
// pipeline at work (woofsy-cli scan, benchmarks). The app's screens do not
// need it.
struct VideoFrameReport {
  enum class Outcome {
    NoImage,             // the sample carried no picture: skipped
    Reference,           // the very first frame: kept as the reference only
    Registered,          // registered against the previous frame
    RegistrationFailed,  // registration failed: skipped, reference kept
  };
  std::int64_t frameNumber = 0;
  MediaTime presentationTime;
  Outcome outcome = Outcome::NoImage;
  // The translation recorded in the history, when there was an observation.
  std::optional<double> tx;
  std::optional<double> ty;
  bool handedOn = false;           // frameCaptured was called for it
  std::optional<bool> isStable;    // the verdict reported for it, if any
  double registrationSeconds = 0;  // time spent in the registration
};

// Watches a VideoSession's frames, on its capture queue, after the delegate
// calls for each frame. Held weakly.
class VideoSessionMonitor {
 public:
  virtual ~VideoSessionMonitor() = default;
  virtual void frameProcessed(const VideoFrameReport& report) = 0;
  // A frame the capture output discarded because the queue was still busy.
  virtual void frameDropped(std::int64_t frameNumber, MediaTime presentationTime) = 0;
};
