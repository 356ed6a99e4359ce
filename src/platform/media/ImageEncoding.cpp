/*
 * Encodes pixel buffers as JPEG or PNG through OpenCV. Both encoders first reduce the buffer to
 * three-channel BGR, the order imencode expects, which drops alpha.
 */
#include "ImageEncoding.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {

cv::Mat bgrOf(const PixelBuffer& buffer) {
  buffer.lockBaseAddress();
  // This Mat only wraps the buffer's memory, with its row stride, and is just read from; that is
  // why the const_cast does no harm. The copy into bgr must finish before the unlock.
  cv::Mat pixels(buffer.height(), buffer.width(), CV_8UC4, const_cast<std::uint8_t*>(buffer.baseAddress()),
                 buffer.bytesPerRow());
  cv::Mat bgr(buffer.height(), buffer.width(), CV_8UC3);
  // BGRA keeps blue, green, red in bytes 0..2; ARGB keeps them in 3, 2, 1.
  const int fromBGRA[] = {0, 0, 1, 1, 2, 2};
  // Pairs of source and destination channel: blue is byte 3 in ARGB and goes to channel 0.
  const int fromARGB[] = {3, 0, 2, 1, 1, 2};
  cv::mixChannels(&pixels, 1, &bgr, 1, buffer.format() == PixelFormat::BGRA32 ? fromBGRA : fromARGB, 3);
  buffer.unlockBaseAddress();
  return bgr;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> jpegData(const PixelBuffer& buffer, double compressionQuality) {
  if (buffer.width() <= 0 || buffer.height() <= 0) return std::nullopt;
  cv::Mat bgr = bgrOf(buffer);
  // Clamping comes before scaling: 0.85 gives 85, and 1.7 gives 100.
  int quality = static_cast<int>(std::lround(std::clamp(compressionQuality, 0.0, 1.0) * 100));
  std::vector<std::uint8_t> data;
  try {
    // imencode can report failure by returning false or by throwing; both end as no data.
    if (!cv::imencode(".jpg", bgr, data, {cv::IMWRITE_JPEG_QUALITY, quality})) return std::nullopt;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  return data;
}

std::optional<std::vector<std::uint8_t>> pngData(const PixelBuffer& buffer) {
  if (buffer.width() <= 0 || buffer.height() <= 0) return std::nullopt;
  std::vector<std::uint8_t> data;
  try {
    if (!cv::imencode(".png", bgrOf(buffer), data)) return std::nullopt;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  return data;
}
