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

// What the general network, reading a whole photo at a finer size than its
// own, says about dogs: its answer, and cell by cell of its last feature map
// how much of each cell's answer the dog classes hold, with the regions the
// dog cells make.
struct DogSighting {
  std::vector<float> probabilities;  // every general class, in the model's label order
  double dogMass = 0;                // the dog classes' probabilities, summed
  // One value a cell of the feature map, row by row: the dog classes' share
  // of the answer the network gives that cell alone (0 to 1).
  HeatGrid cells;
  // For each cell, the dog class it finds likeliest (an index among the
  // locator's dog classes).
  std::vector<int> likeliestDogs;
  // For each cell, row by row, which dog it shows whatever its dog share:
  // the odds among the locator's dog classes alone (the softmax of their
  // scores), dogClasses().size() values a cell.
  std::vector<float> dogKinds;
  double cellWidth = 0, cellHeight = 0;  // photo pixels a cell covers
  std::vector<DogRegion> regions;        // most evidence first; empty when no cell holds a dog
};

// Finds the dog in a photo before it is named. The general network pools its
// last feature map globally, so it reads a picture of any size: it reads the
// whole photo (nothing cut off) at a longer side of `Options::longSide`, and
// its classifier, applied at each position of that map rather than to its
// mean, classifies each patch the position sees. Cells where the dog classes
// hold most of that answer are the dog; a small dog across a lawn is a few
// such cells among many that are lawn. Connected dog cells make a region.
//
// Made once; immutable and safe from several threads, as MLModel is.
class DogLocator {
 public:
  struct Options {
    // The longer side, in pixels, the photo is read at (the shorter in
    // proportion, both rounded to whole cells): 576 reads a dog a third of
    // a photo's height a few cells wide (measured on the dogs in scenes:
    // 89 % of the regions on the dog, against 86 % at 448 and 384).
    int longSide = 576;
    // How the dog cells make dogs (see regionsOf).
    struct Regions {
      // A cell belongs to a dog where the dog classes hold more than this
      // share of its answer: more dog than anything else.
      double threshold = 0.5;
      // Dog cells joined through cells above this share, and favouring the
      // same dog class, are one dog: the middle of a dog with a stick
      // across it is less dog than its head, but more than the lawn.
      double joining = 0.1;
      // Fewer dog cells than this make no dog.
      int fewestCells = 2;
      // A dog with less of the dog cells' heat than this share of the
      // largest dog's is a stray patch of it rather than a dog of its own.
      double leastShare = 0.2;
      // A patch whose cells show two kinds of dog less alike than this (the
      // Bhattacharyya coefficient of their odds among the dog classes, 1
      // for the same) is cut in two, where each kind holds at least
      // `cutShare` of its heat in one piece: two dogs touching. 0: patches
      // are never cut, as the region naming the photo's dog needs. See
      // cutPatch for why the pieces may still be one dog.
      double cutBelowLikeness = 0;
      double cutShare = 0.25;
    } regions;
  };

  // `model`: the general classifier, loaded with `head`'s feature map among
  // its inner tensors; `dogClasses`: the indices of its dog classes.
  // `invalidData` when the head does not fit the model; the model's errors
  // when it cannot read a picture.
  static Result<std::shared_ptr<const DogLocator>> create(std::shared_ptr<const MLModel> model, MLClassifierHead head,
                                                          std::vector<std::size_t> dogClasses, Options options);

  // The general classifier in the compiled model folder `folder`, loaded as
  // `configuration` says plus its feature map, with the classes whose labels
  // `dogTable` lists as dogs. `unsupported` for a network whose classifier
  // does not read a globally pooled feature map (see readClassifierHead);
  // the model's load errors otherwise.
  static Result<std::shared_ptr<const DogLocator>> load(const std::filesystem::path& folder,
                                                        MLModelConfiguration configuration,
                                                        const std::vector<ResnetTitle>& dogTable, Options options);

  // One forward pass over the whole photo (BGRA32 or ARGB32) at the finer
  // size, on the calling thread's thread count. Fails as the model does for
  // an unusable picture.
  Result<DogSighting> locate(const PixelBuffer& photo) const { return locate(photo, options_.longSide); }
  // The same at another longer side (see Options::longSide).
  Result<DogSighting> locate(const PixelBuffer& photo, int longSide) const;

  // The size a width x height photo is read at with that longer side.
  struct ReadSize {
    int width = 0, height = 0;
  };
  ReadSize readSize(int width, int height, int longSide) const;

  const MLModel& model() const { return *model_; }
  // The model itself, for the classifier to run on other views.
  const std::shared_ptr<const MLModel>& sharedModel() const { return model_; }
  const Options& options() const { return options_; }
  // The same locator (sharing its model) with other options.
  std::shared_ptr<const DogLocator> withOptions(Options options) const {
    return std::make_shared<DogLocator>(model_, head_, dogClasses_, stride_, options);
  }
  const std::vector<std::size_t>& dogClasses() const { return dogClasses_; }
  // Whether a label of the model's is one of its dog classes.
  bool isDogClassLabel(const std::string& label) const { return dogLabels_.contains(label); }

  // Use create(). `stride`: picture pixels a cell of the feature map spans.
  DogLocator(std::shared_ptr<const MLModel> model, MLClassifierHead head, std::vector<std::size_t> dogClasses,
             int stride, Options options);

 private:
  std::shared_ptr<const MLModel> model_;
  MLClassifierHead head_;
  std::vector<std::size_t> dogClasses_;
  std::unordered_set<std::string> dogLabels_;
  int stride_;
  Options options_;
};

// The dog classes' share of one cell's answer, from its scores (logits) over
// every class: the softmax of the scores, summed over `dogClasses`.
double dogShareOfScores(std::span<const float> scores, const std::vector<std::size_t>& dogClasses);

// The dogs of a grid of cells (each covering cellWidth x cellHeight photo
// pixels of a width x height photo; `likeliestDogs`, one per cell or none,
// the dog class each favours): connected cells above rule.threshold are a
// patch; patches joined through cells above rule.joining whose cells favour
// the same dog class most (by their heat) are one dog. Each dog is the photo
// box its dog cells cover (clipped to the photo) with its share of the dog
// cells' heat; a patch of fewer than rule.fewestCells cells, and a dog with
// less than rule.leastShare of the largest dog's heat, are left out. Most
// heat first; none for a grid without a dog cell.
std::vector<DogRegion> regionsOf(const HeatGrid& cells, const std::vector<int>& likeliestDogs, double cellWidth,
                                 double cellHeight, int width, int height, const DogLocator::Options::Regions& rule);

// The same, with patches of two unlike kinds of dog cut in two where
// rule.cutBelowLikeness asks (`dogKinds`: as DogSighting's, or empty for
// none). Each dog also says which patch it was cut from.
struct DogOfCells {
  DogRegion region;
  int cutFrom = 0;  // 0 for a patch of its own; the same number for the pieces of one patch
};
std::vector<DogOfCells> dogsOfCells(const HeatGrid& cells, const std::vector<int>& likeliestDogs,
                                    std::span<const float> dogKinds, double cellWidth, double cellHeight, int width,
                                    int height, const DogLocator::Options::Regions& rule);
// The dogs of a sighting of a width x height photo under `rule`.
std::vector<DogOfCells> dogsOfCells(const DogSighting& sighting, int width, int height,
                                    const DogLocator::Options::Regions& rule);

// `region` grown by `by` pixels horizontally and vertically on each side,
// clipped to a width x height photo.
DogRegion grownRegion(const DogRegion& region, double byX, double byY, int width, int height);

// The square of a width x height photo whose centre crop (the share
// `centreCropFraction` of its side that the models read) takes in `box`:
// centred on it, at most the photo's shorter side, moved inside the photo.
// Empty for an empty photo.
DogRegion squareAround(const DogRegion& box, int width, int height, double centreCropFraction);

// Whether a box of the photo is nearly the centred square the models read
// of the photo as it is (they overlap by nine tenths or more): reading it
// again would add nothing.
bool isNearlyTheCentre(const DogRegion& box, int width, int height);
