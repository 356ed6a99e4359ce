#pragma once

#include <memory>
#include <opencv2/core.hpp>

#include "MLModelDescription.h"
#include "PixelBuffer.h"

// Turns a picture into the 1 x 3 x height x width float tensor a model's
// description asks for (centre crop, resize, channel order, scale, mean,
// std). The picture is read in place, never copied whole, so a camera frame
// or a 12-megapixel photo costs one crop-and-resize. `image` must be BGRA32
// or ARGB32 with rows of at least width * 4 bytes.
cv::Mat makeInputTensor(const PixelBuffer& image, const MLImageInputDescription& input);

// The region of a width x height picture that makeInputTensor() scales to
// the model's input: the largest centred region of the input's aspect,
// shrunk by the description's centre-crop fraction.
cv::Rect inputCropOf(int width, int height, const MLImageInputDescription& input);

// While one of these lives on a thread, makeInputTensor() on that thread
// hands back the tensor it already made for the same picture and the same
// preparation instead of making it again: the classifier runs two models
// that prepare a picture identically. The picture must stay alive and
// unchanged for the scope (pixel buffers are read-only once filled). Scopes
// do not nest; an inner one is ignored.
class MLInputTensorReuse {
 public:
  MLInputTensorReuse();
  ~MLInputTensorReuse();
  MLInputTensorReuse(const MLInputTensorReuse&) = delete;
  MLInputTensorReuse& operator=(const MLInputTensorReuse&) = delete;

  struct Entry;

 private:
  std::unique_ptr<Entry> entry_;
};
