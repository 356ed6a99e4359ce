/*
 * Finds where the dogs in a photo are with a general image classifier. create() matches the model
 * with its classifier weights and measures how many pixels a feature map cell spans, which
 * readSize() needs to choose whole cells. locate() scores the classes at every cell, turns the
 * scores into the share that speaks for dogs, and hands that grid to regionsOf(), which groups hot
 * cells into boxes through dogsOfCells(). Callers of dogsOfCells() with a full sighting also get
 * patches cut where they show two kinds of dog. The last functions grow, square or compare such
 * boxes, in photo pixels.
 */
#include "DogLocator.h"

#include <algorithm>
#include <array>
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
  // Reads the members, as the parameters have been moved from by now. at() throws for an index
  // beyond the labels, which create() rules out beforehand.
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
  // locate() indexes the probabilities and cell scores with these classes unchecked, so a bad
  // index has to be stopped here.
  for (std::size_t index : dogClasses) {
    if (index >= classes) return Error{Error::Kind::invalidData, "a dog class lies beyond the general model's classes"};
  }
  // How many picture pixels a cell spans, from the map of a picture of the
  // model's own size.
  const auto& input = model->modelDescription().imageInput;
  // What the picture shows does not matter: only the shape of the feature map it yields is read.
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
  // An input 224 wide with a map of 7 columns gives a stride of 32.
  const int stride = int(std::lround(double(input.width) / double(probe->innerTensors.front().shape[3])));
  return std::shared_ptr<const DogLocator>(
      std::make_shared<DogLocator>(std::move(model), std::move(head), std::move(dogClasses), stride, options));
}

Result<std::shared_ptr<const DogLocator>> DogLocator::load(const std::filesystem::path& folder,
                                                           MLModelConfiguration configuration,
                                                           const std::vector<ResnetTitle>& dogTable, Options options) {
  auto head = readClassifierHead(folder / "model.onnx");
  if (!head) return Error{head.error().kind, folder.filename().string() + ": " + head.error().message};
  // The feature map's name comes from the weights and must be set before the model is loaded, or
  // predictions would carry no map to score.
  configuration.setInnerTensorNames({head->featureMapName});
  auto model = MLModel::load(folder, configuration);
  if (!model) return model.error();
  std::unordered_set<std::string> dogLabels;
  // Table and model labels are both compared in canonical form, so that differences in spelling
  // which canonicalText() evens out do not lose a class.
  for (const auto& title : dogTable) dogLabels.insert(canonicalText(title.label));
  std::vector<std::size_t> dogClasses;
  const auto& labels = (*model)->modelDescription().classLabels;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // Class indices are collected in the model's label order. Table entries the model lacks are
    // passed over in silence, so the list may be short or even empty.
    if (dogLabels.contains(canonicalText(labels[i]))) dogClasses.push_back(i);
  }
  return create(std::move(*model), std::move(*head), std::move(dogClasses), options);
}

DogLocator::ReadSize DogLocator::readSize(int width, int height, int longSide) const {
  if (width <= 0 || height <= 0 || longSide <= 0) return {};
  // Whole cells, at least two a side, and no side beyond what a model reads whole.
  const int most = std::max(2, std::min(longSide, MLModel::kLargestWholeSide) / stride_);
  const double scale = double(longSide) / std::max(width, height);
  // With a long side of 640 and a stride of 32, 1920 x 1080 scales by a third: 640 gives 20 cells,
  // and 360 gives 11.25, so 11 cells or 352 pixels. Each side is rounded and capped on its own, so
  // the proportions may shift a little.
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
  // Without a usable map the sighting still carries the probabilities and the dog mass of the
  // whole picture, just no cells and no regions.
  if (prediction->innerTensors.empty()) return sighting;

  const MLTensor& map = prediction->innerTensors.front();
  std::vector<float> scores = scoresAtEveryPosition(head_, map);
  if (scores.empty()) return sighting;
  const int columns = int(map.shape[3]), rows = int(map.shape[2]);
  sighting.cells = {columns, rows, std::vector<float>(std::size_t(columns) * std::size_t(rows))};
  const std::size_t classes = head_.classes();
  const std::size_t kinds = dogClasses_.size();
  sighting.likeliestDogs.assign(sighting.cells.values.size(), 0);
  sighting.dogKinds.assign(sighting.cells.values.size() * kinds, 0.0f);
  for (std::size_t cell = 0; cell < sighting.cells.values.size(); ++cell) {
    // The scores lie cell by cell, with all classes of one cell side by side.
    const auto cellScores = std::span<const float>(scores).subspan(cell * classes, classes);
    sighting.cells.values[cell] = float(dogShareOfScores(cellScores, dogClasses_));
    for (std::size_t d = 1; d < kinds; ++d) {
      // likeliestDogs holds a place in dogClasses_, not a class index of the model. It starts at 0
      // and moves only for a strictly higher score, so the earlier class wins a tie.
      if (cellScores[dogClasses_[d]] > cellScores[dogClasses_[std::size_t(sighting.likeliestDogs[cell])]]) {
        sighting.likeliestDogs[cell] = int(d);
      }
    }
    // Has to come before the next line, which would index an empty dogClasses_.
    if (kinds == 0) continue;
    const float top = cellScores[dogClasses_[std::size_t(sighting.likeliestDogs[cell])]];
    const std::span<float> odds(sighting.dogKinds.data() + cell * kinds, kinds);
    double sum = 0;
    // A softmax over the dog classes alone. Taking off the top score makes the largest term exp(0)
    // = 1, so nothing overflows and the sum is at least 1: scores 12 and 11 give 1 and 0.37, thus
    // odds of 0.73 and 0.27.
    for (std::size_t d = 0; d < kinds; ++d) sum += odds[d] = std::exp(cellScores[dogClasses_[d]] - top);
    for (float& odd : odds) odd = float(odd / sum);
  }
  // The read size rounds the photo's sides to whole cells, each on its own.
  sighting.cellWidth = double(photo.width()) / columns;
  // On 20 x 11 cells a 1920 x 1080 photo has cells 96 wide and about 98.2 high, which is why width
  // and height are kept apart.
  sighting.cellHeight = double(photo.height()) / rows;
  sighting.regions = regionsOf(sighting.cells, sighting.likeliestDogs, sighting.cellWidth, sighting.cellHeight,
                               photo.width(), photo.height(), options_.regions);
  return sighting;
}

// The dog classes' part of the softmax over all classes, without computing every probability.
// Scores are taken relative to the best, which keeps exp() from overflowing. Two dog classes at 2
// and another class at 0 give 2 / 2.135, about 0.94. No scores give 0, and dog classes beyond the
// scores are ignored.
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

namespace {

// How alike two cells' odds over the dog classes are (the Bhattacharyya
// coefficient): 1 for the same odds, 0 for none in common.
double likeness(std::span<const float> a, std::span<const float> b) {
  // For odds of (0.9, 0.1) against (0.1, 0.9) this is 0.3 + 0.3 = 0.6.
  double sum = 0;
  for (std::size_t d = 0; d < a.size() && d < b.size(); ++d) sum += std::sqrt(double(a[d]) * double(b[d]));
  return sum;
}

// Cuts the patch `label` of `patchOf` in two where its cells show two kinds
// of dog (see Options::Regions::cutBelowLikeness): the hottest cell and the
// cell least like it seed two kinds, each cell goes with the kind it is
// more like, and each kind becomes the heat-weighted mean of its cells, a
// few times over. The cut stands only where the two kinds stay unlike, each
// holds rule.cutShare of the heat, and each is mostly one piece: the cells
// of two kinds strewn over one dog are one dog. The second piece's cells
// are relabelled `nextLabel`; whether it cut.
bool cutPatch(const cv::Mat& grid, cv::Mat& patchOf, int label, int nextLabel, std::span<const float> dogKinds,
              std::size_t kinds, const DogLocator::Options::Regions& rule) {
  constexpr int kRounds = 5;
  constexpr double kOnePiece = 0.75;  // of a kind's heat, in its largest piece
  std::vector<cv::Point> at;
  double heat = 0;
  for (int y = 0; y < grid.rows; ++y) {
    for (int x = 0; x < grid.cols; ++x) {
      if (patchOf.at<int>(y, x) == label) at.emplace_back(x, y), heat += grid.at<float>(y, x);
    }
  }
  // Two pieces of at least fewestCells each cannot come out of fewer cells than this.
  if (int(at.size()) < 2 * std::max(rule.fewestCells, 1)) return false;
  auto kindOf = [&](const cv::Point& p) {
    return dogKinds.subspan((std::size_t(p.y) * std::size_t(grid.cols) + std::size_t(p.x)) * kinds, kinds);
  };
  auto heatOf = [&](const cv::Point& p) { return double(grid.at<float>(p.y, p.x)); };
  std::size_t hottest = 0;
  for (std::size_t i = 1; i < at.size(); ++i) {
    if (heatOf(at[i]) > heatOf(at[hottest])) hottest = i;
  }
  std::size_t unlike = hottest;
  // Likeness of odds does not exceed 1, so starting at 2 makes the first cell set the mark.
  double least = 2;
  for (std::size_t i = 0; i < at.size(); ++i) {
    const double alike = likeness(kindOf(at[i]), kindOf(at[hottest]));
    if (alike < least) least = alike, unlike = i;
  }
  if (unlike == hottest) return false;
  // Copies, because the rounds below overwrite the kinds while kindOf() only views the sighting's
  // odds.
  std::array<std::vector<float>, 2> kind{std::vector<float>(kindOf(at[hottest]).begin(), kindOf(at[hottest]).end()),
                                         std::vector<float>(kindOf(at[unlike]).begin(), kindOf(at[unlike]).end())};
  std::array<double, 2> kindHeat{};
  std::vector<int> side(at.size());
  std::vector<double> sum(kinds);
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < at.size(); ++i) {
      // A cell equally like both goes to the first kind. All cells choose before either mean is
      // renewed, so both means come from the same split.
      side[i] = likeness(kindOf(at[i]), kind[0]) >= likeness(kindOf(at[i]), kind[1]) ? 0 : 1;
    }
    for (int s = 0; s < 2; ++s) {
      std::fill(sum.begin(), sum.end(), 0.0);
      kindHeat[s] = 0;
      for (std::size_t i = 0; i < at.size(); ++i) {
        if (side[i] != s) continue;
        const auto odds = kindOf(at[i]);
        kindHeat[s] += heatOf(at[i]);
        for (std::size_t d = 0; d < kinds; ++d) sum[d] += heatOf(at[i]) * odds[d];
      }
      // A kind left without heat has no weighted mean: dividing by it would fill the odds with
      // NaN. The patch then stays whole.
      if (!(kindHeat[s] > 0)) return false;
      // A cell of heat 0.9 with odds 0.8 and one of heat 0.3 with odds 0.4 average to (0.72 +
      // 0.12) / 1.2 = 0.7. The rounds end here, so `side` and kindHeat still describe the same
      // split in the checks below.
      for (std::size_t d = 0; d < kinds; ++d) kind[s][d] = float(sum[d] / kindHeat[s]);
    }
  }
  if (likeness(kind[0], kind[1]) >= rule.cutBelowLikeness) return false;
  for (int s = 0; s < 2; ++s) {
    if (kindHeat[s] < rule.cutShare * heat) return false;
    cv::Mat mine = cv::Mat::zeros(grid.rows, grid.cols, CV_8U), pieces;
    for (std::size_t i = 0; i < at.size(); ++i) {
      if (side[i] == s) mine.at<uchar>(at[i]) = 1;
    }
    // Only cells sharing an edge count as one piece here, which is stricter than the patches
    // themselves, where corners touch too.
    const int count = cv::connectedComponents(mine, pieces, 4, CV_32S);
    std::vector<double> pieceHeat(std::size_t(count), 0.0);
    for (std::size_t i = 0; i < at.size(); ++i) {
      if (side[i] == s) pieceHeat[std::size_t(pieces.at<int>(at[i]))] += heatOf(at[i]);
    }
    // Label 0 is the background and is skipped. A kind with heat has at least one cell, so there
    // is a piece to compare; of a heat of 4 the largest piece must hold 3.
    if (*std::max_element(pieceHeat.begin() + 1, pieceHeat.end()) < kOnePiece * kindHeat[s]) return false;
  }
  for (std::size_t i = 0; i < at.size(); ++i) {
    // Labels change only once both kinds have passed, so a refused cut leaves patchOf as it was.
    if (side[i] == 1) patchOf.at<int>(at[i]) = nextLabel;
  }
  return true;
}

}  // namespace

std::vector<DogRegion> regionsOf(const HeatGrid& cells, const std::vector<int>& likeliestDogs, double cellWidth,
                                 double cellHeight, int width, int height, const DogLocator::Options::Regions& rule) {
  std::vector<DogRegion> regions;
  // No odds over the dog kinds are passed, so no patch is cut: two dogs in one patch stay one
  // region here, while dogsOfCells() on the whole sighting can part them.
  for (auto& dog : dogsOfCells(cells, likeliestDogs, {}, cellWidth, cellHeight, width, height, rule)) {
    regions.push_back(dog.region);
  }
  return regions;
}

std::vector<DogOfCells> dogsOfCells(const DogSighting& sighting, int width, int height,
                                    const DogLocator::Options::Regions& rule) {
  return dogsOfCells(sighting.cells, sighting.likeliestDogs, sighting.dogKinds, sighting.cellWidth,
                     sighting.cellHeight, width, height, rule);
}

std::vector<DogOfCells> dogsOfCells(const HeatGrid& cells, const std::vector<int>& likeliestDogs,
                                    std::span<const float> dogKinds, double cellWidth, double cellHeight, int width,
                                    int height, const DogLocator::Options::Regions& rule) {
  if (cells.empty() || width <= 0 || height <= 0 || !(cellWidth > 0) || !(cellHeight > 0)) return {};
  const cv::Mat grid(cells.height, cells.width, CV_32F, const_cast<float*>(cells.values.data()));
  cv::Mat patchOf, joinedOf;
  // The joining threshold is held at or below the dog threshold, so each dog cell also lies in a
  // joined area and has a label there.
  const cv::Mat dogCells = grid > rule.threshold, joiningCells = grid > std::min(rule.joining, rule.threshold);
  // The count includes the background, so the patches are 1 to patches - 1 and `patches` itself is
  // the next free label.
  int patches = cv::connectedComponents(dogCells, patchOf, 8, CV_32S);
  cv::connectedComponents(joiningCells, joinedOf, 8, CV_32S);
  // Which patch each label was cut from (0: none).
  std::vector<int> cutFrom(std::size_t(std::max(patches, 1)), 0);
  const std::size_t kinds = dogKinds.size() / cells.values.size();
  if (rule.cutBelowLikeness > 0 && kinds > 0 && dogKinds.size() == kinds * cells.values.size()) {
    // `uncut` keeps the original count, so pieces added on the way are not cut again.
    for (int label = 1, uncut = patches; label < uncut; ++label) {
      if (!cutPatch(grid, patchOf, label, patches, dogKinds, kinds, rule)) continue;
      // Both pieces remember the label they came from, and the list grows along with `patches` so
      // it can be indexed by label. With labels 1 and 2, cutting 1 adds label 3 and leaves {0, 1,
      // 0, 1}.
      cutFrom[std::size_t(label)] = label;
      cutFrom.push_back(label);
      ++patches;
    }
  }

  // Each patch: its cells' heat, its box in cells, the area it is joined in,
  // and the dog class its cells favour most.
  struct Patch {
    double heat = 0;
    int cells = 0, left = 0, top = 0, right = 0, bottom = 0, joined = 0, dog = -1, cutFrom = 0;
    std::map<int, double> heatByDog;
  };
  std::vector<Patch> found(std::size_t(std::max(patches, 1)));
  for (int y = 0; y < grid.rows; ++y) {
    for (int x = 0; x < grid.cols; ++x) {
      const int label = patchOf.at<int>(y, x);
      if (label == 0) continue;
      Patch& patch = found[std::size_t(label)];
      const float heat = grid.at<float>(y, x);
      // The first cell sets the box; starting from zeros would pull each box to the top left
      // corner. Right and bottom lie one past the last cell.
      if (patch.cells == 0) patch.left = x, patch.top = y, patch.right = x + 1, patch.bottom = y + 1;
      patch.left = std::min(patch.left, x), patch.top = std::min(patch.top, y);
      patch.right = std::max(patch.right, x + 1), patch.bottom = std::max(patch.bottom, y + 1);
      ++patch.cells;
      patch.heat += heat;
      // Overwriting is fine: the cells of a patch touch one another above the lower threshold too,
      // so they share one joined area.
      patch.joined = joinedOf.at<int>(y, x);
      const std::size_t at = std::size_t(y) * std::size_t(cells.width) + std::size_t(x);
      // A short or empty likeliestDogs is allowed. The patch's dog then stays -1, and joined
      // patches without a class count as the same dog.
      if (at < likeliestDogs.size()) patch.heatByDog[likeliestDogs[at]] += heat;
    }
  }
  // Patches joined and favouring one dog class make one dog.
  std::vector<Patch> dogs;
  for (int label = 1; label < patches; ++label) {
    Patch& patch = found[std::size_t(label)];
    patch.cutFrom = cutFrom[std::size_t(label)];
    // Patches too small are dropped before the heat is totalled, so they take no share of the
    // evidence.
    if (patch.cells < rule.fewestCells) continue;
    double most = -1;
    for (const auto& [dog, heat] : patch.heatByDog) {
      if (heat > most) most = heat, patch.dog = dog;
    }
    auto same = std::find_if(dogs.begin(), dogs.end(), [&](const Patch& dog) {
      // The two pieces of one cut usually share a joined area and might favour the same class, so
      // the last condition keeps them from being merged straight back.
      return dog.joined == patch.joined && dog.dog == patch.dog && !(patch.cutFrom && dog.cutFrom == patch.cutFrom);
    });
    if (same == dogs.end()) {
      dogs.push_back(patch);
      continue;
    }
    // The entry keeps the first patch's class and cut label; only heat, cell count and box take in
    // the other patch.
    same->heat += patch.heat, same->cells += patch.cells;
    same->left = std::min(same->left, patch.left), same->top = std::min(same->top, patch.top);
    same->right = std::max(same->right, patch.right), same->bottom = std::max(same->bottom, patch.bottom);
  }
  // Hottest first, which the loop below relies on when it measures against dogs.front(). Equal
  // heats keep their order.
  std::stable_sort(dogs.begin(), dogs.end(), [](const Patch& a, const Patch& b) { return a.heat > b.heat; });
  double total = 0;
  for (const auto& dog : dogs) total += dog.heat;
  std::vector<DogOfCells> regions;
  for (const auto& dog : dogs) {
    // The total still includes the dogs left out here, so the evidence may add up to less than 1.
    // With heats 6, 3 and 1 and a least share of 0.2, the last falls below 1.2 and goes; the
    // others get 0.6 and 0.3.
    if (dog.heat < rule.leastShare * dogs.front().heat) continue;
    // Rounded outwards so the box covers its cells in full: columns 2 up to 5 at 98.2 pixels a
    // cell run from 196 to 491. The clamps keep it inside the photo and at least one pixel wide.
    const int x0 = std::clamp(int(std::floor(dog.left * cellWidth)), 0, width - 1);
    const int y0 = std::clamp(int(std::floor(dog.top * cellHeight)), 0, height - 1);
    const int x1 = std::clamp(int(std::ceil(dog.right * cellWidth)), x0 + 1, width);
    const int y1 = std::clamp(int(std::ceil(dog.bottom * cellHeight)), y0 + 1, height);
    regions.push_back({{x0, y0, x1 - x0, y1 - y0, total > 0 ? dog.heat / total : 0}, dog.cutFrom});
  }
  return regions;
}

// Widens the box by byX and byY photo pixels on each side and cuts it at the photo's edges, so
// near an edge it grows less. In a photo 100 wide, a box from 10 to 60 grown by 20 runs from 0 to
// 80. The evidence is passed on unchanged, and at least one pixel is left each way.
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
  // Dividing by the fraction makes the square large enough that a centre crop of that fraction
  // still spans the box: 210 pixels at 0.875 give 240. The photo's shorter side is the limit, so a
  // long box may stick out.
  const int side =
      std::clamp(int(std::lround(std::max(box.width, box.height) / fraction)), 1, std::min(width, height));
  const double centreX = box.x + box.width / 2.0, centreY = box.y + box.height / 2.0;
  // At an edge the square is moved inwards, not made smaller, so the box may end up off its
  // centre.
  const int x = std::clamp(int(std::lround(centreX - side / 2.0)), 0, width - side);
  const int y = std::clamp(int(std::lround(centreY - side / 2.0)), 0, height - side);
  return {x, y, side, side, box.evidence};
}

// Compares the box with the photo's largest centred square by overlap over joined area, and asks
// for 0.9 or more. In a 1000 x 800 photo a box of 800 x 800 shifted by 40 pixels gives 760 / 840,
// about 0.905, and passes; shifted by 50 it gives 750 / 850, about 0.88, and does not. A joined
// area of 0 gives false rather than a division by zero.
bool isNearlyTheCentre(const DogRegion& box, int width, int height) {
  const int side = std::min(width, height);
  const cv::Rect centre((width - side) / 2, (height - side) / 2, side, side);
  const cv::Rect rect(box.x, box.y, box.width, box.height);
  const double overlap = (centre & rect).area();
  const double joined = double(centre.area()) + double(rect.area()) - overlap;
  return joined > 0 && overlap / joined >= 0.9;
}
