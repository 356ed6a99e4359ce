#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "BreedClassifierDelegate.h"
#include "DogLocator.h"
#include "PixelBuffer.h"
#include "ResnetTitle.h"
#include "Result.h"
#include "ScanResult.h"
#include "StillImage.h"
#include "VNCoreMLModel.h"
#include "ViewFusion.h"

// What a picture showed of a dog, whatever the verdict: the evidence both dog
// checks are made from.
struct DogEvidence {
  // A dog label among the five best of the general answer (the views'
  // probabilities averaged): the rule the app's screens keep.
  bool dogInTopFive = false;
  // The dog classes' share of the general network's probability in the
  // photo's own views together.
  double dogMass = 0;
  // The share the views of the dog's region agree on (0 without a region).
  double regionDogMass = 0;
  // The region the breeds were read from (photo pixels); none when the
  // photo was read whole.
  std::optional<DogRegion> region;
  // Every region the general network's dog heat makes, most evidence first.
  std::vector<DogRegion> regions;
};

// Which evidence makes a dog.
enum class DogCheck {
  // A dog label anywhere among the general network's five best.
  anyOfFive,
  // The dog classes hold more than half of the general network's
  // probability in the photo, or clearly more in the dog's region.
  strict,
};

// Tells whether a picture shows a dog and, if so, which breeds it looks
// like: the general classifier's five best labels are checked against the
// dog label table, and only for a dog does the breed classifier run.
//
// Owned by one screen (or the CLI) through std::shared_ptr, for its whole
// life; create it with create(). classify() runs on the caller's thread, the
// whole pipeline synchronously (the camera queue for live frames, the main
// thread for picked photos); the only hop is the dog-presence notification,
// queued on the main queue, which must be installed (DispatchQueue::installMain)
// before the first classify(). The models and the table never change after
// creation, so concurrent classify() calls are safe; the delegate is set and
// read on the main queue.
class BreedClassifier : public std::enable_shared_from_this<BreedClassifier> {
 public:
  using Completion = std::function<void(std::optional<ScanResult>)>;

  // What a classifier is made of. create() fills it from the shipped
  // resources; tests and tools may pass their own engines.
  struct Components {
    std::vector<ResnetTitle> resnetDogs;
    std::shared_ptr<const VNCoreMLModel> breedModel;   // none: every classify() yields none
    std::shared_ptr<const VNCoreMLModel> resnetModel;  // none: every classify() yields none
    // How many views of a photo (never of a live frame) are classified and
    // pooled: 1 the picture as it is, 2 also its mirror image, 3 also the
    // whole picture letter-boxed (see letterboxedWhole), or, where the dog
    // is not clear in the picture and the locator finds its region, the
    // picture and the region's views. 0 counts as 1, more than 3 as 3.
    std::size_t photoViews = 1;
    // Why a model slot above is empty (the first model that failed to load).
    std::optional<Error> loadError = std::nullopt;
    // Finds the dog before it is named (photos and live frames): its region
    // is read as extra views. None: the pictures are read whole, as before.
    std::shared_ptr<const DogLocator> locator = nullptr;
    // How views become one answer.
    struct Fusion {
      // The general answers, for the dog test.
      ViewPooling general = ViewPooling::mean;
      // The breed answers, each view weighted by its dog classes' share
      // when weighByDogMass is set.
      ViewPooling breeds = ViewPooling::logMean;
      double temperature = 1;
      bool weighByDogMass = true;
      // The region is read as its box grown by each of these, in cells of
      // the locator's map on each side: the box as its dog cells cover it,
      // and with half a cell more, which the network reads with some of
      // the dog's surroundings.
      std::vector<double> regionGrowths = {0, 0.5};
      // Each of the region's views is also read as its mirror image.
      bool mirrorRegion = true;
      // How many regions are read before the one most like a dog is taken
      // (photos; a live frame reads the first only).
      std::size_t candidates = 1;
      // A region covering more than this share of the photo is the photo:
      // the photo and its mirror image are read instead.
      double largestRegionShare = 0.5;
      // Where the dog classes hold more than this share of the photo's own
      // answer, the dog is clear and large: it is not looked for, which
      // spares most photos of a dog the locator's pass.
      double clearDogMass = 0.99;
      // The longer side a live frame is read at to find the dog (see
      // DogLocator::Options::longSide): a live frame gets one core, ten
      // times a second.
      int liveLongSide = 448;
      // The longer side a photo whose dog is clear is read at to see
      // whether it shows more dogs (0: a photo is read for one dog). Two
      // dogs side by side, each a third of the photo wide, are ten cells
      // wide together at 320, which costs a one-dog photo half as much
      // again (67 % of such pairs found; 448: 72 %, 576: 75 %, at nearly
      // twice the cost).
      int everyDogLongSide = 320;
      // Looking for every dog, a patch of dog cells whose cells show two
      // kinds of dog less alike than this is read as two dogs touching (see
      // DogLocator::Options::Regions::cutBelowLikeness; 0: never). Measured
      // on two dogs side by side: 75 % of pairs found, against 68 % uncut,
      // and one dog stays one as often.
      double everyDogCutBelowLikeness = 0.3;
      // A dog besides the one the photo names is kept where its views agree
      // on a dog more surely than this: less than a lone region must show,
      // since the photo already holds a dog and the locator's cells put one
      // there (0.8: 68 % of pairs found; 0.6 found more but also a second
      // dog in 3 % more scenes of one dog).
      double otherDogMass = 0.7;

    } fusion = {};
  };

  // One dog of a photo: where it is, how surely a dog, and its breeds.
  struct FoundDog {
    DogRegion box;    // photo pixels; the whole photo for a dog read from the photo alone
    double dogMass;   // the dog classes' share its views agree on
    ScanResult result;
  };
  // The outcome of a classification under a dog check: the evidence, and the
  // breeds when the check found a dog.
  struct Recognition {
    DogEvidence evidence;
    // The breeds of the dog, or of the largest dog where there are several.
    std::optional<ScanResult> result;
    // Every dog the photo shows, largest first, the first the one `result`
    // names: one for a photo of one dog, none without a result.
    std::vector<FoundDog> dogs;
  };
  // A photo is read for this many dogs at most.
  static constexpr std::size_t kMostDogs = 4;
  // The share of the dog classes above which the strict check sees a dog:
  // more likely a dog than anything else together.
  static constexpr double kStrictDogMass = 0.5;
  // The same for the dog's region, which was picked for looking most like
  // a dog and so must show it more clearly: on the development half of the
  // photos without a dog, 0.5 called 10 % of them dogs.
  static constexpr double kStrictRegionDogMass = 0.8;
  static bool passes(const DogEvidence& evidence, DogCheck check);

  // The views that measured best on the shared photos and perturbed copies
  // of them (see the README): what identify reads by default.
  static constexpr std::size_t kBestPhotoViews = 3;
  // The views the shipped classifier (create()) averages for a photo the
  // user picks: the same answer the app and identify give for one photo.
  static constexpr std::size_t kShippedPhotoViews = kBestPhotoViews;

  // Reads the label table and loads both models, CPU only. A missing table
  // or model is a packaging fault that stops the program; a model that is
  // present but fails to load only leaves its slot empty.
  static std::shared_ptr<BreedClassifier> create();
  // What create() is made of, for callers that change a part (the views,
  // the engine: automatic takes WOOFSY_ENGINE, see MLModelConfiguration).
  static Components shippedComponents(MLEngine engine = MLEngine::automatic);
  static std::shared_ptr<BreedClassifier> create(Components components);

  std::weak_ptr<BreedClassifierDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<BreedClassifierDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<const VNCoreMLModel>& breedModel() const { return breedModel_; }
  const std::shared_ptr<const VNCoreMLModel>& resnetModel() const { return resnetModel_; }
  const std::vector<ResnetTitle>& resnetDogs() const { return resnetDogs_; }
  std::size_t photoViews() const { return photoViews_; }
  // Why a model is missing, for callers that should tell the user rather
  // than answer "no dog" for every picture; none when both loaded.
  const std::optional<Error>& loadError() const { return loadError_; }
  const std::shared_ptr<const DogLocator>& locator() const { return locator_; }

  // Classifies one picture. `completion` is called at most once, on this
  // thread, before classify() returns: with a result when a dog was found and
  // the breed classifier answered, with none otherwise. It is not called
  // when the classifier is released during the call. When `notifyDelegate`
  // is set, the dog verdict also goes to the delegate through the main queue,
  // queued before any result of this picture can follow. A live frame (one
  // that notifies) is classified as it is; a photo from photoViews() views,
  // whose general and then breed confidences are averaged before the dog
  // test and the breed line. Each model runs on
  // one core for a notifying (live) classification and on every idle core
  // otherwise (MLComputeThreads::idleCores()).
  void classify(std::shared_ptr<const PixelBuffer> pixelBuffer, bool notifyDelegate, const Completion& completion);

  // Classifies a photo as classify() does without notifying, under `check`,
  // and says what evidence of a dog it found. None when the picture could
  // not be read or the classifier was released meanwhile.
  std::optional<Recognition> recognise(std::shared_ptr<const PixelBuffer> pixelBuffer, DogCheck check);

  // A photo drawn upright into a new 32-bit ARGB buffer of its size in points
  // (truncated). None when that size is empty or the buffer cannot be made.
  static std::shared_ptr<PixelBuffer> pixelBuffer(const StillImage& from);

  // Whether the general classifier's label names a dog class of the table
  // (exact, case-sensitive; canonically equivalent Unicode counts as equal).
  bool isDogLabel(std::string_view label) const;

  explicit BreedClassifier(Components components);  // use create()

 private:
  using Verdict = std::function<void(bool isDog)>;
  // Every view's general answer, the dog test under `check` (told to
  // `verdict` before any breed model runs), then the breeds of a dog. None
  // when no general answer came or the classifier was released.
  std::optional<Recognition> classifyViews(const std::shared_ptr<const PixelBuffer>& pixelBuffer, bool live,
                                           DogCheck check, const Verdict& verdict);
  // A live frame: one general pass over the frame as the models read it
  // (the dog test and the dog's place), then the breeds of the dog's region.
  std::optional<Recognition> classifyLiveFrame(const std::shared_ptr<const PixelBuffer>& pixelBuffer, DogCheck check,
                                               const Verdict& verdict);
  bool isDogAmong(const std::vector<Pupkin>& generalLabels) const;
  double dogMassOf(const std::vector<Pupkin>& generalAnswer) const;

  std::weak_ptr<BreedClassifierDelegate> delegate_;
  const std::vector<ResnetTitle> resnetDogs_;
  const std::unordered_set<std::string> dogLabels_;  // canonical forms of the table's labels
  const std::shared_ptr<const VNCoreMLModel> breedModel_;
  const std::shared_ptr<const VNCoreMLModel> resnetModel_;
  const std::size_t photoViews_;
  const std::optional<Error> loadError_;
  const std::shared_ptr<const DogLocator> locator_;
  const Components::Fusion fusion_;
};
