// The classifier's reading of a picture from several views: the photo as it
// is, its mirror image, the whole photo letter-boxed, and the dog's region
// found by the locator.

#include <algorithm>

#include "BreedClassifier.h"
#include "PhotoViews.h"
#include "VNClassificationObservation.h"
#include "VNCoreMLRequest.h"
#include "VNImageRequestHandler.h"

namespace {

// One model's answer for one view as candidates, most confident first; none
// when the model gave no list or something in it is no classification.
std::optional<std::vector<Pupkin>> answerOf(VNImageRequestHandler& view, const std::shared_ptr<const VNCoreMLModel>& model) {
  std::optional<std::vector<Pupkin>> answer;
  auto request = std::make_shared<VNCoreMLRequest>(model, [&answer](VNCoreMLRequest& done, const std::optional<std::string>&) {
    if (!done.results()) return;
    std::vector<Pupkin> list;
    list.reserve(done.results()->size());
    for (const auto& observation : *done.results()) {
      auto* classification = dynamic_cast<const VNClassificationObservation*>(observation.get());
      if (!classification) return;
      list.push_back({classification->identifier(), static_cast<double>(classification->confidence())});
    }
    answer = std::move(list);
  });
  // A failure reaches the request's handler and leaves the answer empty.
  static_cast<void>(view.perform({request}));
  return answer;
}

// The locator's general answer as candidates, most confident first.
std::vector<Pupkin> candidatesOf(const std::vector<float>& probabilities, const std::vector<std::string>& labels) {
  std::vector<Pupkin> list;
  list.reserve(labels.size());
  for (std::size_t i = 0; i < labels.size() && i < probabilities.size(); ++i) {
    list.push_back({labels[i], probabilities[i]});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const Pupkin& a, const Pupkin& b) { return a.confidence > b.confidence; });
  return list;
}

struct View {
  std::unique_ptr<VNImageRequestHandler> handler;
  bool region = false;     // a view of the dog's region rather than of the whole picture
  bool readsBreeds = true;  // false: only the dog test reads it
  std::optional<std::vector<Pupkin>> general;
  double dogMass = 0;
};

View viewOf(std::shared_ptr<const PixelBuffer> picture, CGImagePropertyOrientation orientation, bool region = false) {
  View view;
  view.handler =
      std::make_unique<VNImageRequestHandler>(std::move(picture), orientation, VNImageRequestHandler::Options{});
  view.region = region;
  return view;
}

double meanDogMass(const std::vector<View>& views) {
  double sum = 0;
  int count = 0;
  for (const auto& view : views) {
    if (view.region) continue;
    sum += view.dogMass;
    ++count;
  }
  return count ? sum / count : 0;
}

// The region's views must agree: the square was picked for looking most like
// a dog, so the least any of its views finds is what it shows.
double leastRegionDogMass(const std::vector<View>& views) {
  double least = 2;
  for (const auto& view : views) {
    if (view.region) least = std::min(least, view.dogMass);
  }
  return least > 1 ? 0 : least;
}

}  // namespace

std::optional<BreedClassifier::Recognition> BreedClassifier::classifyLiveFrame(
    const std::shared_ptr<const PixelBuffer>& pixelBuffer, DogCheck check, const Verdict& verdict) {
  auto breedModel = breedModel_;
  auto resnetModel = resnetModel_;
  auto locator = locator_;
  const auto fusion = fusion_;
  std::weak_ptr<BreedClassifier> weakSelf = weak_from_this();
  const int width = pixelBuffer->width(), height = pixelBuffer->height();
  // The dog test reads the frame as it is: the letter-boxed frame shrinks a
  // cat on a chair until it looks like a dog.
  VNImageRequestHandler frame(pixelBuffer, CGImagePropertyOrientation::up, VNImageRequestHandler::Options{});
  auto general = answerOf(frame, resnetModel);
  if (!general) return std::nullopt;
  auto self = weakSelf.lock();
  if (!self) return std::nullopt;

  Recognition recognition;
  recognition.evidence.dogInTopFive = self->isDogAmong(*general);
  recognition.evidence.dogMass = self->dogMassOf(*general);
  self.reset();
  const bool isDog = passes(recognition.evidence, check);
  if (verdict) verdict(isDog);
  if (!isDog) return recognition;

  // The whole frame, letter-boxed, says where the dog is, also near its ends.
  auto sighting = locator->locate(*pixelBuffer);
  if (sighting) recognition.evidence.regions = sighting->regions;

  // The breeds come from the dog's region where one stands out, so a dog
  // crossing a lawn is named for itself rather than for the lawn.
  std::optional<DogRegion> square;
  std::shared_ptr<const PixelBuffer> picture = pixelBuffer;
  if (sighting && !sighting->regions.empty()) {
    const double crop = locator->model().modelDescription().imageInput.centerCropFraction;
    auto candidate = regionSquare(sighting->regions.front(), width, height, fusion.margin, crop);
    if (!isNearlyTheCentre(candidate, width, height)) {
      if (auto region = croppedPicture(*pixelBuffer, candidate.x, candidate.y, candidate.width, candidate.height)) {
        square = candidate, picture = std::move(region);
      }
    }
  }
  VNImageRequestHandler view(picture, CGImagePropertyOrientation::up, VNImageRequestHandler::Options{});
  auto answer = answerOf(view, breedModel);
  if (!answer || answer->empty()) return recognition;
  recognition.result = ScanResult(std::move(*answer), pixelBuffer).withDogRegion(square);
  return recognition;
}

std::optional<BreedClassifier::Recognition> BreedClassifier::classifyViews(
    const std::shared_ptr<const PixelBuffer>& pixelBuffer, bool live, DogCheck check, const Verdict& verdict) {
  // Local copies keep everything this call needs alive even if the
  // classifier is released meanwhile; it is reached through `weakSelf` only
  // once the general answers are in.
  auto breedModel = breedModel_;
  auto resnetModel = resnetModel_;
  auto locator = locator_;
  const auto fusion = fusion_;
  const auto photoViews = photoViews_;
  std::weak_ptr<BreedClassifier> weakSelf = weak_from_this();
  if (!pixelBuffer || pixelBuffer->width() <= 0 || pixelBuffer->height() <= 0 ||
      pixelBuffer->bytesPerRow() < std::size_t(pixelBuffer->width()) * 4) {
    return std::nullopt;
  }
  if (live && locator) return classifyLiveFrame(pixelBuffer, check, verdict);
  const int width = pixelBuffer->width(), height = pixelBuffer->height();

  std::optional<DogSighting> sighting;
  if (locator) {
    auto located = locator->locate(*pixelBuffer);
    if (located) sighting = std::move(*located);
  }
  // The dog's region: of the squares the heat points to, the one the
  // general network finds most like a dog.
  std::optional<DogRegion> square;
  bool searched = false;
  std::shared_ptr<const PixelBuffer> squarePicture;
  std::optional<std::vector<Pupkin>> squareAnswer;
  if (sighting) {
    const double crop = locator->model().modelDescription().imageInput.centerCropFraction;
    double best = -1;
    std::optional<DogSighting> closest;
    // A dog the whole photo already shows clearly is where its heat is; a
    // small or doubtful one is searched for among a few squares.
    searched = sighting->dogMass <= kStrictDogMass;
    const std::size_t count = searched ? std::max<std::size_t>(fusion.candidates, 1) : 1;
    for (const auto& candidate : candidateSquares(*sighting, width, height, fusion.margin, crop, count)) {
      auto closer = locator->locate(*pixelBuffer, candidate);
      if (closer && closer->dogMass > best) best = closer->dogMass, square = candidate, closest = std::move(*closer);
    }
    // Looked at closer, the dog's heat in that square says where it is
    // within it, also when the square cut it: its region, read in turn,
    // stands if the network finds it more like a dog.
    if (closest && searched && fusion.refine && !closest->regions.empty()) {
      auto refined = regionSquare(closest->regions.front(), width, height, fusion.margin, crop);
      auto closer = refined == *square ? std::nullopt : std::optional(locator->locate(*pixelBuffer, refined));
      if (closer && *closer && (*closer)->dogMass > closest->dogMass) square = refined, closest = std::move(**closer);
    }
    if (closest) {
      squarePicture = closest->view;
      squareAnswer = candidatesOf(closest->probabilities, locator->model().modelDescription().classLabels);
    }
  }

  std::vector<View> views;
  views.push_back(viewOf(pixelBuffer, CGImagePropertyOrientation::up));
  // The region, when there is one, takes the place of the mirror image.
  if (photoViews > 1 && !square) views.push_back(viewOf(pixelBuffer, CGImagePropertyOrientation::upMirrored));
  if (sighting) {
    View whole = viewOf(sighting->view, CGImagePropertyOrientation::up);
    whole.general = candidatesOf(sighting->probabilities, locator->model().modelDescription().classLabels);
    // Only the photo's third view reads breeds from it; otherwise it serves the dog test.
    whole.readsBreeds = photoViews > 2;
    views.push_back(std::move(whole));
  } else if (photoViews > 2) {
    if (auto whole = letterboxedWhole(*pixelBuffer)) views.push_back(viewOf(whole, CGImagePropertyOrientation::up));
  }
  if (square) {
    View region = viewOf(squarePicture, CGImagePropertyOrientation::up, true);
    region.general = std::move(squareAnswer);
    views.push_back(std::move(region));
    if (searched && fusion.mirrorRegion) {
      views.push_back(viewOf(squarePicture, CGImagePropertyOrientation::upMirrored, true));
    }
  }

  for (auto& view : views) {
    if (!view.general) view.general = answerOf(*view.handler, resnetModel);
    if (!view.general) return std::nullopt;
  }
  auto self = weakSelf.lock();
  if (!self) return std::nullopt;

  Recognition recognition;
  std::vector<WeightedAnswer> whole, region;
  for (auto& view : views) {
    view.dogMass = self->dogMassOf(*view.general);
    (view.region ? region : whole).push_back({*view.general, 1});
  }
  const double regionDogMass = leastRegionDogMass(views);
  // The photo's own views decide as they always have; the region, picked for
  // looking most like a dog, adds its five best labels only where every view
  // of it holds more dog than anything else, or it would find dogs in horses.
  recognition.evidence.dogInTopFive =
      self->isDogAmong(pooledAnswer(whole, fusion.general)) ||
      (regionDogMass > kStrictDogMass && self->isDogAmong(pooledAnswer(region, fusion.general)));
  recognition.evidence.dogMass = std::max(meanDogMass(views), regionDogMass);
  recognition.evidence.region = square;
  if (sighting) recognition.evidence.regions = sighting->regions;
  const bool isDog = passes(recognition.evidence, check);
  if (verdict) verdict(isDog);
  if (!isDog) return recognition;

  std::vector<WeightedAnswer> breeds;
  for (auto& view : views) {
    if (!view.readsBreeds) continue;
    auto answer = answerOf(*view.handler, breedModel);
    if (!answer || answer->empty()) return recognition;
    breeds.push_back({std::move(*answer), fusion.weighByDogMass ? view.dogMass : 1.0});
  }
  if (breeds.empty()) return recognition;
  std::vector<Pupkin> answer;
  if (breeds.size() == 1) {
    answer = std::move(breeds.front().answer);  // one view: the breed model's own answer
  } else {
    bool anyWeight = std::any_of(breeds.begin(), breeds.end(), [](const WeightedAnswer& b) { return b.weight > 0; });
    if (!anyWeight) {
      for (auto& breed : breeds) breed.weight = 1;
    }
    answer = pooledAnswer(breeds, fusion.breeds, fusion.temperature);
  }
  // One picture, however many views: the result rests on the picture itself.
  recognition.result = ScanResult(std::move(answer), pixelBuffer).withDogRegion(square);
  return recognition;
}
