#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "CGImagePropertyOrientation.h"
#include "Result.h"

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

  // Fails (invalidData) for an unknown format or a header that is cut short
  // or inconsistent.
  static Result<ImageFileHeader> read(std::span<const std::uint8_t> data);
  static constexpr const char* kUnknownFormat = "not a supported image (JPEG, PNG, WebP, BMP, TIFF or HEIC)";
  // The format by its signature alone, from the first few bytes.
  static std::optional<ImageFileFormat> sniff(std::span<const std::uint8_t> data);

  // Whether `fileBytes` bytes can hold the pixels this header declares, for
  // the formats whose coding has a known best case (JPEG with Huffman
  // coding, PNG, run-length BMP). A tiny file declaring a huge picture is a
  // decompression bomb: its decoder would allocate and work for the declared
  // size. The reason when not.
  std::optional<std::string> implausibleFor(std::uint64_t fileBytes) const;

  // Set by read(): what the plausibility check needs to know of the coding.
  bool arithmeticCoded = false;      // JPEG
  std::uint32_t bmpCompression = 0;  // BMP: 1 = RLE8, 2 = RLE4
};

// The orientation tag (274) of TIFF-structured metadata, the layout EXIF uses;
// `up` when absent or malformed.
CGImagePropertyOrientation exifOrientation(std::span<const std::uint8_t> tiff);
