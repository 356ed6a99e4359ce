#pragma once

// A stand-in for a loaded classifier: answers every picture with a scripted
// list of observations and counts how often it ran.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VNClassificationObservation.h"
#include "VNCoreMLModel.h"

class StubModel final : public VNCoreMLModel {
 public:
  explicit StubModel(VNModelEvaluation answer) : answer_(std::move(answer)) {}

  // Classification observations for `labels`, most confident first.
  static std::shared_ptr<StubModel> answering(const std::vector<std::string>& labels) {
    return std::make_shared<StubModel>(VNModelEvaluation(observations(labels)));
  }
  static std::vector<std::shared_ptr<VNObservation>> observations(const std::vector<std::string>& labels) {
    std::vector<std::shared_ptr<VNObservation>> list;
    float confidence = 0.5f;
    for (const auto& label : labels) {
      list.push_back(std::make_shared<VNClassificationObservation>(label, confidence));
      confidence /= 2;
    }
    return list;
  }

  VNModelEvaluation evaluate(const PixelBuffer&) const override {
    ++evaluations;
    if (whileEvaluating) whileEvaluating();
    return answer_;
  }

  mutable int evaluations = 0;
  std::function<void()> whileEvaluating;

 private:
  VNModelEvaluation answer_;
};
