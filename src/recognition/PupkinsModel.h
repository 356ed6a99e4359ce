#pragma once

#include "CompiledModel.h"
#include "PupkinsModelInput.h"
#include "PupkinsModelOutput.h"

// The breed classifier: its labels are breed identifiers, the keys of the
// breed-information table.
// Loaded from the resource "PupkinsModel.mlmodelc".
class PupkinsModel final : public CompiledModel<PupkinsModel, PupkinsModelInput, PupkinsModelOutput> {
 public:
  static constexpr const char* kResourceName = "PupkinsModel";

 private:
  friend class CompiledModel<PupkinsModel, PupkinsModelInput, PupkinsModelOutput>;
  explicit PupkinsModel(std::shared_ptr<const MLModel> model) : CompiledModel(std::move(model)) {}
};
