#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "ScanResult.h"

// The result of a steady scene: the breed confidences of the last few live
// frames classified since the scene became steady, averaged, so that the
// answer under the scan button does not flip with every frame. A change of
// scene (the camera moved, the dog left) starts a new average.
//
// A plain value owned by the scan screen and used on its main queue only.
class SteadySceneAverage {
 public:
  // In practice every frame of the steady scene (a thousand is well over a
  // minute at the screen's classification rate): a dog does not change breed
  // while the camera holds still on it, and each side it turns is more
  // evidence of the one dog. A window of a few seconds followed the real dog
  // clip from one breed to the other as the dog turned (see the README's
  // measurements).
  static constexpr std::size_t kDefaultWindow = 1000;

  // `window`: how many of the latest frames count; 0 counts as 1 (every
  // frame alone).
  explicit SteadySceneAverage(std::size_t window = kDefaultWindow) : window_(window ? window : 1) {}

  // Adds one frame's result (the oldest drops out once the window is full)
  // and returns the average the window now holds, with the picture and the
  // dog's region of this latest frame; the window keeps the confidences
  // only, never the frames.
  ScanResult add(ScanResult frame);
  // The scene changed: the next frame starts a new average.
  void reset() { frames_.clear(); }

  std::size_t window() const { return window_; }
  std::size_t size() const { return frames_.size(); }

 private:
  std::size_t window_;
  std::deque<ScanResult> frames_;  // without pictures
};
