#include "DogLocator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <opencv2/imgproc.hpp>
#include <unordered_set>

#include "CanonicalText.h"

DogLocator::DogLocator(std::shared_ptr<const MLModel> model, MLClassifierHead head, std::vector<std::size_t> dogClasses,
                       int stride, Options options)
    : model_(std::move(model)),
      head_(std::move(head)),
      dogClasses_(std::move(dogClasses)),
      stride_(std::max(1, stride)),
      options_(options) {
  for (std::size_t index : dogClasses_) dogLabels_.insert(model_->modelDescription().classLabels.at(index));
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
  // How many picture pixels a cell spans, from the map of a picture of the
  // model's own size.
  const auto& input = model->modelDescription().imageInput;
  auto blank = PixelBuffer::create(input.width, input.height, PixelFormat::BGRA32);
  if (!blank) return Error{Error::Kind::invalidData, "the general model's picture size is unusable"};
  // On one thread, whose kernels the model made as it loaded: a team's own
  // would be made for this picture alone.
  auto probe = model->predict(*blank, MLPredictionOptions{.threads = 1});
  if (!probe) return probe.error();
  if (probe->innerTensors.empty() || probe->innerTensors.front().shape.size() != 4 ||
      probe->innerTensors.front().shape[3] <= 0) {
    return Error{Error::Kind::invalidData, "the general model gives no feature map"};
  }
  const int stride = int(std::lround(double(input.width) / double(probe->innerTensors.front().shape[3])));
  return std::shared_ptr<const DogLocator>(
      std::make_shared<DogLocator>(std::move(model), std::move(head), std::move(dogClasses), stride, options));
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

DogLocator::ReadSize DogLocator::readSize(int width, int height, int longSide) const {
  if (width <= 0 || height <= 0 || longSide <= 0) return {};
  // Whole cells, at least two a side, and no side beyond what a model reads whole.
  const int most = std::max(2, std::min(longSide, MLModel::kLargestWholeSide) / stride_);
  const double scale = double(longSide) / std::max(width, height);
  auto cellsOf = [&](int side) { return std::clamp(int(std::lround(side * scale / stride_)), 2, most); };
  return {cellsOf(width) * stride_, cellsOf(height) * stride_};
}

Result<DogSighting> DogLocator::locate(const PixelBuffer& photo, int longSide) const {
  const ReadSize size = readSize(photo.width(), photo.height(), longSide);
  if (size.width <= 0) return Error{Error::Kind::invalidData, "the picture's size or layout is unusable"};
  auto prediction = model_->predictWhole(photo, size.width, size.height);
  if (!prediction) return prediction.error();
  DogSighting sighting;
  sighting.probabilities = std::move(prediction->probabilities);
  for (std::size_t index : dogClasses_) sighting.dogMass += sighting.probabilities[index];
  if (prediction->innerTensors.empty()) return sighting;

  const MLTensor& map = prediction->innerTensors.front();
  std::vector<float> scores = scoresAtEveryPosition(head_, map);
  if (scores.empty()) return sighting;
  const int columns = int(map.shape[3]), rows = int(map.shape[2]);
  sighting.cells = {columns, rows, std::vector<float>(std::size_t(columns) * std::size_t(rows))};
  const std::size_t classes = head_.classes();
  sighting.likeliestDogs.assign(sighting.cells.values.size(), 0);
  for (std::size_t cell = 0; cell < sighting.cells.values.size(); ++cell) {
    const auto cellScores = std::span<const float>(scores).subspan(cell * classes, classes);
    sighting.cells.values[cell] = float(dogShareOfScores(cellScores, dogClasses_));
    for (std::size_t d = 1; d < dogClasses_.size(); ++d) {
      if (cellScores[dogClasses_[d]] > cellScores[dogClasses_[std::size_t(sighting.likeliestDogs[cell])]]) {
        sighting.likeliestDogs[cell] = int(d);
      }
    }
  }
  // The read size rounds the photo's sides to whole cells, each on its own.
  sighting.cellWidth = double(photo.width()) / columns;
  sighting.cellHeight = double(photo.height()) / rows;
  sighting.regions = regionsOf(sighting.cells, sighting.likeliestDogs, sighting.cellWidth, sighting.cellHeight,
                               photo.width(), photo.height(), options_.regions);
  return sighting;
}

double dogShareOfScores(std::span<const float> scores, const std::vector<std::size_t>& dogClasses) {
  if (scores.empty()) return 0;
  const float top = *std::max_element(scores.begin(), scores.end());
  // Classes this far below the best add less than a part in a billion.
  const float negligible = top - 21.0f;
  double all = 0;
  for (float score : scores) {
    if (score > negligible) all += std::exp(score - top);
  }
  double dogs = 0;
  for (std::size_t index : dogClasses) {
    if (index < scores.size() && scores[index] > negligible) dogs += std::exp(scores[index] - top);
  }
  return all > 0 ? std::clamp(dogs / all, 0.0, 1.0) : 0.0;
}

std::vector<DogRegion> regionsOf(const HeatGrid& cells, const std::vector<int>& likeliestDogs, double cellWidth,
                                 double cellHeight, int width, int height, const DogLocator::Options::Regions& rule) {
  if (cells.empty() || width <= 0 || height <= 0 || !(cellWidth > 0) || !(cellHeight > 0)) return {};
  const cv::Mat grid(cells.height, cells.width, CV_32F, const_cast<float*>(cells.values.data()));
  cv::Mat patchOf, joinedOf;
  const cv::Mat dogCells = grid > rule.threshold, joiningCells = grid > std::min(rule.joining, rule.threshold);
  const int patches = cv::connectedComponents(dogCells, patchOf, 8, CV_32S);
  cv::connectedComponents(joiningCells, joinedOf, 8, CV_32S);

  // Each patch: its cells' heat, its box in cells, the area it is joined in,
  // and the dog class its cells favour most.
  struct Patch {
    double heat = 0;
    int cells = 0, left = 0, top = 0, right = 0, bottom = 0, joined = 0, dog = -1;
    std::map<int, double> heatByDog;
  };
  std::vector<Patch> found(std::size_t(std::max(patches, 1)));
  for (int y = 0; y < grid.rows; ++y) {
    for (int x = 0; x < grid.cols; ++x) {
      const int label = patchOf.at<int>(y, x);
      if (label == 0) continue;
      Patch& patch = found[std::size_t(label)];
      const float heat = grid.at<float>(y, x);
      if (patch.cells == 0) patch.left = x, patch.top = y, patch.right = x + 1, patch.bottom = y + 1;
      patch.left = std::min(patch.left, x), patch.top = std::min(patch.top, y);
      patch.right = std::max(patch.right, x + 1), patch.bottom = std::max(patch.bottom, y + 1);
      ++patch.cells;
      patch.heat += heat;
      patch.joined = joinedOf.at<int>(y, x);
      const std::size_t at = std::size_t(y) * std::size_t(cells.width) + std::size_t(x);
      if (at < likeliestDogs.size()) patch.heatByDog[likeliestDogs[at]] += heat;
    }
  }
  // Patches joined and favouring one dog class make one dog.
  std::vector<Patch> dogs;
  for (int label = 1; label < patches; ++label) {
    Patch& patch = found[std::size_t(label)];
    if (patch.cells < rule.fewestCells) continue;
    double most = -1;
    for (const auto& [dog, heat] : patch.heatByDog) {
      if (heat > most) most = heat, patch.dog = dog;
    }
    auto same = std::find_if(dogs.begin(), dogs.end(),
                             [&](const Patch& dog) { return dog.joined == patch.joined && dog.dog == patch.dog; });
    if (same == dogs.end()) {
      dogs.push_back(patch);
      continue;
    }
    same->heat += patch.heat, same->cells += patch.cells;
    same->left = std::min(same->left, patch.left), same->top = std::min(same->top, patch.top);
    same->right = std::max(same->right, patch.right), same->bottom = std::max(same->bottom, patch.bottom);
  }
  std::stable_sort(dogs.begin(), dogs.end(), [](const Patch& a, const Patch& b) { return a.heat > b.heat; });
  double total = 0;
  for (const auto& dog : dogs) total += dog.heat;
  std::vector<DogRegion> regions;
  for (const auto& dog : dogs) {
    if (dog.heat < rule.leastShare * dogs.front().heat) continue;
    const int x0 = std::clamp(int(std::floor(dog.left * cellWidth)), 0, width - 1);
    const int y0 = std::clamp(int(std::floor(dog.top * cellHeight)), 0, height - 1);
    const int x1 = std::clamp(int(std::ceil(dog.right * cellWidth)), x0 + 1, width);
    const int y1 = std::clamp(int(std::ceil(dog.bottom * cellHeight)), y0 + 1, height);
    regions.push_back({x0, y0, x1 - x0, y1 - y0, total > 0 ? dog.heat / total : 0});
  }
  return regions;
}

DogRegion grownRegion(const DogRegion& region, double byX, double byY, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const int x0 = std::clamp(int(std::floor(region.x - byX)), 0, width - 1);
  const int y0 = std::clamp(int(std::floor(region.y - byY)), 0, height - 1);
  const int x1 = std::clamp(int(std::ceil(region.x + region.width + byX)), x0 + 1, width);
  const int y1 = std::clamp(int(std::ceil(region.y + region.height + byY)), y0 + 1, height);
  return {x0, y0, x1 - x0, y1 - y0, region.evidence};
}

DogRegion squareAround(const DogRegion& box, int width, int height, double centreCropFraction) {
  if (width <= 0 || height <= 0) return {};
  const double fraction = std::clamp(centreCropFraction, 0.1, 1.0);
  const int side =
      std::clamp(int(std::lround(std::max(box.width, box.height) / fraction)), 1, std::min(width, height));
  const double centreX = box.x + box.width / 2.0, centreY = box.y + box.height / 2.0;
  const int x = std::clamp(int(std::lround(centreX - side / 2.0)), 0, width - side);
  const int y = std::clamp(int(std::lround(centreY - side / 2.0)), 0, height - side);
  return {x, y, side, side, box.evidence};
}

bool isNearlyTheCentre(const DogRegion& box, int width, int height) {
  const int side = std::min(width, height);
  const cv::Rect centre((width - side) / 2, (height - side) / 2, side, side);
  const cv::Rect rect(box.x, box.y, box.width, box.height);
  const double overlap = (centre & rect).area();
  const double joined = double(centre.area()) + double(rect.area()) - overlap;
  return joined > 0 && overlap / joined >= 0.9;
}
