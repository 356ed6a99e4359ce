#include "Thumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Larger than any thumbnail we write; anything bigger is not ours.
constexpr std::size_t kLargestData = 16u << 20;

cv::Mat fitted(const cv::Mat& picture, int maxSide) {
  int longer = std::max(picture.cols, picture.rows);
  if (maxSide <= 0 || longer <= maxSide) return picture;
  cv::Mat source = picture;
  // Averaging by a whole factor first takes OpenCV's fast path; the last
  // step then only has a small picture to blend.
  int factor = longer / maxSide;
  if (factor >= 2 && picture.cols / factor > 0 && picture.rows / factor > 0) {
    cv::resize(picture, source, cv::Size(picture.cols / factor, picture.rows / factor), 0, 0, cv::INTER_AREA);
    longer = std::max(source.cols, source.rows);
    if (longer <= maxSide) return source;
  }
  double scale = static_cast<double>(maxSide) / longer;
  cv::Size size(std::max(1, static_cast<int>(std::lround(source.cols * scale))),
                std::max(1, static_cast<int>(std::lround(source.rows * scale))));
  cv::Mat smaller;
  cv::resize(source, smaller, size, 0, 0, cv::INTER_AREA);
  return smaller;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> jpegThumbnail(const PixelBuffer& buffer, int maxSide, double quality) {
  if (buffer.width() <= 0 || buffer.height() <= 0) return std::nullopt;
  buffer.lockBaseAddress();
  cv::Mat pixels(buffer.height(), buffer.width(), CV_8UC4, const_cast<std::uint8_t*>(buffer.baseAddress()),
                 buffer.bytesPerRow());
  // Scaled down first, so a phone photo's channels are reordered at the
  // thumbnail's size, not at twelve megapixels.
  cv::Mat small = fitted(pixels, maxSide);
  if (small.data == pixels.data) small = pixels.clone();
  buffer.unlockBaseAddress();
  cv::Mat bgr(small.rows, small.cols, CV_8UC3);
  // BGRA keeps blue, green, red in bytes 0..2; ARGB keeps them in 3, 2, 1.
  const int fromBGRA[] = {0, 0, 1, 1, 2, 2};
  const int fromARGB[] = {3, 0, 2, 1, 1, 2};
  cv::mixChannels(&small, 1, &bgr, 1, buffer.format() == PixelFormat::BGRA32 ? fromBGRA : fromARGB, 3);

  int jpegQuality = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  std::vector<std::uint8_t> data;
  try {
    if (!cv::imencode(".jpg", bgr, data, {cv::IMWRITE_JPEG_QUALITY, jpegQuality})) return std::nullopt;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  return data;
}

std::shared_ptr<PixelBuffer> decodeThumbnail(std::span<const std::uint8_t> data, int maxSide) {
  if (data.empty() || data.size() > kLargestData) return nullptr;
  cv::Mat encoded(1, static_cast<int>(data.size()), CV_8UC1, const_cast<std::uint8_t*>(data.data()));
  cv::Mat bgr;
  try {
    // Peek at the size first so a large picture decodes at a fraction.
    int flags = cv::IMREAD_COLOR;
    cv::Mat probe = cv::imdecode(encoded, cv::IMREAD_REDUCED_COLOR_8);
    if (!probe.empty() && maxSide > 0) {
      int longer = std::max(probe.cols, probe.rows) * 8;
      if (longer >= maxSide * 8) flags = cv::IMREAD_REDUCED_COLOR_8;
      else if (longer >= maxSide * 4) flags = cv::IMREAD_REDUCED_COLOR_4;
      else if (longer >= maxSide * 2) flags = cv::IMREAD_REDUCED_COLOR_2;
    }
    bgr = flags == cv::IMREAD_REDUCED_COLOR_8 ? probe : cv::imdecode(encoded, flags);
  } catch (const cv::Exception&) {
    return nullptr;
  }
  if (bgr.empty() || bgr.type() != CV_8UC3) return nullptr;
  cv::Mat small = fitted(bgr, maxSide);
  auto buffer = PixelBuffer::create(small.cols, small.rows, PixelFormat::BGRA32);
  if (!buffer) return nullptr;
  cv::Mat target(buffer->height(), buffer->width(), CV_8UC4, buffer->baseAddress(), buffer->bytesPerRow());
  cv::cvtColor(small, target, cv::COLOR_BGR2BGRA);
  return buffer;
}
