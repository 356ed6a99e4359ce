#pragma once

#include <memory>
#include <optional>

#include "MediaTime.h"
#include "ScanResult.h"

class VideoSession;

// Watches a scan screen at work, for tools that show the flow (woofsy-cli
// scan, benchmarks); the app needs none. Held weakly by the screen. Each call
// says its queue.
class ScanViewControllerMonitor {
 public:
  virtual ~ScanViewControllerMonitor() = default;
  // Main queue: the screen made its video session and is about to start it.
  virtual void videoSessionCreated(const std::shared_ptr<VideoSession>& /*videoSession*/) {}
  // Capture queue: a live frame is about to be classified.
  virtual void classificationStarted(MediaTime /*timestamp*/) {}
  // Capture queue: a live frame went through the classifier in `seconds`.
  virtual void frameClassified(MediaTime /*timestamp*/, double /*seconds*/) {}
  // Main queue: the classifier's verdict on a live frame reached the screen.
  virtual void dogPresenceReported(bool /*isDogPresent*/) {}
  // Main queue: lastScanResult was replaced or cleared.
  virtual void lastScanResultChanged(const std::optional<ScanResult>& /*result*/) {}
};
