// The classifier's reading of a picture from several views: the photo as it
// is, its mirror image, and the dog's region found by the locator.

#include <algorithm>
#include <cmath>

#include "BreedClassifier.h"
#include "PhotoViews.h"
#include "VNClassificationObservation.h"
#include "VNCoreMLRequest.h"
#include "VNImageRequestHandler.h"

namespace {

// The mirror image and the letter-boxed whole are further looks at a photo
// whose own view reads it as it is: where the photo has at least twice the
// 256 pixels on its shorter side that the models' centre crop takes, they
// read it halved (each pixel the mean of four, OpenCV's fast whole-ratio
// path), and cost what they cost for a photo of that size. A 12-megapixel
// JPEG decodes at 1008 x 756, which mirrored and shrunk by ratios without a
// fast path cost those two views 2 to 4 ms more. The photo's own view, the
// locator and the dog's region still read the photo itself: halving first
// blurs a little what they read, which lost one of two dogs in a scene.
constexpr int kHalvedFromSide = 512;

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

struct View {
  std::unique_ptr<VNImageRequestHandler> handler;
  bool region = false;  // a view of the dog's region rather than of the whole picture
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

double meanDogMass(const std::vector<View>& views, bool region) {
  double sum = 0;
  int count = 0;
  for (const auto& view : views) {
    if (view.region != region) continue;
    sum += view.dogMass;
    ++count;
  }
  return count ? sum / count : 0;
}

// The dog share the region's views agree on: their odds of a dog against
// anything else, multiplied together, taken to one view's worth (the
// geometric mean), as a share again. One view that sees no dog weighs as
// much as one that is sure it does.
double agreedDogShare(const std::vector<double>& shares) {
  if (shares.empty()) return 0;
  constexpr double kEdge = 1e-9;
  double sum = 0;
  for (double share : shares) {
    const double p = std::clamp(share, kEdge, 1 - kEdge);
    sum += std::log(p / (1 - p));
  }
  return 1 / (1 + std::exp(-sum / double(shares.size())));
}

// The pictures of a region the models read: its box grown by each growth
// (in cells), each also as its mirror image.
struct RegionRead {
  DogRegion box;
  std::vector<View> views;
};

RegionRead regionViews(const PixelBuffer& photo, const DogRegion& region, const DogSighting& sighting,
                       const BreedClassifier::Components::Fusion& fusion) {
  RegionRead read;
  read.box = region;
  for (double growth : fusion.regionGrowths) {
    // The box itself, not a square around it: the models' centre crop then
    // takes the dog's middle with little of the scene (measured on the dogs
    // in scenes: 68.9 % named right, against 59.0 % for squares).
    const DogRegion box =
        grownRegion(region, growth * sighting.cellWidth, growth * sighting.cellHeight, photo.width(), photo.height());
    auto crop = croppedPicture(photo, box.x, box.y, box.width, box.height);
    if (!crop) continue;
    read.views.push_back(viewOf(crop, CGImagePropertyOrientation::up, true));
    if (fusion.mirrorRegion) read.views.push_back(viewOf(crop, CGImagePropertyOrientation::upMirrored, true));
  }
  return read;
}

// Whether reading a region would show the models nothing the photo's own
// view does not: the square they take of the region's box is nearly the one
// they take of the photo.
bool addsNothing(const DogRegion& box, int width, int height) {
  const int side = std::min(box.width, box.height);
  const DogRegion read{box.x + (box.width - side) / 2, box.y + (box.height - side) / 2, side, side, box.evidence};
  return isNearlyTheCentre(read, width, height);
}

// The breed model's answers for `views`, pooled as `fusion` says, each view
// weighed by its dog share; none when a view gave no answer.
std::optional<std::vector<Pupkin>> breedsOf(std::vector<View>& views,
                                            const std::shared_ptr<const VNCoreMLModel>& breedModel,
                                            const BreedClassifier::Components::Fusion& fusion) {
  std::vector<WeightedAnswer> breeds;
  for (auto& view : views) {
    auto answer = answerOf(*view.handler, breedModel);
    if (!answer || answer->empty()) return std::nullopt;
    breeds.push_back({std::move(*answer), fusion.weighByDogMass ? view.dogMass : 1.0});
  }
  if (breeds.empty()) return std::nullopt;
  if (breeds.size() == 1) return std::move(breeds.front().answer);  // one view: the breed model's own answer
  bool anyWeight = std::any_of(breeds.begin(), breeds.end(), [](const WeightedAnswer& b) { return b.weight > 0; });
  if (!anyWeight) {
    for (auto& breed : breeds) breed.weight = 1;
  }
  return pooledAnswer(breeds, fusion.breeds, fusion.temperature);
}

// A region read on its own as a dog of the photo: its views' general answers
// must agree on a dog more surely than fusion.otherDogMass, and its breeds
// are its views' alone. None otherwise.
std::optional<BreedClassifier::FoundDog> dogOf(std::vector<View> views, const DogRegion& box,
                                               const std::shared_ptr<const PixelBuffer>& photo,
                                               const std::shared_ptr<const VNCoreMLModel>& resnetModel,
                                               const std::shared_ptr<const VNCoreMLModel>& breedModel,
                                               const DogLocator& locator,
                                               const BreedClassifier::Components::Fusion& fusion) {
  if (views.empty()) return std::nullopt;
  std::vector<double> shares;
  for (auto& view : views) {
    view.general = answerOf(*view.handler, resnetModel);
    if (!view.general) return std::nullopt;
    view.dogMass = 0;
    for (const auto& candidate : *view.general) {
      if (locator.isDogClassLabel(candidate.identifier)) view.dogMass += candidate.confidence;
    }
    shares.push_back(view.dogMass);
  }
  const double share = agreedDogShare(shares);
  if (!(share > fusion.otherDogMass)) return std::nullopt;
  auto answer = breedsOf(views, breedModel, fusion);
  if (!answer) return std::nullopt;
  return BreedClassifier::FoundDog{box, share, ScanResult(std::move(*answer), photo).withDogRegion(box)};
}

// The confidence of an answer's first breed (0 for none).
double surest(const ScanResult& result) {
  auto top = result.topBreed();
  return top ? top->confidence : 0;
}

// Dogs cut from one patch of dog cells (the same `cutFrom`, not 0) are two
// dogs only where each reads surer on its own than their box together
// does: the head and the body of one dog, read apart, each look like some
// other dog less surely than the whole dog looks like itself, while two
// dogs read together mix two answers. Pieces that read better whole are
// one dog, boxed together and named from that box. Keeps the order.
void joinPiecesOfOneDog(std::vector<BreedClassifier::FoundDog>& dogs, std::vector<int>& cutFrom,
                        const std::shared_ptr<const PixelBuffer>& photo, const DogSighting& sighting,
                        const std::shared_ptr<const VNCoreMLModel>& breedModel,
                        const BreedClassifier::Components::Fusion& fusion) {
  for (std::size_t i = 0; i < dogs.size(); ++i) {
    if (cutFrom[i] == 0) continue;
    std::vector<std::size_t> pieces;
    for (std::size_t j = i; j < dogs.size(); ++j) {
      if (cutFrom[j] == cutFrom[i]) pieces.push_back(j);
    }
    if (pieces.size() < 2) continue;
    int x0 = photo->width(), y0 = photo->height(), x1 = 0, y1 = 0;
    double leastSure = 1, dogMass = 0, evidence = 0;
    for (std::size_t j : pieces) {
      const DogRegion& box = dogs[j].box;
      x0 = std::min(x0, box.x), y0 = std::min(y0, box.y);
      x1 = std::max(x1, box.x + box.width), y1 = std::max(y1, box.y + box.height);
      leastSure = std::min(leastSure, surest(dogs[j].result));
      dogMass = std::max(dogMass, dogs[j].dogMass), evidence += dogs[j].box.evidence;
    }
    const DogRegion whole{x0, y0, x1 - x0, y1 - y0, evidence};
    auto read = regionViews(*photo, whole, sighting, fusion);
    auto answer = breedsOf(read.views, breedModel, fusion);
    if (!answer || answer->empty() || answer->front().confidence < leastSure) continue;
    BreedClassifier::FoundDog one{whole, dogMass, ScanResult(std::move(*answer), photo).withDogRegion(whole)};
    for (auto j = pieces.rbegin(); j != pieces.rend(); ++j) {
      dogs.erase(dogs.begin() + std::ptrdiff_t(*j)), cutFrom.erase(cutFrom.begin() + std::ptrdiff_t(*j));
    }
    dogs.insert(dogs.begin() + std::ptrdiff_t(i), std::move(one)), cutFrom.insert(cutFrom.begin() + std::ptrdiff_t(i), 0);
  }
}

}  // namespace

std::optional<BreedClassifier::Recognition> BreedClassifier::classifyLiveFrame(
    const std::shared_ptr<const PixelBuffer>& pixelBuffer, DogCheck check, const Verdict& verdict) {
  auto breedModel = breedModel_;
  auto resnetModel = resnetModel_;
  auto locator = locator_;
  std::weak_ptr<BreedClassifier> weakSelf = weak_from_this();
  const int width = pixelBuffer->width(), height = pixelBuffer->height();
  // The dog test reads the frame as it is: a smaller view of the frame
  // shrinks a cat on a chair until it looks like a dog.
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

  // The breeds come from the dog's region where one stands out, so a dog
  // crossing a lawn is named for itself rather than for the lawn.
  auto sighting = locator->locate(*pixelBuffer, fusion_.liveLongSide);
  std::optional<DogRegion> region;
  std::shared_ptr<const PixelBuffer> picture = pixelBuffer;
  if (sighting && !sighting->regions.empty()) {
    recognition.evidence.regions = sighting->regions;
    const DogRegion& found = sighting->regions.front();
    const double growth = fusion_.regionGrowths.empty() ? 0 : fusion_.regionGrowths.back();
    // A square the models' centre crop takes the whole dog in from: a dog
    // crossing the frame is long, and the middle of its body alone reads
    // as any black dog (measured on the setter clip: 72 % of the results
    // named the breed most named, against 51 % for the region's box).
    const double crop = locator->model().modelDescription().imageInput.centerCropFraction;
    const DogRegion box = squareAround(
        grownRegion(found, growth * sighting->cellWidth, growth * sighting->cellHeight, width, height), width, height,
        crop);
    if (!addsNothing(box, width, height)) {
      if (auto crop = croppedPicture(*pixelBuffer, box.x, box.y, box.width, box.height)) {
        region = found, picture = std::move(crop);
      }
    }
  }
  VNImageRequestHandler view(picture, CGImagePropertyOrientation::up, VNImageRequestHandler::Options{});
  auto answer = answerOf(view, breedModel);
  if (!answer || answer->empty()) return recognition;
  recognition.evidence.region = region;
  recognition.result = ScanResult(std::move(*answer), pixelBuffer).withDogRegion(region);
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

  std::vector<View> views;
  views.push_back(viewOf(pixelBuffer, CGImagePropertyOrientation::up));
  // A dog the photo as it is already shows clearly fills much of it: it is
  // named from the photo. Otherwise it is looked for.
  views.front().general = answerOf(*views.front().handler, resnetModel);
  if (!views.front().general) return std::nullopt;
  double photoDogMass = 0;
  if (locator) {
    for (const auto& candidate : *views.front().general) {
      if (locator->isDogClassLabel(candidate.identifier)) photoDogMass += candidate.confidence;
    }
  }
  const bool clearDog = locator && photoDogMass > fusion.clearDogMass;
  std::optional<DogSighting> sighting;
  if (locator && photoViews > 2 && !clearDog) {
    auto located = locator->locate(*pixelBuffer);
    if (located) sighting = std::move(*located);
  }
  // The dog's region: of the first few the locator finds, the one whose
  // views hold the most dog. Its views take the mirror image's place.
  std::optional<RegionRead> region;
  double regionShare = 0;
  if (sighting) {
    const std::size_t count = std::max<std::size_t>(fusion.candidates, 1);
    for (std::size_t i = 0; i < sighting->regions.size() && i < count; ++i) {
      const DogRegion& found = sighting->regions[i];
      // A dog that fills most of the photo is read from the photo itself.
      if (double(found.width) * found.height > fusion.largestRegionShare * width * height) continue;
      RegionRead read = regionViews(*pixelBuffer, found, *sighting, fusion);
      if (read.views.empty() || addsNothing(read.box, width, height)) continue;
      std::vector<double> shares;
      for (auto& view : read.views) {
        view.general = answerOf(*view.handler, resnetModel);
        if (!view.general) return std::nullopt;
        double mass = 0;
        for (const auto& candidate : *view.general) {
          if (locator->isDogClassLabel(candidate.identifier)) mass += candidate.confidence;
        }
        shares.push_back(view.dogMass = mass);
      }
      const double share = agreedDogShare(shares);
      if (!region || share > regionShare) region = std::move(read), regionShare = share;
    }
  }
  std::shared_ptr<const PixelBuffer> overview;
  if (photoViews > 1 && !region) {
    overview = halvedPicture(*pixelBuffer, kHalvedFromSide);
    if (!overview) overview = pixelBuffer;
    views.push_back(viewOf(overview, CGImagePropertyOrientation::upMirrored));
  }
  // A dog read from the photo itself is also read from the whole photo,
  // letter-boxed: the centre crop may cut off its head or tail.
  if (photoViews > 2 && !region) {
    if (auto boxed = letterboxedWhole(*overview)) views.push_back(viewOf(boxed, CGImagePropertyOrientation::up));
  }
  if (region) {
    for (auto& view : region->views) views.push_back(std::move(view));
  }

  // The dog test of a clear dog needs no more than the photo's own view;
  // its other views are read for the breeds only.
  for (auto& view : views) {
    if (clearDog) break;
    if (!view.general) view.general = answerOf(*view.handler, resnetModel);
    if (!view.general) return std::nullopt;
  }
  auto self = weakSelf.lock();
  if (!self) return std::nullopt;

  Recognition recognition;
  std::vector<WeightedAnswer> whole, regionAnswers;
  for (auto& view : views) {
    if (!view.general) {
      view.dogMass = views.front().dogMass;
      continue;
    }
    view.dogMass = self->dogMassOf(*view.general);
    (view.region ? regionAnswers : whole).push_back({*view.general, 1});
  }
  // The photo's own views decide as they always have; the region, picked for
  // looking most like a dog, adds its five best labels only where its views
  // agree it holds more dog than anything else, or it would find dogs in
  // horses.
  recognition.evidence.dogInTopFive =
      self->isDogAmong(pooledAnswer(whole, fusion.general)) ||
      (regionShare > kStrictRegionDogMass && self->isDogAmong(pooledAnswer(regionAnswers, fusion.general)));
  recognition.evidence.dogMass = meanDogMass(views, false);
  recognition.evidence.regionDogMass = regionShare;
  if (region) recognition.evidence.region = region->box;
  if (sighting) recognition.evidence.regions = sighting->regions;
  const bool isDog = passes(recognition.evidence, check);
  if (verdict) verdict(isDog);
  if (!isDog) return recognition;

  auto answer = breedsOf(views, breedModel, fusion);
  if (!answer) return recognition;
  // One picture, however many views: the result rests on the picture itself.
  recognition.result = ScanResult(std::move(*answer), pixelBuffer).withDogRegion(recognition.evidence.region);

  // The photo may show more dogs than the one named: each region the
  // locator finds apart is read on its own, and kept where its views agree
  // it is a dog as the strict check asks of a region.
  std::vector<FoundDog> dogs;
  if (fusion.everyDogLongSide > 0 && photoViews > 2 && locator) {
    if (!sighting) {
      auto located = locator->locate(*pixelBuffer, fusion.everyDogLongSide);
      if (located) sighting = std::move(*located);
    }
    if (sighting) {
      // Two dogs touching make one patch of dog cells; cut where its cells
      // show two unlike kinds of dog.
      auto rule = locator->options().regions;
      rule.cutBelowLikeness = fusion.everyDogCutBelowLikeness;
      const auto found = dogsOfCells(*sighting, width, height, rule);
      std::vector<int> cutFrom;
      auto read = [&](std::size_t i) {
        auto views = regionViews(*pixelBuffer, found[i].region, *sighting, fusion).views;
        auto dog = dogOf(std::move(views), found[i].region, pixelBuffer, resnetModel, breedModel, *locator, fusion);
        if (dog) dogs.push_back(std::move(*dog)), cutFrom.push_back(found[i].cutFrom);
      };
      // The region with the most evidence is read last, and only where
      // another is a dog: alone, it is the dog the photo's answer names
      // (most photos of one dog show a stray patch or two besides it).
      for (std::size_t i = 1; i < found.size() && dogs.size() + 1 < kMostDogs; ++i) read(i);
      if (!dogs.empty()) read(0);
      joinPiecesOfOneDog(dogs, cutFrom, pixelBuffer, *sighting, breedModel, fusion);
    }
  }
  if (dogs.size() > 1) {
    // Several dogs: each is named from its own region, the largest first;
    // the photo's answer mixed them.
    std::stable_sort(dogs.begin(), dogs.end(), [](const FoundDog& a, const FoundDog& b) {
      return double(a.box.width) * a.box.height > double(b.box.width) * b.box.height;
    });
    recognition.evidence.region = dogs.front().box;
    std::vector<DogInPicture> every;
    for (const auto& dog : dogs) every.push_back({dog.box, dog.result.breeds()});
    recognition.result = dogs.front().result.withDogs(std::move(every));
  } else {
    // One dog: where the locator saw it, or the whole photo.
    DogRegion box{0, 0, width, height, 1};
    if (recognition.evidence.region) box = *recognition.evidence.region;
    else if (sighting && !sighting->regions.empty()) box = sighting->regions.front();
    dogs = {FoundDog{box, std::max(recognition.evidence.dogMass, regionShare), *recognition.result}};
  }
  recognition.dogs = std::move(dogs);
  return recognition;
}
