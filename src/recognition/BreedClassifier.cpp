#include "BreedClassifier.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Bundle.h"
#include "CanonicalText.h"
#include "DispatchQueue.h"
#include "MLImagePreprocessor.h"
#include "MLModelConfiguration.h"
#include "MLPredictionOptions.h"
#include "PupkinsModel.h"
#include "PhotoViews.h"
#include "Resnet50.h"
#include "VNClassificationObservation.h"
#include "VNCoreMLRequest.h"
#include "VNImageRequestHandler.h"

namespace {

// Only the five most confident general labels decide; a dog in fifth place
// counts as much as one in first.
constexpr std::size_t kDogTestDepth = 5;

std::unordered_set<std::string> canonicalLabels(const std::vector<ResnetTitle>& titles) {
  std::unordered_set<std::string> labels;
  for (const auto& title : titles) labels.insert(canonicalText(title.label));
  return labels;
}

template <class Model>
Result<std::shared_ptr<const VNCoreMLModel>> loadForVision(const MLModelConfiguration& configuration) {
  auto model = Model::create(configuration);
  if (!model) return model.error();
  auto wrapped = VNCoreMLModel::modelForMLModel((*model)->model);
  if (!wrapped) return wrapped.error();
  return std::shared_ptr<const VNCoreMLModel>(std::move(*wrapped));
}

// A model that fails to load leaves its slot empty, so classify() yields
// none; the first such failure is kept for callers that tell the user why.
template <class Model>
void loadInto(std::shared_ptr<const VNCoreMLModel>& slot, const char* what, const MLModelConfiguration& configuration,
              std::optional<Error>& loadError) {
  auto loaded = loadForVision<Model>(configuration);
  if (loaded) {
    slot = std::move(*loaded);
  } else if (!loadError) {
    loadError = Error{loaded.error().kind, std::string(what) + " cannot be loaded: " + loaded.error().message};
  }
}

}  // namespace

BreedClassifier::BreedClassifier(Components components)
    : resnetDogs_(std::move(components.resnetDogs)),
      dogLabels_(canonicalLabels(resnetDogs_)),
      breedModel_(std::move(components.breedModel)),
      resnetModel_(std::move(components.resnetModel)),
      photoViews_(std::clamp<std::size_t>(components.photoViews, 1, 3)),
      loadError_(std::move(components.loadError)),
      locator_(std::move(components.locator)),
      fusion_(components.fusion) {}

std::shared_ptr<BreedClassifier> BreedClassifier::create(Components components) {
  return std::make_shared<BreedClassifier>(std::move(components));
}

BreedClassifier::Components BreedClassifier::shippedComponents(MLEngine engine) {
  Components components;
  components.resnetDogs = ResnetTitle::readTable(Bundle::main());
  MLModelConfiguration configuration;
  configuration.setComputeUnits(MLComputeUnits::cpuOnly);
  configuration.setPreferredEngine(engine);
  loadInto<PupkinsModel>(components.breedModel, "the breed model", configuration, components.loadError);
  // The general model also hands on its last feature map, from which the
  // locator finds the dog; a network without a readable classifier head is
  // still loaded, and its pictures are read whole.
  auto locator = DogLocator::load(Resnet50::urlOfModelInThisBundle(), configuration, components.resnetDogs, {});
  if (locator) {
    components.locator = *locator;
    auto wrapped = VNCoreMLModel::modelForMLModel((*locator)->sharedModel());
    if (wrapped) components.resnetModel = std::move(*wrapped);
  }
  if (!components.resnetModel) {
    components.locator = nullptr;
    loadInto<Resnet50>(components.resnetModel, "the general model", configuration, components.loadError);
  }
  components.photoViews = kShippedPhotoViews;
  return components;
}

std::shared_ptr<BreedClassifier> BreedClassifier::create() { return create(shippedComponents()); }

bool BreedClassifier::isDogLabel(std::string_view label) const {
  return dogLabels_.contains(canonicalText(label));
}

bool BreedClassifier::passes(const DogEvidence& evidence, DogCheck check) {
  if (check == DogCheck::anyOfFive) return evidence.dogInTopFive;
  return evidence.dogMass > kStrictDogMass || evidence.regionDogMass > kStrictRegionDogMass;
}

double BreedClassifier::dogMassOf(const std::vector<Pupkin>& generalAnswer) const {
  double mass = 0;
  for (const auto& candidate : generalAnswer) {
    if (isDogLabel(candidate.identifier)) mass += candidate.confidence;
  }
  return mass;
}

bool BreedClassifier::isDogAmong(const std::vector<Pupkin>& generalLabels) const {
  for (std::size_t i = 0; i < generalLabels.size() && i < kDogTestDepth; ++i) {
    if (isDogLabel(generalLabels[i].identifier)) return true;
  }
  return false;
}

void BreedClassifier::classify(std::shared_ptr<const PixelBuffer> pixelBuffer, bool notifyDelegate,
                               const Completion& completion) {
  // Live frames evaluate both models on one core, so the capture queue never
  // competes with the interface for the processor; a picked photo is what
  // the user waits for and gets every core that is idle.
  MLComputeThreads::Scope threads(notifyDelegate ? 1 : MLComputeThreads::idleCores());
  // Both models prepare the picture the same way; it is prepared once.
  MLInputTensorReuse reuse;
  // Local copies keep the models alive for this call even if the classifier
  // itself is released meanwhile; after the general request starts, nothing
  // here touches the classifier except through its weak reference.
  auto breedModel = breedModel_;
  if (!breedModel) {
    completion(std::nullopt);
    return;
  }
  if ((locator_ || (!notifyDelegate && photoViews_ > 1)) && resnetModel_) {
    std::weak_ptr<BreedClassifier> weakSelf = weak_from_this();
    auto verdict = [weakSelf, notifyDelegate](bool isDog) {
      DispatchQueue::main()->async([weakSelf, notifyDelegate, isDog] {
        if (!notifyDelegate) return;
        auto classifier = weakSelf.lock();
        if (!classifier) return;
        if (auto delegate = classifier->delegate_.lock()) delegate->dogPresenceUpdated(isDog);
      });
    };
    auto recognition = classifyViews(pixelBuffer, notifyDelegate, DogCheck::anyOfFive, verdict);
    if (recognition) completion(std::move(recognition->result));
    else if (!weakSelf.expired()) completion(std::nullopt);
    return;
  }

  auto breedRequest = std::make_shared<VNCoreMLRequest>(
      breedModel, [&completion, pixelBuffer](VNCoreMLRequest& request, const std::optional<std::string>&) {
        const auto& results = request.results();
        if (!results || results->empty()) {
          completion(std::nullopt);
          return;
        }
        std::vector<Pupkin> breeds;
        breeds.reserve(results->size());
        for (const auto& observation : *results) {
          auto* classification = dynamic_cast<const VNClassificationObservation*>(observation.get());
          if (!classification) {
            completion(std::nullopt);
            return;
          }
          breeds.push_back({classification->identifier(), static_cast<double>(classification->confidence())});
        }
        completion(ScanResult(std::move(breeds), pixelBuffer));
      });
  VNImageRequestHandler breedHandler(pixelBuffer, CGImagePropertyOrientation::up, {});

  auto resnetModel = resnetModel_;
  if (!resnetModel) {
    completion(std::nullopt);
    return;
  }

  std::weak_ptr<BreedClassifier> weakSelf = weak_from_this();
  auto generalRequest = std::make_shared<VNCoreMLRequest>(
      resnetModel, [&, weakSelf, notifyDelegate](VNCoreMLRequest& request, const std::optional<std::string>&) {
        auto self = weakSelf.lock();
        if (!self) return;
        // No verdict at all (the picture could not be read): no notification,
        // but the caller still hears "no result" rather than nothing.
        if (!request.results()) {
          completion(std::nullopt);
          return;
        }
        const auto& results = *request.results();
        bool isDog = false;
        for (std::size_t i = 0; i < results.size() && i < kDogTestDepth && !isDog; ++i) {
          auto* classification = dynamic_cast<const VNClassificationObservation*>(results[i].get());
          if (classification && self->isDogLabel(classification->identifier())) isDog = true;
        }

        DispatchQueue::main()->async([weakSelf, notifyDelegate, isDog] {
          if (!notifyDelegate) return;
          auto classifier = weakSelf.lock();
          if (!classifier) return;
          if (auto delegate = classifier->delegate_.lock()) delegate->dogPresenceUpdated(isDog);
        });

        if (isDog) {
          // A failure reaches the request's handler, which answers none.
          static_cast<void>(breedHandler.perform({breedRequest}));
        } else {
          completion(std::nullopt);
        }
      });
  VNImageRequestHandler generalHandler(pixelBuffer, CGImagePropertyOrientation::up, {});
  // A failure reaches the request's handler, which answers none.
  static_cast<void>(generalHandler.perform({generalRequest}));
}

std::optional<BreedClassifier::Recognition> BreedClassifier::recognise(std::shared_ptr<const PixelBuffer> pixelBuffer,
                                                                        DogCheck check) {
  MLComputeThreads::Scope threads(MLComputeThreads::idleCores());
  MLInputTensorReuse reuse;
  if (!breedModel_ || !resnetModel_) return Recognition{};
  return classifyViews(pixelBuffer, false, check, nullptr);
}

std::shared_ptr<PixelBuffer> BreedClassifier::pixelBuffer(const StillImage& from) {
  auto size = from.size();
  // Sizes are in points, truncated toward zero; anything that does not fit
  // an int is no picture we can draw.
  if (!(size.width >= 1 && size.height >= 1) || size.width > std::numeric_limits<int>::max() ||
      size.height > std::numeric_limits<int>::max()) {
    return nullptr;
  }
  auto buffer = PixelBuffer::create(static_cast<int>(std::trunc(size.width)), static_cast<int>(std::trunc(size.height)),
                                    PixelFormat::ARGB32);
  if (!buffer) return nullptr;
  buffer->lockBaseAddress();
  bool drawn = from.draw(*buffer);
  buffer->unlockBaseAddress();
  if (!drawn) return nullptr;
  return buffer;
}
