#pragma once

#include <atomic>

#include "CaptureTypes.h"

// The link between a session's camera input and one output or preview layer.
// Created by the session when both ends exist; read on the source and capture
// threads, changed on the main thread, hence atomic.
//
// Frame sources already deliver pictures upright, so the orientation asks for
// no rotation here; it records which way up the receiver holds the picture.
class CaptureConnection {
 public:
  explicit CaptureConnection(MediaType mediaType) : mediaType_(mediaType) {}

  MediaType mediaType() const { return mediaType_; }

  bool isVideoOrientationSupported() const { return mediaType_ == MediaType::Video; }
  CaptureVideoOrientation videoOrientation() const { return orientation_.load(); }
  void setVideoOrientation(CaptureVideoOrientation orientation) { orientation_.store(orientation); }

  bool isEnabled() const { return enabled_.load(); }
  void setEnabled(bool enabled) { enabled_.store(enabled); }

 private:
  const MediaType mediaType_;
  std::atomic<CaptureVideoOrientation> orientation_{CaptureVideoOrientation::LandscapeRight};
  std::atomic<bool> enabled_{true};
};
