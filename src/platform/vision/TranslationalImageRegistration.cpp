#include "TranslationalImageRegistration.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <utility>

namespace {

// Samples taken per block side: enough to tame aliasing of fine texture,
// few enough that a 1080p frame costs a fraction of a millisecond to reduce.
constexpr int kSamplesPerAxis = 2;
// Standard deviation, in cycles per small pixel, of the Gaussian that weights
// the phase spectrum. It turns the correlation peak into a Gaussian about one
// small pixel wide, which a three-point fit locates to a small fraction of a
// pixel, and it quiets the noisy, aliased top frequencies.
constexpr double kSpectrumSigma = 0.15;

// Largest n ≤ limit whose DFT is fast (a product of 2, 3 and 5).
int fastTransformSize(int limit) {
  for (int n = limit; n > 1; --n) {
    if (cv::getOptimalDFTSize(n) == n) return n;
  }
  return 1;
}

// Offset of the peak's true position from its highest sample, from the two
// neighbours: exact for a Gaussian peak, a parabola where the logarithm fails.
double peakOffset(double left, double centre, double right) {
  if (left > 0 && centre > 0 && right > 0) {
    double l = std::log(left);
    double c = std::log(centre);
    double r = std::log(right);
    double curvature = l - 2 * c + r;
    if (curvature < 0) return std::clamp((l - r) / (2 * curvature), -0.5, 0.5);
  }
  double curvature = left - 2 * centre + right;
  if (curvature >= 0) return 0;
  return std::clamp((left - right) / (2 * curvature), -0.5, 0.5);
}

}  // namespace

struct TranslationalImageRegistration::PreparedFrame {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::BGRA32;
  int factor = 1;
  double weightSum = 1;  // the correlation peak of two identical frames
  cv::Mat spectrum;  // CV_32FC2, unit phase times the square root of the weight
};

// Per small-frame size: the Hann window and the square root of the spectral
// weight (each frame carries one root, so their product carries the weight).
struct TranslationalImageRegistration::Tables {
  struct ForSize {
    cv::Mat window;
    cv::Mat rootWeight;
    double weightSum = 0;
  };
  std::map<std::pair<int, int>, std::shared_ptr<const ForSize>> bySize;

  std::shared_ptr<const ForSize> get(int width, int height) {
    auto key = std::make_pair(width, height);
    if (auto found = bySize.find(key); found != bySize.end()) return found->second;
    auto tables = std::make_shared<ForSize>();
    cv::createHanningWindow(tables->window, cv::Size(width, height), CV_32F);
    tables->rootWeight.create(height, width, CV_32F);
    double sum = 0;
    for (int v = 0; v < height; ++v) {
      double fv = (v <= height / 2 ? v : v - height) / static_cast<double>(height);
      float* row = tables->rootWeight.ptr<float>(v);
      for (int u = 0; u < width; ++u) {
        double fu = (u <= width / 2 ? u : u - width) / static_cast<double>(width);
        double weight = std::exp(-(fu * fu + fv * fv) / (2 * kSpectrumSigma * kSpectrumSigma));
        row[u] = static_cast<float>(std::sqrt(weight));
        sum += weight;
      }
    }
    tables->weightSum = sum;
    bySize.emplace(key, tables);
    return tables;
  }
};

TranslationalImageRegistration::TranslationalImageRegistration() : tables_(std::make_unique<Tables>()) {}
TranslationalImageRegistration::~TranslationalImageRegistration() = default;

int TranslationalImageRegistration::reductionFactor(int width, int height) {
  return std::max(1, (std::max(width, height) + kTargetLongSide - 1) / kTargetLongSide);
}

Result<std::shared_ptr<const TranslationalImageRegistration::PreparedFrame>> TranslationalImageRegistration::prepare(
    const PixelBuffer& frame) {
  const int width = frame.width();
  const int height = frame.height();
  if (width <= 0 || height <= 0) return Error{Error::Kind::invalidData, "The image buffer is empty"};
  if (width < kMinimumSide || height < kMinimumSide) {
    return Error{Error::Kind::invalidData, "The image is too small to register (" + std::to_string(width) + " x " +
                                               std::to_string(height) + "; at least " + std::to_string(kMinimumSide) +
                                               " x " + std::to_string(kMinimumSide) + " is needed)"};
  }
  const int factor = reductionFactor(width, height);
  const int smallWidth = fastTransformSize(width / factor);
  const int smallHeight = fastTransformSize(height / factor);
  // The small grid covers the centre of the frame when the fast size crops it.
  const int left = (width - smallWidth * factor) / 2;
  const int top = (height - smallHeight * factor) / 2;

  int blue = 0, green = 1, red = 2;
  if (frame.format() == PixelFormat::ARGB32) {
    red = 1;
    green = 2;
    blue = 3;
  }
  const int samples = std::min(factor, kSamplesPerAxis);
  int offsets[kSamplesPerAxis];
  for (int i = 0; i < samples; ++i) offsets[i] = factor * (2 * i + 1) / (2 * samples);

  auto tables = tables_->get(smallWidth, smallHeight);
  cv::Mat grey(smallHeight, smallWidth, CV_32F);
  std::vector<std::int32_t> sums(static_cast<std::size_t>(smallWidth));
  double total = 0;
  for (int j = 0; j < smallHeight; ++j) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int sy = 0; sy < samples; ++sy) {
      const std::uint8_t* row = frame.row(top + j * factor + offsets[sy]) + 4 * left;
      for (int sx = 0; sx < samples; ++sx) {
        const std::uint8_t* pixel = row + 4 * offsets[sx];
        const std::size_t step = 4 * static_cast<std::size_t>(factor);
        for (int i = 0; i < smallWidth; ++i, pixel += step) {
          sums[i] += 29 * pixel[blue] + 150 * pixel[green] + 77 * pixel[red];
        }
      }
    }
    float* out = grey.ptr<float>(j);
    std::int64_t rowTotal = 0;
    for (int i = 0; i < smallWidth; ++i) {
      out[i] = static_cast<float>(sums[i]);
      rowTotal += sums[i];
    }
    total += static_cast<double>(rowTotal);
  }
  // Without the mean, the window's own spectrum would dominate the phase.
  const float mean = static_cast<float>(total / (static_cast<double>(smallWidth) * smallHeight));
  for (int j = 0; j < smallHeight; ++j) {
    float* value = grey.ptr<float>(j);
    const float* window = tables->window.ptr<float>(j);
    for (int i = 0; i < smallWidth; ++i) value[i] = (value[i] - mean) * window[i];
  }

  auto prepared = std::make_shared<PreparedFrame>();
  prepared->width = width;
  prepared->height = height;
  prepared->format = frame.format();
  prepared->factor = factor;
  prepared->weightSum = tables->weightSum;
  cv::dft(grey, prepared->spectrum, cv::DFT_COMPLEX_OUTPUT);
  for (int v = 0; v < smallHeight; ++v) {
    float* value = prepared->spectrum.ptr<float>(v);
    const float* root = tables->rootWeight.ptr<float>(v);
    for (int u = 0; u < smallWidth; ++u, value += 2) {
      float magnitude = std::sqrt(value[0] * value[0] + value[1] * value[1]);
      float scale = magnitude > 1e-12f ? root[u] / magnitude : 0.0f;
      value[0] *= scale;
      value[1] *= scale;
    }
  }
  return std::shared_ptr<const PreparedFrame>(std::move(prepared));
}

Result<TranslationalImageRegistration::Translation> TranslationalImageRegistration::estimate(
    const PreparedFrame& reference, const PreparedFrame& target) const {
  if (reference.width != target.width || reference.height != target.height) {
    return Error{Error::Kind::invalidData, "The frames differ in size (" + std::to_string(reference.width) + " x " +
                                               std::to_string(reference.height) + " and " +
                                               std::to_string(target.width) + " x " + std::to_string(target.height) +
                                               ")"};
  }
  if (reference.format != target.format) return Error{Error::Kind::invalidData, "The frames differ in pixel format"};
  cv::Mat cross;
  cv::mulSpectrums(target.spectrum, reference.spectrum, cross, 0, /*conjB=*/true);
  cv::Mat surface;
  cv::idft(cross, surface, cv::DFT_REAL_OUTPUT);

  cv::Point peak;
  double highest = 0;
  cv::minMaxLoc(surface, nullptr, &highest, nullptr, &peak);
  const int w = surface.cols;
  const int h = surface.rows;
  auto at = [&](int x, int y) { return static_cast<double>(surface.at<float>((y + h) % h, (x + w) % w)); };
  double dx = peak.x + peakOffset(at(peak.x - 1, peak.y), highest, at(peak.x + 1, peak.y));
  double dy = peak.y + peakOffset(at(peak.x, peak.y - 1), highest, at(peak.x, peak.y + 1));
  // The surface is periodic: the far half stands for negative shifts.
  if (dx > w / 2.0) dx -= w;
  if (dy > h / 2.0) dy -= h;

  Translation translation;
  translation.x = dx * reference.factor;
  translation.y = dy * reference.factor;
  translation.confidence = std::clamp(highest / reference.weightSum, 0.0, 1.0);
  return translation;
}

Result<TranslationalImageRegistration::Translation> TranslationalImageRegistration::measure(
    const PixelBuffer& reference, const PixelBuffer& target) {
  auto preparedReference = prepare(reference);
  if (!preparedReference) return preparedReference.error();
  auto preparedTarget = prepare(target);
  if (!preparedTarget) return preparedTarget.error();
  return estimate(**preparedReference, **preparedTarget);
}
