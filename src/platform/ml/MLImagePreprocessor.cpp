#include "MLImagePreprocessor.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

struct MLInputTensorReuse::Entry {
  // The picture's identity, not its address: a view made and dropped within
  // the scope frees an address the next view may well be given.
  std::uint64_t image = 0;
  MLImageInputDescription input;
  cv::Mat tensor;
};

namespace {

thread_local MLInputTensorReuse::Entry* reusable = nullptr;

// The names are left out because they do not affect the pixels. A new field that prepare() or
// inputCropOf() reads must be compared here too, or a stale tensor is handed back.
bool samePreparation(const MLImageInputDescription& a, const MLImageInputDescription& b) {
  return a.width == b.width && a.height == b.height && a.channelOrder == b.channelOrder &&
         a.pixelScale == b.pixelScale && a.mean == b.mean && a.std == b.std &&
         a.centerCropFraction == b.centerCropFraction;
}

cv::Mat prepare(const PixelBuffer& image, const MLImageInputDescription& input);

}  // namespace

MLInputTensorReuse::MLInputTensorReuse() {
  if (reusable) return;
  entry_ = std::make_unique<Entry>();
  reusable = entry_.get();
}

MLInputTensorReuse::~MLInputTensorReuse() {
  // An ignored inner scope has no entry_, so its end leaves the outer scope's reuse in place.
  if (entry_) reusable = nullptr;
}

cv::Mat makeInputTensor(const PixelBuffer& image, const MLImageInputDescription& input) {
  if (!reusable) return prepare(image, input);
  if (reusable->image != image.identity() || !samePreparation(reusable->input, input)) {
    reusable->tensor = prepare(image, input);
    reusable->image = image.identity();
    reusable->input = input;
  }
  return reusable->tensor;
}

cv::Rect inputCropOf(int width, int height, const MLImageInputDescription& input) {
  // For a 4000 x 3000 picture, a 224 x 224 input and a fraction of 0.875, fit is 3000 / 224 and
  // the crop is 2625 x 2625 at (687, 187).
  double fit = std::min(double(width) / input.width, double(height) / input.height);
  int cropWidth = std::clamp(int(std::lround(input.width * fit * input.centerCropFraction)), 1, width);
  int cropHeight = std::clamp(int(std::lround(input.height * fit * input.centerCropFraction)), 1, height);
  return {(width - cropWidth) / 2, (height - cropHeight) / 2, cropWidth, cropHeight};
}

namespace {

cv::Mat prepare(const PixelBuffer& image, const MLImageInputDescription& input) {
  cv::Mat pixels(image.height(), image.width(), CV_8UC4, const_cast<std::uint8_t*>(image.baseAddress()),
                 image.bytesPerRow());

  cv::Rect crop = inputCropOf(image.width(), image.height(), input);
  cv::Mat resized;
  // Averaging over areas matters where several pixels fall into one; below
  // half the size it would alias. Closer to the input's size, bilinear
  // interpolation sees every pixel as well, at a fraction of the cost of
  // OpenCV's area resampling by an uneven factor.
  bool halving = crop.width >= 2 * input.width || crop.height >= 2 * input.height;
  cv::resize(pixels(crop), resized, cv::Size(input.width, input.height), 0, 0,
             halving ? cv::INTER_AREA : cv::INTER_LINEAR);

  // Where red, green and blue sit in a 32-bit pixel of each layout.
  const bool argb = image.format() == PixelFormat::ARGB32;
  const int red = argb ? 1 : 2, green = argb ? 2 : 1, blue = argb ? 3 : 0;
  const int rgb[3] = {red, green, blue};

  const int shape[] = {1, 3, input.height, input.width};
  cv::Mat tensor(4, shape, CV_32F);
  cv::Mat channel;
  for (int c = 0; c < 3; ++c) {
    // mean and std are listed in the tensor's channel order.
    int colour = input.channelOrder == MLChannelOrder::rgb ? c : 2 - c;
    cv::extractChannel(resized, channel, rgb[colour]);
    cv::Mat plane(input.height, input.width, CV_32F, tensor.ptr<float>(0, c));
    double alpha = input.pixelScale / input.std[c];
    double beta = -input.mean[c] / input.std[c];
    channel.convertTo(plane, CV_32F, alpha, beta);
  }
  return tensor;
}

}  // namespace
