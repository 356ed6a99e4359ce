#include "VNCoreMLRequest.h"

VNCoreMLRequest::VNCoreMLRequest(std::shared_ptr<const VNCoreMLModel> model, CompletionHandler completionHandler)
    : model_(std::move(model)), completionHandler_(std::move(completionHandler)) {}

std::optional<std::string> VNCoreMLRequest::performOn(const PixelBuffer& image) {
  std::optional<std::string> error;
  if (!model_) {
    results_.reset();
    error = "the request has no model";
  } else {
    VNModelEvaluation evaluation = model_->evaluate(image);
    results_ = std::move(evaluation.results);
    error = std::move(evaluation.error);
    if (error) results_.reset();
  }
  if (completionHandler_) completionHandler_(*this, error);
  return error;
}

std::optional<std::string> VNCoreMLRequest::fail(std::string error) {
  results_.reset();
  std::optional<std::string> reported(std::move(error));
  if (completionHandler_) completionHandler_(*this, reported);
  return reported;
}
