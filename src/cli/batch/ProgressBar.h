#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

// The progress line of a batch on a terminal: a bar, photos done of all,
// photos a second and the time left. Redrawn in place at most ten times a
// second; nothing at all when the stream is not a terminal, so logs and
// pipes stay clean. Main thread.
class ProgressBar {
 public:
  // Draws on `stream` when `enabled` (the caller checks isatty).
  ProgressBar(std::FILE* stream, bool enabled, std::size_t total);

  void update(std::size_t done);
  // Clears the line, so what follows starts on a clean one.
  void finish();

  // One line of `width` characters at most, e.g.
  // "[######......]  120/333  7.8 photos/s  0:27 left". Photos a second and
  // the time left show once something is done and time has passed.
  static std::string render(std::size_t done, std::size_t total, double elapsedSeconds, std::size_t width);

 private:
  std::FILE* stream_;
  bool enabled_;
  std::size_t total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_{};
  bool drawn_ = false;
};
