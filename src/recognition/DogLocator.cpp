#include "DogLocator.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <unordered_set>

#include "CanonicalText.h"

#include "MLImagePreprocessor.h"
#include "PhotoViews.h"

namespace {

// The heat grid's longer side: the model reads the photo at 224 pixels, so a
// finer grid would only interpolate.
constexpr int kHeatSide = 224;

}  // namespace

DogLocator::DogLocator(std::shared_ptr<const MLModel> model, MLClassifierHead head, std::vector<std::size_t> dogClasses,
                       Options options)
    : model_(std::move(model)), head_(std::move(head)), dogClasses_(std::move(dogClasses)), options_(options) {
  for (std::size_t index : dogClasses_) dogLabels_.insert(model_->modelDescription().classLabels.at(index));
  meanWeights_.assign(head_.channels, 0.0f);
  for (std::size_t c = 0; c < head_.classes(); ++c) {
    auto weights = head_.weightsOf(c);
    for (std::size_t k = 0; k < head_.channels; ++k) meanWeights_[k] += weights[k] / float(head_.classes());
  }
}

Result<std::shared_ptr<const DogLocator>> DogLocator::create(std::shared_ptr<const MLModel> model,
                                                             MLClassifierHead head, std::vector<std::size_t> dogClasses,
                                                             Options options) {
  if (!model) return Error{Error::Kind::internal, "no general model"};
  const std::size_t classes = model->modelDescription().classLabels.size();
  if (head.classes() != classes) {
    return Error{Error::Kind::invalidData, "the general model's classifier weights cover " +
                                               std::to_string(head.classes()) + " classes, its scores " +
                                               std::to_string(classes)};
  }
  for (std::size_t index : dogClasses) {
    if (index >= classes) return Error{Error::Kind::invalidData, "a dog class lies beyond the general model's classes"};
  }
  return std::shared_ptr<const DogLocator>(
      std::make_shared<DogLocator>(std::move(model), std::move(head), std::move(dogClasses), options));
}

Result<std::shared_ptr<const DogLocator>> DogLocator::load(const std::filesystem::path& folder,
                                                           MLModelConfiguration configuration,
                                                           const std::vector<ResnetTitle>& dogTable, Options options) {
  auto head = readClassifierHead(folder / "model.onnx");
  if (!head) return Error{head.error().kind, folder.filename().string() + ": " + head.error().message};
  configuration.setInnerTensorNames({head->featureMapName});
  auto model = MLModel::load(folder, configuration);
  if (!model) return model.error();
  std::unordered_set<std::string> dogLabels;
  for (const auto& title : dogTable) dogLabels.insert(canonicalText(title.label));
  std::vector<std::size_t> dogClasses;
  const auto& labels = (*model)->modelDescription().classLabels;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (dogLabels.contains(canonicalText(labels[i]))) dogClasses.push_back(i);
  }
  return create(std::move(*model), std::move(*head), std::move(dogClasses), options);
}

Result<DogSighting> DogLocator::locate(const PixelBuffer& photo, const std::optional<DogRegion>& square) const {
  auto whole = square ? croppedPicture(photo, square->x, square->y, square->width, square->height)
                      : letterboxedWhole(photo);
  if (!whole) return Error{Error::Kind::invalidData, "the picture's size or layout is unusable"};
  auto prediction = model_->predict(*whole);
  if (!prediction) return prediction.error();
  DogSighting sighting;
  sighting.view = whole;
  sighting.probabilities = std::move(prediction->probabilities);
  for (std::size_t index : dogClasses_) sighting.dogMass += sighting.probabilities[index];
  if (prediction->innerTensors.empty() || sighting.dogMass <= 0) return sighting;

  // The dog classes' weights, each as likely as the network finds it among them.
  std::vector<float> weights(head_.channels, 0.0f);
  for (std::size_t index : dogClasses_) {
    const float share = float(sighting.probabilities[index] / sighting.dogMass);
    auto classWeights = head_.weightsOf(index);
    for (std::size_t k = 0; k < head_.channels; ++k) weights[k] += share * classWeights[k];
  }
  if (options_.against == Options::Against::everyClass) {
    for (std::size_t k = 0; k < head_.channels; ++k) weights[k] -= meanWeights_[k];
  } else if (options_.against == Options::Against::answer) {
    for (std::size_t c = 0; c < head_.classes(); ++c) {
      const float p = sighting.probabilities[c];
      if (p < 1e-6f) continue;
      auto classWeights = head_.weightsOf(c);
      for (std::size_t k = 0; k < head_.channels; ++k) weights[k] -= p * classWeights[k];
    }
  }
  HeatGrid map = classActivationMap(prediction->innerTensors.front(), weights);
  if (map.empty()) return sighting;

  // Which part of the photo the model read, in photo pixels: the centre of
  // the square, or of the letter-boxed whole photo.
  const cv::Rect read = inputCropOf(whole->width(), whole->height(), model_->modelDescription().imageInput);
  double readX = read.x + (square ? square->x : 0), readY = read.y + (square ? square->y : 0);
  double readWidth = read.width, readHeight = read.height;
  if (!square) {
    const LetterboxPlacement place = letterboxPlacement(photo.width(), photo.height());
    readX = (read.x - place.left) / place.scale, readY = (read.y - place.top) / place.scale;
    readWidth /= place.scale, readHeight /= place.scale;
  }
  sighting.heatScale = double(std::max(photo.width(), photo.height())) / kHeatSide;
  sighting.heat = heatOverRegion(map, readX, readY, readWidth, readHeight,
                                 std::max(1, int(std::lround(photo.width() / sighting.heatScale))),
                                 std::max(1, int(std::lround(photo.height() / sighting.heatScale))),
                                 sighting.heatScale);
  sighting.regions = regionsOf(sighting.heat, sighting.heatScale, photo.width(), photo.height(), options_.threshold);
  return sighting;
}

std::vector<DogRegion> regionsOf(const HeatGrid& heat, double scale, int width, int height, double threshold) {
  if (heat.empty()) return {};
  const cv::Mat grid(heat.height, heat.width, CV_32F, const_cast<float*>(heat.values.data()));
  double largest = 0;
  cv::minMaxLoc(grid, nullptr, &largest);
  if (largest <= 0) return {};
  cv::Mat mask = grid >= std::max(threshold, 1e-6) * largest;
  cv::Mat labels, stats, centroids;
  const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
  std::vector<double> heatOf(std::size_t(count), 0.0);
  double total = 0;
  for (int y = 0; y < grid.rows; ++y) {
    const float* values = grid.ptr<float>(y);
    const int* label = labels.ptr<int>(y);
    for (int x = 0; x < grid.cols; ++x) {
      if (values[x] <= 0) continue;
      total += values[x];
      heatOf[std::size_t(label[x])] += values[x];
    }
  }
  std::vector<DogRegion> regions;
  for (int i = 1; i < count; ++i) {
    const int x0 = std::clamp(int(std::floor(stats.at<int>(i, cv::CC_STAT_LEFT) * scale)), 0, width - 1);
    const int y0 = std::clamp(int(std::floor(stats.at<int>(i, cv::CC_STAT_TOP) * scale)), 0, height - 1);
    const int x1 = std::clamp(
        int(std::ceil((stats.at<int>(i, cv::CC_STAT_LEFT) + stats.at<int>(i, cv::CC_STAT_WIDTH)) * scale)), x0 + 1, width);
    const int y1 = std::clamp(
        int(std::ceil((stats.at<int>(i, cv::CC_STAT_TOP) + stats.at<int>(i, cv::CC_STAT_HEIGHT)) * scale)), y0 + 1, height);
    regions.push_back({x0, y0, x1 - x0, y1 - y0, total > 0 ? heatOf[std::size_t(i)] / total : 0});
  }
  std::stable_sort(regions.begin(), regions.end(),
                   [](const DogRegion& a, const DogRegion& b) { return a.evidence > b.evidence; });
  return regions;
}

DogRegion regionSquare(const DogRegion& region, int width, int height, double margin, double centreCropFraction) {
  if (width <= 0 || height <= 0) return {};
  const double longer = std::max(region.width, region.height) * (1 + 2 * std::max(margin, 0.0));
  const int side = std::clamp(int(std::lround(longer / std::clamp(centreCropFraction, 0.1, 1.0))), 1,
                              std::min(width, height));
  const double centreX = region.x + region.width / 2.0, centreY = region.y + region.height / 2.0;
  const int x = std::clamp(int(std::lround(centreX - side / 2.0)), 0, width - side);
  const int y = std::clamp(int(std::lround(centreY - side / 2.0)), 0, height - side);
  return {x, y, side, side, region.evidence};
}

bool isNearlyTheCentre(const DogRegion& square, int width, int height) {
  const int side = std::min(width, height);
  const cv::Rect centre((width - side) / 2, (height - side) / 2, side, side);
  const cv::Rect box(square.x, square.y, square.width, square.height);
  const double overlap = (centre & box).area();
  const double joined = double(centre.area()) + double(box.area()) - overlap;
  return joined > 0 && overlap / joined >= 0.9;
}

namespace {

double overlapOf(const DogRegion& a, const DogRegion& b) {
  const cv::Rect first(a.x, a.y, a.width, a.height), second(b.x, b.y, b.width, b.height);
  const double smaller = std::min(first.area(), second.area());
  return smaller > 0 ? (first & second).area() / smaller : 0;
}

// The dog heat inside a square, from the sighting's reduced grid.
double heatIn(const DogSighting& sighting, const DogRegion& square) {
  const HeatGrid& heat = sighting.heat;
  if (heat.empty()) return 0;
  const int x0 = std::clamp(int(square.x / sighting.heatScale), 0, heat.width);
  const int y0 = std::clamp(int(square.y / sighting.heatScale), 0, heat.height);
  const int x1 = std::clamp(int(std::ceil((square.x + square.width) / sighting.heatScale)), x0, heat.width);
  const int y1 = std::clamp(int(std::ceil((square.y + square.height) / sighting.heatScale)), y0, heat.height);
  double sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += heat.at(x, y);
  }
  return sum;
}

}  // namespace

std::vector<DogRegion> candidateSquares(const DogSighting& sighting, int width, int height, double margin,
                                        double centreCropFraction, std::size_t count) {
  std::vector<DogRegion> candidates;
  auto offer = [&](const DogRegion& square) {
    if (candidates.size() >= count || square.width <= 0 || isNearlyTheCentre(square, width, height)) return;
    for (const auto& taken : candidates) {
      if (overlapOf(taken, square) >= 0.5) return;
    }
    candidates.push_back(square);
  };
  for (const auto& region : sighting.regions) offer(regionSquare(region, width, height, margin, centreCropFraction));

  const int side = std::max(1, int(std::lround(0.6 * std::min(width, height))));
  auto starts = [side](int length) {
    std::vector<int> at;
    const int steps = std::max(1, int(std::ceil((length - side) / (side / 2.0))));
    for (int i = 0; i <= steps; ++i) at.push_back(int(std::lround(double(length - side) * i / steps)));
    return at;
  };
  std::vector<DogRegion> windows;
  for (int y : starts(height)) {
    for (int x : starts(width)) {
      DogRegion window{x, y, side, side, 0};
      window.evidence = heatIn(sighting, window);
      windows.push_back(window);
    }
  }
  std::stable_sort(windows.begin(), windows.end(),
                   [](const DogRegion& a, const DogRegion& b) { return a.evidence > b.evidence; });
  for (const auto& window : windows) {
    if (window.evidence > 0) offer(window);
  }
  return candidates;
}
