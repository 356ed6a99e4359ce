#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MLModel.h"
#include "PixelBuffer.h"
#include "Result.h"
#include "VNObservation.h"

// The outcome of running a model on one picture: observations most confident
// first, or why there are none.
using VNModelEvaluation = Result<std::vector<std::shared_ptr<VNObservation>>>;

// A loaded classifier prepared for classification requests. Immutable;
// requests on several threads may share it (the model serialises its runs).
// Stand-in engines for tests derive from it and override evaluate().
class VNCoreMLModel {
 public:
  // Fails when there is no model or it is no image classifier.
  static Result<std::shared_ptr<VNCoreMLModel>> modelForMLModel(std::shared_ptr<const MLModel> model);
  virtual ~VNCoreMLModel() = default;

  // Classifies an upright picture: one classification observation per class,
  // ordered by confidence, highest first, equal confidences in the model's
  // class order.
  virtual VNModelEvaluation evaluate(const PixelBuffer& image) const;

 protected:
  VNCoreMLModel() = default;

 private:
  std::shared_ptr<const MLModel> model_;
};
