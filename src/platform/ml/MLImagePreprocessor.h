#pragma once

#include <opencv2/core.hpp>

#include "MLModelDescription.h"
#include "PixelBuffer.h"

// Turns a picture into the 1 x 3 x height x width float tensor a model's
// description asks for (centre crop, resize, channel order, scale, mean,
// std). The picture is read in place, never copied whole, so a camera frame
// or a 12-megapixel photo costs one crop-and-resize. `image` must be BGRA32
// or ARGB32 with rows of at least width * 4 bytes.
cv::Mat makeInputTensor(const PixelBuffer& image, const MLImageInputDescription& input);
