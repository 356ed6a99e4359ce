#pragma once

#include "ModelOutput.h"

// PupkinsModel's output, as the loaded model reports it.
class PupkinsModelOutput final : public ModelOutput {
 public:
  using ModelOutput::ModelOutput;
};
