#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Result.h"
#include "VNCoreMLModel.h"

// A request to classify a picture with a model. A handler performs it and
// then calls its completion handler on the performing thread, with the
// results set, or with an error and no results.
class VNCoreMLRequest {
 public:
  using Results = std::vector<std::shared_ptr<VNObservation>>;
  using CompletionHandler = std::function<void(VNCoreMLRequest& request, const std::optional<std::string>& error)>;

  VNCoreMLRequest(std::shared_ptr<const VNCoreMLModel> model, CompletionHandler completionHandler);

  // None before the request was performed and after a failed perform.
  const std::optional<Results>& results() const { return results_; }

  // Runs the model on `image` and calls the completion handler; fails as the
  // model did. Used by the request handlers.
  Status performOn(const PixelBuffer& image);
  // Clears the results and calls the completion handler with `error`'s message.
  Status fail(Error error);

 private:
  std::shared_ptr<const VNCoreMLModel> model_;
  CompletionHandler completionHandler_;
  std::optional<Results> results_;
};
