#pragma once

#include <memory>
#include <optional>
#include <string>

#include "PixelBuffer.h"
#include "Result.h"

// Measures how far the picture moved between two frames, assuming a pure
// translation, by phase correlation on small grey copies.
//
// Each frame is prepared once: a grey copy at most kTargetLongSide pixels on
// its long side (block-sampled luma, mean removed, Hann window), transformed
// to the frequency domain and reduced to its phase with a Gaussian low-pass
// weight. Registering two prepared frames is then one spectrum product, one
// inverse transform and a sub-pixel peak fit, scaled back to the full frame's
// pixel grid. Cost is nearly independent of the frame size.
//
// Sign convention: (x, y) is the displacement of the target's picture relative
// to the reference, in full-frame pixels, x rightwards and y downwards: a
// detail at (u, v) in the reference is at (u + x, v + y) in the target.
// Shifts up to a quarter of the frame's width or height are measured; larger
// ones wrap around.
//
// Not thread-safe (it caches tables per frame size); one instance per queue.
class TranslationalImageRegistration {
 public:
  static constexpr int kTargetLongSide = 240;
  static constexpr int kMinimumSide = 16;

  struct PreparedFrame;  // opaque, immutable once made

  struct Translation {
    double x = 0;
    double y = 0;
    double confidence = 0;  // height of the correlation peak, 0 to 1
  };

  TranslationalImageRegistration();
  ~TranslationalImageRegistration();
  TranslationalImageRegistration(const TranslationalImageRegistration&) = delete;
  TranslationalImageRegistration& operator=(const TranslationalImageRegistration&) = delete;

  // The prepared form of a BGRA or ARGB frame; fails for a frame that is
  // empty or too small.
  Result<std::shared_ptr<const PreparedFrame>> prepare(const PixelBuffer& frame);
  // The target's displacement relative to the reference; fails when the two
  // frames differ in size or pixel format.
  Result<Translation> estimate(const PreparedFrame& reference, const PreparedFrame& target) const;
  // prepare both, then estimate.
  Result<Translation> measure(const PixelBuffer& reference, const PixelBuffer& target);

  // The integer factor by which frames of this size are reduced.
  static int reductionFactor(int width, int height);

 private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
};
