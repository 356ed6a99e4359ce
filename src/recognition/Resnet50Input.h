#pragma once

#include "ImageModelInput.h"

// Resnet50's input: the picture under the name "image".
class Resnet50Input final : public ImageModelInput {
 public:
  using ImageModelInput::ImageModelInput;
};
