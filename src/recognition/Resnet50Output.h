#pragma once

#include "ModelOutput.h"

// Resnet50's output, as the loaded model reports it.
class Resnet50Output final : public ModelOutput {
 public:
  using ModelOutput::ModelOutput;
};
