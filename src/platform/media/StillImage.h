#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "CGImagePropertyOrientation.h"
#include "DecodeBudget.h"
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
  // the picture's shorter side (a classifier's input, not a display): the
  // picture is shrunk while it is decoded, by the largest factor that keeps
  // the shorter side at least `smallestSide` and at most 2 megapixels in
  // all. A JPEG is decoded straight to 1/2, 1/4 or 1/8 of its size (DCT
  // scaling, which skips most of the decoding work), a PNG row by row into
  // the smaller picture (never whole in memory); WebP, BMP, TIFF and HEIF
  // are decoded whole, then shrunk.
  //
  // Every decode first takes what it will hold from DecodeBudget::shared()
  // (decodingBytes), so decodes on many threads together stay within it.
  static Result<StillImage> contentsOfFile(const std::filesystem::path& path, int smallestSide);
  static Result<StillImage> fromData(std::span<const std::uint8_t> data, int smallestSide);

  // What decoding the picture whose file begins with `head` (the whole file
  // is `fileBytes` long) holds at most, those bytes included; none when the
  // header does not say (HEIF's size is known only to its decoder).
  static std::optional<std::uint64_t> decodingBytes(std::span<const std::uint8_t> head, std::uint64_t fileBytes,
                                                    int smallestSide);

  // What to tell a person who picked a file that gave `error`: "This file
  // could not be opened", "This is not a photo Woofsy can read" or "This
  // photo is too large". In English; a screen shows it through
  // localized("StillImage", ...).
  static std::string headline(const Error& error);

  // The upright size in points: stored pixels, turned by the orientation,
  // divided by the scale.
  Size size() const;
  double scale() const { return scale_; }
  // How many of the file's pixels a side each stored pixel stands for: more
  // than 1 for a picture shrunk while it was decoded (about, where the
  // file's sides do not divide by it).
  int reduction() const { return reduction_; }
  StillImage withReduction(std::uint64_t reduction) const {
    StillImage copy = *this;
    copy.reduction_ = int(std::max<std::uint64_t>(reduction, 1));
    return copy;
  }
  CGImagePropertyOrientation imageOrientation() const { return orientation_; }
  const std::shared_ptr<const PixelBuffer>& storedPixels() const { return pixels_; }

  // Draws the picture upright into `target` (BGRA32 or ARGB32; ARGB's first
  // byte is written as 255), one point to one pixel, from the top-left
  // corner; parts beyond the target are cut off. False when the target's
  // format or layout cannot be drawn into.
  bool draw(PixelBuffer& target) const;

 private:
  // Takes `lease` from the budget when it holds none yet.
  static Result<StillImage> decode(std::span<const std::uint8_t> data, int smallestSide,
                                   std::optional<DecodeBudget::Lease>& lease);

  std::shared_ptr<const PixelBuffer> pixels_;
  CGImagePropertyOrientation orientation_;
  double scale_;
  int reduction_ = 1;
};
