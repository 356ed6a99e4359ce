/*
 * Wraps an image classifier and turns its scores into ranked observations. The factory is where
 * model_ gets set, after its checks, and evaluate() dereferences it unchecked, so a subclass built
 * through the protected constructor has to override evaluate().
 */
#include "VNCoreMLModel.h"

#include <algorithm>
#include <numeric>

#include "VNClassificationObservation.h"

Result<std::shared_ptr<VNCoreMLModel>> VNCoreMLModel::modelForMLModel(std::shared_ptr<const MLModel> model) {
  if (!model) return Error{Error::Kind::internal, "no model"};
  const auto& description = model->modelDescription();
  if (description.classLabels.empty() || description.imageInput.width <= 0 || description.imageInput.height <= 0) {
    return Error{Error::Kind::unsupported, "the model is no image classifier"};
  }
  auto wrapped = std::shared_ptr<VNCoreMLModel>(new VNCoreMLModel());
  wrapped->model_ = std::move(model);
  return wrapped;
}

VNModelEvaluation VNCoreMLModel::evaluate(const PixelBuffer& image) const {
  auto scores = model_->probabilities(image);
  if (!scores) return scores.error();
  const auto& labels = model_->modelDescription().classLabels;
  // Indices are sorted rather than scores, so each score keeps its tie to its label: scores 0.2,
  // 0.7, 0.1 give the order 1, 0, 2. The labels must be at least as many as the scores.
  std::vector<std::size_t> order(scores->size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return (*scores)[a] > (*scores)[b]; });
  std::vector<std::shared_ptr<VNObservation>> observations;
  observations.reserve(order.size());
  for (std::size_t index : order) {
    observations.push_back(std::make_shared<VNClassificationObservation>(labels[index], (*scores)[index]));
  }
  return observations;
}
