#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "CGImagePropertyOrientation.h"

enum class ImageFileFormat { jpeg, png, webp, bmp, tiff, heif };

// What a photo file says about itself before any pixel is decoded: its format
// (by content, never by file name), its stored size and its EXIF orientation.
// Reading it is cheap and bounded by the file's size, so a file can be judged
// (too large, truncated, not a photo at all) before a decoder allocates for it.
struct ImageFileHeader {
  ImageFileFormat format = ImageFileFormat::jpeg;
  // Stored size in pixels; zero for HEIF, whose size only its decoder knows.
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  CGImagePropertyOrientation orientation = CGImagePropertyOrientation::up;
  // Set when the file is visibly cut short or damaged past its header; the
  // size above is still what the header declares.
  std::optional<std::string> damage;

  // None, with `error` set, for an unknown format or a header that is cut
  // short or inconsistent.
  static std::optional<ImageFileHeader> read(std::span<const std::uint8_t> data, std::string* error);
};

// The orientation tag (274) of TIFF-structured metadata, the layout EXIF uses;
// `up` when absent or malformed.
CGImagePropertyOrientation exifOrientation(std::span<const std::uint8_t> tiff);
