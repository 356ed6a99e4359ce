#include "Thumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "ImageFileHeader.h"
#include "JpegFile.h"
#include "ReducedPng.h"

namespace {

// Larger than any thumbnail we write; anything bigger is not ours.
constexpr std::size_t kLargestData = 16u << 20;
// Nor a picture that declares more pixels than a thumbnail could have.
constexpr std::uint64_t kLargestPixels = 64'000'000;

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
  const int jpegQuality = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  if (maxSide <= 0 || std::max(buffer.width(), buffer.height()) <= maxSide) return JpegFile::encode(buffer, jpegQuality);
  // Scaled down first, so a phone photo is encoded at the thumbnail's
  // size, not at twelve megapixels; the channels stay in their order.
  buffer.lockBaseAddress();
  cv::Mat pixels(buffer.height(), buffer.width(), CV_8UC4, const_cast<std::uint8_t*>(buffer.baseAddress()),
                 buffer.bytesPerRow());
  cv::Mat small = fitted(pixels, maxSide);
  auto smaller = PixelBuffer::create(small.cols, small.rows, buffer.format());
  if (smaller) small.copyTo(cv::Mat(smaller->height(), smaller->width(), CV_8UC4, smaller->baseAddress(),
                                    smaller->bytesPerRow()));
  buffer.unlockBaseAddress();
  if (!smaller) return std::nullopt;
  return JpegFile::encode(*smaller, jpegQuality);
}

std::shared_ptr<PixelBuffer> decodeThumbnail(std::span<const std::uint8_t> data, int maxSide) {
  if (data.empty() || data.size() > kLargestData) return nullptr;
  auto header = ImageFileHeader::read(data);
  if (!header || header->damage || header->width * header->height > kLargestPixels) return nullptr;
  Result<std::shared_ptr<PixelBuffer>> decoded = Error{Error::Kind::invalidData, ImageFileHeader::kUnknownFormat};
  if (header->format == ImageFileFormat::jpeg) {
    // The decoder's own reduction, to the smallest size still at least maxSide.
    unsigned scale = 1;
    const std::uint64_t longer = std::max(header->width, header->height);
    while (maxSide > 0 && scale < 8 && longer >= std::uint64_t(maxSide) * scale * 2) scale *= 2;
    decoded = JpegFile::decode(data, scale);
  } else if (header->format == ImageFileFormat::png) {
    decoded = ReducedPng::decode(data, 1);
  }
  if (!decoded) return nullptr;
  const PixelBuffer& whole = **decoded;
  cv::Mat pixels(whole.height(), whole.width(), CV_8UC4, const_cast<std::uint8_t*>(whole.baseAddress()),
                 whole.bytesPerRow());
  cv::Mat small = fitted(pixels, maxSide);
  if (small.data == pixels.data) return std::move(*decoded);
  auto buffer = PixelBuffer::create(small.cols, small.rows, PixelFormat::BGRA32);
  if (!buffer) return nullptr;
  small.copyTo(cv::Mat(buffer->height(), buffer->width(), CV_8UC4, buffer->baseAddress(), buffer->bytesPerRow()));
  return buffer;
}
