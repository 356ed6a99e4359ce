/*
 * Runs one classification and reports it through the stored callback, which is skipped when empty.
 * On success and failure alike results_ is settled before the callback runs, so the callback can
 * read results() from the request it receives.
 */
#include "VNCoreMLRequest.h"

VNCoreMLRequest::VNCoreMLRequest(std::shared_ptr<const VNCoreMLModel> model, CompletionHandler completionHandler)
    : model_(std::move(model)), completionHandler_(std::move(completionHandler)) {}

Status VNCoreMLRequest::performOn(const PixelBuffer& image) {
  if (!model_) return fail(Error{Error::Kind::internal, "the request has no model"});
  VNModelEvaluation evaluation = model_->evaluate(image);
  if (!evaluation) return fail(evaluation.error());
  results_ = std::move(evaluation).value();
  if (completionHandler_) completionHandler_(*this, std::nullopt);
  return Done{};
}

Status VNCoreMLRequest::fail(Error error) {
  results_.reset();
  if (completionHandler_) completionHandler_(*this, error.message);
  return error;
}
