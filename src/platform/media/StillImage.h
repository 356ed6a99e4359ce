#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "CGImagePropertyOrientation.h"
#include "PixelBuffer.h"
#include "Result.h"

// A still picture as a photo library hands it over: the pixels as stored in
// the file, the orientation that makes them upright, and a scale (pixels per
// point). Immutable and cheap to copy (the pixels are shared); usable from
// any thread.
class StillImage {
 public:
  // Pictures whose header declares more pixels than this are refused before
  // decoding: a tiny file can otherwise demand gigabytes.
  static constexpr std::uint64_t kMaximumPixels = 100'000'000;

  struct Size {
    double width = 0;
    double height = 0;
  };

  // `pixels` must be BGRA32 and not null.
  StillImage(std::shared_ptr<const PixelBuffer> pixels, CGImagePropertyOrientation orientation,
             double scale = 1.0);

  // Decodes JPEG, PNG, WebP, BMP, TIFF (by content, not by name) and HEIC/HEIF.
  // The error's kind says why there is no picture: `cannotOpen` (missing,
  // unreadable, not a regular file), `invalidData` (no supported picture,
  // corrupt, truncated, or too small a file for the picture it declares) or
  // `tooLarge` (declares more than kMaximumPixels, or the file is larger than
  // ImageFile::kMaximumFileBytes). Files are read through ImageFile::read.
  static Result<StillImage> contentsOfFile(const std::filesystem::path& path);
  static Result<StillImage> fromData(std::span<const std::uint8_t> data);

  // The same, for a caller that needs no more than `smallestSide` pixels on
  // the picture's shorter side (a classifier's input, not a display): a JPEG
  // is decoded straight to 1/2, 1/4 or 1/8 of its size (the largest step
  // that keeps the shorter side at least `smallestSide`), which skips most
  // of the decoding work. Other formats decode whole.
  static Result<StillImage> contentsOfFile(const std::filesystem::path& path, int smallestSide);
  static Result<StillImage> fromData(std::span<const std::uint8_t> data, int smallestSide);

  // What to tell a person who picked a file that gave `error`: "This file
  // could not be opened", "This is not a photo Woofsy can read" or "This
  // photo is too large".
  static std::string headline(const Error& error);

  // The upright size in points: stored pixels, turned by the orientation,
  // divided by the scale.
  Size size() const;
  double scale() const { return scale_; }
  CGImagePropertyOrientation imageOrientation() const { return orientation_; }
  const std::shared_ptr<const PixelBuffer>& storedPixels() const { return pixels_; }

  // Draws the picture upright into `target` (BGRA32 or ARGB32; ARGB's first
  // byte is written as 255), one point to one pixel, from the top-left
  // corner; parts beyond the target are cut off. False when the target's
  // format or layout cannot be drawn into.
  bool draw(PixelBuffer& target) const;

 private:
  std::shared_ptr<const PixelBuffer> pixels_;
  CGImagePropertyOrientation orientation_;
  double scale_;
};
