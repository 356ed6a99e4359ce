#pragma once

#include "ImageModelInput.h"

// PupkinsModel's input: the picture under the name "image".
class PupkinsModelInput final : public ImageModelInput {
 public:
  using ImageModelInput::ImageModelInput;
};
