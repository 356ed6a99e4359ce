#pragma once

// Photo files made inside the tests: OpenCV encodes the pixels, the EXIF
// orientation block is written by hand.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

namespace photo_files {

using Bytes = std::vector<std::uint8_t>;

inline Bytes encode(const cv::Mat& bgr, const std::string& extension, std::vector<int> parameters = {}) {
  Bytes bytes;
  cv::imencode(extension, bgr, bytes, parameters);
  return bytes;
}

// An APP1 segment holding a one-entry EXIF directory with the orientation tag.
inline Bytes exifSegment(int orientation) {
  Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0,  // little-endian TIFF, first directory at 8
                1, 0,                          // one entry
                0x12, 0x01, 3, 0, 1, 0, 0, 0,  // tag 274 (orientation), SHORT, count 1
                static_cast<std::uint8_t>(orientation), 0, 0, 0,
                0, 0, 0, 0};  // no next directory
  Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
  payload.insert(payload.end(), tiff.begin(), tiff.end());
  std::size_t length = payload.size() + 2;
  Bytes segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)};
  segment.insert(segment.end(), payload.begin(), payload.end());
  return segment;
}

// A JPEG of `stored` whose EXIF says how to turn it upright.
inline Bytes jpegWithOrientation(const cv::Mat& stored, int orientation, int quality = 95) {
  Bytes jpeg = encode(stored, ".jpg", {cv::IMWRITE_JPEG_QUALITY, quality});
  Bytes segment = exifSegment(orientation);
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace photo_files
