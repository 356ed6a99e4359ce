#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CGImagePropertyOrientation.h"
#include "PixelBuffer.h"
#include "VNCoreMLRequest.h"

// Performs requests on one picture. Synchronous: perform() returns after
// every request has run and called its completion handler, on the calling
// thread. Holds the picture for its own lifetime.
class VNImageRequestHandler {
 public:
  using Options = std::map<std::string, std::string>;

  VNImageRequestHandler(std::shared_ptr<const PixelBuffer> pixelBuffer, CGImagePropertyOrientation orientation,
                        Options options = {});

  // Runs the requests in order. Fails when the picture is unusable (no
  // buffer, an empty size, rows shorter than the width) or a request failed,
  // with the first failure; every request still calls its completion
  // handler, with the error.
  Status perform(const std::vector<std::shared_ptr<VNCoreMLRequest>>& requests);

 private:
  std::shared_ptr<const PixelBuffer> pixelBuffer_;
  CGImagePropertyOrientation orientation_;
  Options options_;
  std::shared_ptr<const PixelBuffer> upright_;  // made on first use when not `up`
};
