#pragma once

#include "CompiledModel.h"
#include "Resnet50Input.h"
#include "Resnet50Output.h"

// The general object classifier: its five best labels decide whether a dog is
// in the picture.
// Loaded from the resource "Resnet50.mlmodelc".
class Resnet50 final : public CompiledModel<Resnet50, Resnet50Input, Resnet50Output> {
 public:
  static constexpr const char* kResourceName = "Resnet50";

 private:
  friend class CompiledModel<Resnet50, Resnet50Input, Resnet50Output>;
  explicit Resnet50(std::shared_ptr<const MLModel> model) : CompiledModel(std::move(model)) {}
};
