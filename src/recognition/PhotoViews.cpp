/*
 * Makes new pictures out of a photo: the whole of it on a padded square, half its size, or a
 * cut-out rectangle. Each picture function checks its input, allocates its own buffer and returns
 * null when either step fails, so callers must test the result. The letterbox takes its geometry
 * from a separate pure function, so a caller can map canvas positions back to the photo with the
 * same numbers. The source is only read, and nothing is kept between calls.
 */
#include "PhotoViews.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>

namespace {

// What the models read from the picture's centre, as their descriptions say.
constexpr double kCentreCropFraction = 0.875;
// The mean colour of the pictures the models were trained on (R, G, B): it
// prepares to nearly zero, the least a border can say.
constexpr std::uint8_t kBorder[3] = {124, 116, 104};

}  // namespace

// For 1000 x 500 and side 448 the scale is 0.448, the scaled picture 448 x 224, the canvas 512,
// left 32 and top 144. Unusable sizes keep the defaults, with a canvas of 0.
LetterboxPlacement letterboxPlacement(int width, int height, int side) {
  LetterboxPlacement place;
  if (width <= 0 || height <= 0 || side <= 0) return place;
  place.scale = std::min(1.0, static_cast<double>(side) / std::max(width, height));
  const int inner = std::max(1, static_cast<int>(std::lround(std::max(width, height) * place.scale)));
  // Rounded up, so that the crop's share of the canvas is never smaller than the longer scaled
  // side.
  place.canvas = static_cast<int>(std::ceil(inner / kCentreCropFraction));
  place.scaledWidth = std::max(1, static_cast<int>(std::lround(width * place.scale)));
  place.scaledHeight = std::max(1, static_cast<int>(std::lround(height * place.scale)));
  place.left = (place.canvas - place.scaledWidth) / 2;
  place.top = (place.canvas - place.scaledHeight) / 2;
  return place;
}

std::shared_ptr<PixelBuffer> halvedPicture(const PixelBuffer& picture, int shortestSide) {
  const int width = picture.width() / 2, height = picture.height() / 2;
  // The floor of 2 keeps both halved sides at least 1, whatever `shortestSide` is.
  if (std::min(picture.width(), picture.height()) < std::max(shortestSide, 2)) return nullptr;
  if (picture.bytesPerRow() < std::size_t(picture.width()) * 4) return nullptr;
  auto out = PixelBuffer::create(width, height, picture.format());
  if (!out) return nullptr;
  // Even sides, so that OpenCV takes its exact 2 x 2 path: any other ratio
  // goes through its general area resampling, over ten times as slow.
  const cv::Mat from(height * 2, width * 2, CV_8UC4, const_cast<std::uint8_t*>(picture.baseAddress()),
                     picture.bytesPerRow());
  cv::Mat to(height, width, CV_8UC4, out->baseAddress(), out->bytesPerRow());
  // `to` already has the size and type asked for, so OpenCV writes straight into `out` instead of
  // allocating its own memory.
  cv::resize(from, to, to.size(), 0, 0, cv::INTER_AREA);
  return out;
}

std::shared_ptr<PixelBuffer> croppedPicture(const PixelBuffer& picture, int x, int y, int width, int height) {
  // A rectangle may start outside the picture: x = -10 with width 30 copies columns 0 to 19.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(picture.width(), x + width), y1 = std::min(picture.height(), y + height);
  if (x1 <= x0 || y1 <= y0) return nullptr;
  auto out = PixelBuffer::create(x1 - x0, y1 - y0, picture.format());
  if (!out) return nullptr;
  for (int row = y0; row < y1; ++row) {
    std::copy_n(picture.row(row) + std::size_t(x0) * 4, std::size_t(x1 - x0) * 4, out->row(row - y0));
  }
  return out;
}

std::shared_ptr<PixelBuffer> letterboxedWhole(const PixelBuffer& picture, int side) {
  const int width = picture.width(), height = picture.height();
  if (width <= 0 || height <= 0 || side <= 0 || picture.bytesPerRow() < std::size_t(width) * 4) return nullptr;
  if (picture.format() != PixelFormat::BGRA32 && picture.format() != PixelFormat::ARGB32) return nullptr;
  const bool argb = picture.format() == PixelFormat::ARGB32;

  const LetterboxPlacement place = letterboxPlacement(width, height, side);
  const int canvas = place.canvas;
  auto out = PixelBuffer::create(canvas, canvas, PixelFormat::BGRA32);
  if (!out) return nullptr;
  for (int y = 0; y < canvas; ++y) {
    std::uint8_t* row = out->row(y);
    for (int x = 0; x < canvas; ++x) {
      row[4 * x] = kBorder[2], row[4 * x + 1] = kBorder[1], row[4 * x + 2] = kBorder[0], row[4 * x + 3] = 255;
    }
  }

  const int scaledWidth = place.scaledWidth, scaledHeight = place.scaledHeight, left = place.left, top = place.top;
  // Each pixel is the mean of the block of picture pixels it covers.
  for (int y = 0; y < scaledHeight; ++y) {
    // Each block ends where the next begins, so no picture row is skipped or counted twice: 1000
    // rows shrunk to 448 give blocks 0-2, 2-4, 4-6, 6-8, 8-11. The product is widened because it
    // could overflow an int.
    int y0 = static_cast<int>(static_cast<long long>(y) * height / scaledHeight);
    // At least one row, which keeps the divisor `count` above zero.
    int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * height / scaledHeight));
    std::uint8_t* to = out->row(top + y) + 4 * left;
    for (int x = 0; x < scaledWidth; ++x, to += 4) {
      int x0 = static_cast<int>(static_cast<long long>(x) * width / scaledWidth);
      int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * width / scaledWidth));
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* from = picture.row(sy) + 4 * x0;
        for (int sx = x0; sx < x1; ++sx, from += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += from[c];
        }
      }
      const std::uint32_t count = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
      std::uint8_t mean[4];
      // Integer division rounds down: 254 and 255 average to 254.
      for (int c = 0; c < 4; ++c) mean[c] = static_cast<std::uint8_t>(sum[c] / count);
      // ARGB keeps alpha first; BGRA keeps blue first.
      to[0] = argb ? mean[3] : mean[0];
      to[1] = argb ? mean[2] : mean[1];
      to[2] = argb ? mean[1] : mean[2];
      // The canvas is opaque throughout; the picture's own alpha is dropped.
      to[3] = 255;
    }
  }
  return out;
}
