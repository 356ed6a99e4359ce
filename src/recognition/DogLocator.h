#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "BreedHeatMap.h"
#include "DogRegion.h"
#include "MLClassifierHead.h"
#include "MLModel.h"
#include "PixelBuffer.h"
#include "Result.h"
#include "ResnetTitle.h"


// What one forward pass of the general network over the whole photo says
// about dogs: its answer, the dog classes' share of it, where the dog
// evidence lies and the regions it makes.
struct DogSighting {
  std::vector<float> probabilities;  // every general class, in the model's label order
  double dogMass = 0;                // the dog classes' probabilities, summed
  HeatGrid heat;                     // dog heat over the photo, reduced (see heatScale)
  double heatScale = 1;              // photo pixels per heat cell
  std::vector<DogRegion> regions;    // most evidence first; empty when there is no dog heat
  std::shared_ptr<const PixelBuffer> view;  // what the network read: the letter-boxed photo, or the square
};

// Finds the dog in a photo before it is named. The general network reads the
// whole photo letter-boxed (nothing cut off), and its last feature map, from
// the same forward pass, is weighted with what its classifier gives the dog
// classes, each in proportion to its probability among them: a class
// activation map of "dog" that costs no pass of its own. Places holding at
// least a fraction of the hottest place's heat make regions.
//
// Made once; immutable and safe from several threads, as MLModel is.
class DogLocator {
 public:
  struct Options {
    // Heat at or above this share of the hottest place belongs to a region.
    // A feature map position covers a seventh of the photo, so the heat
    // spreads past the dog; on the development half of the dogs in scenes,
    // 0.6 put the region on the dog most often (0.3: 47 %, 0.5: 50 %, 0.6:
    // 72 %, 0.7: 72 %).
    double threshold = 0.6;
    // What the dog classes' weights are weighed against, so that features
    // every class shares (the lawn, the light) count for nothing.
    enum class Against {
      nothing,
      // The mean of every class's weights.
      everyClass,
      // Every class's weights as likely as the network finds the class: the
      // map then shows what raises the dog classes' share of the answer (the
      // gradient of its logarithm), strongest where a small dog stands out
      // against the scene the network sees.
      answer,
    } against = Against::everyClass;
  };

  // `model`: the general classifier, loaded with `head`'s feature map among
  // its inner tensors; `dogClasses`: the indices of its dog classes.
  // `invalidData` when the head does not fit the model.
  static Result<std::shared_ptr<const DogLocator>> create(std::shared_ptr<const MLModel> model, MLClassifierHead head,
                                                          std::vector<std::size_t> dogClasses, Options options);

  // The general classifier in the compiled model folder `folder`, loaded as
  // `configuration` says plus its feature map, with the classes whose labels
  // `dogTable` lists as dogs. `unsupported` for a network without a class
  // activation map (see readClassifierHead); the model's load errors
  // otherwise.
  static Result<std::shared_ptr<const DogLocator>> load(const std::filesystem::path& folder,
                                                        MLModelConfiguration configuration,
                                                        const std::vector<ResnetTitle>& dogTable, Options options);

  // One forward pass over the whole photo (BGRA32 or ARGB32), or over a
  // `square` of it (photo pixels) to look closer, on the calling thread's
  // thread count. Fails as the model does for an unusable picture.
  Result<DogSighting> locate(const PixelBuffer& photo, const std::optional<DogRegion>& square = std::nullopt) const;

  const MLModel& model() const { return *model_; }
  // The model itself, for the classifier to run on other views.
  const std::shared_ptr<const MLModel>& sharedModel() const { return model_; }
  const Options& options() const { return options_; }
  // The same locator (sharing its model) with other options.
  std::shared_ptr<const DogLocator> withOptions(Options options) const {
    return std::make_shared<DogLocator>(model_, head_, dogClasses_, options);
  }
  const std::vector<std::size_t>& dogClasses() const { return dogClasses_; }
  // Whether a label of the model's is one of its dog classes.
  bool isDogClassLabel(const std::string& label) const { return dogLabels_.contains(label); }

  DogLocator(std::shared_ptr<const MLModel> model, MLClassifierHead head, std::vector<std::size_t> dogClasses,
             Options options);  // use create()

 private:
  std::shared_ptr<const MLModel> model_;
  MLClassifierHead head_;
  std::vector<std::size_t> dogClasses_;
  std::unordered_set<std::string> dogLabels_;
  std::vector<float> meanWeights_;  // every class's weights, averaged
  Options options_;
};

// The regions of a heat grid: connected places at or above `threshold` of
// its largest value, each as its bounding box scaled by `scale` to photo
// pixels (clipped to width x height) with its share of the grid's heat; most
// heat first. None for a grid without positive heat.
std::vector<DogRegion> regionsOf(const HeatGrid& heat, double scale, int width, int height, double threshold);

// The square of a width x height photo to hand the models for a region: the
// region with `margin` of its longer side added on each side, grown so that
// the models' centre crop (`centreCropFraction`) still takes it in, at most
// the photo's shorter side, moved inside the photo. Empty for an empty photo.
DogRegion regionSquare(const DogRegion& region, int width, int height, double margin, double centreCropFraction);

// Squares of a width x height photo worth reading for the dog, most promising
// first, at most `count`: the squares of the sighting's regions (see
// regionSquare), then windows of a grid over the photo (each 0.6 of its
// shorter side, half overlapping) by the dog heat they hold. None that is
// nearly the centre view (isNearlyTheCentre) or half covers an earlier one.
std::vector<DogRegion> candidateSquares(const DogSighting& sighting, int width, int height, double margin,
                                        double centreCropFraction, std::size_t count);

// Whether a square of the photo is nearly the centred square the models read
// of the photo as it is (they overlap by nine tenths or more): reading it
// again would add nothing.
bool isNearlyTheCentre(const DogRegion& square, int width, int height);
