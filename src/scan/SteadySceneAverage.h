#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
  void reset();

  std::size_t window() const { return window_; }
  std::size_t size() const { return frames_.size(); }

 private:
  // One breed's share of the window: its confidences weighed by the frames
  // each result rests on, and how many results in the window name it.
  struct Sum {
    std::string identifier;
    double weighed = 0;
    std::size_t results = 0;
  };
  void count(const ScanResult& result, int sign);

  std::size_t window_;
  std::deque<ScanResult> frames_;  // without pictures
  // Kept as frames come and go, so a frame costs its own breeds whatever the
  // window holds; in the order the breeds first came, as a fresh average
  // would list them.
  std::vector<Sum> sums_;
  std::unordered_map<std::string, std::size_t> slot_;  // identifier -> index in sums_
  std::size_t weight_ = 0;                             // the frames the window rests on
};
