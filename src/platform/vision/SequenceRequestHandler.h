#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixelBuffer.h"
#include "TranslationalImageRegistration.h"
#include "TranslationalImageRegistrationRequest.h"

// Why a registration could not be performed.
struct SequenceRequestError {
  std::string localizedDescription;
};

// Runs frame-to-frame registration over a sequence of frames. It remembers
// the prepared form (small grey spectrum) of the frames it saw last, so in the
// usual sequence — each frame first the target, then the reference of the
// next registration — every frame is prepared once and never copied.
//
// One handler serves one sequence on one queue (the capture queue); it is not
// meant to be shared between threads. perform is virtual so tests can stand
// in a scripted registration.
class SequenceRequestHandler {
 public:
  SequenceRequestHandler();
  virtual ~SequenceRequestHandler();

  // Registers request.targetedPixelBuffer() against `pixelBuffer`, the
  // reference, and stores the observation in the request. On failure returns
  // false with a description in `error` (when given) and leaves the request's
  // results empty: a missing or empty buffer, a size or pixel format that
  // differs between the two, or a frame too small to register.
  virtual bool perform(TranslationalImageRegistrationRequest& request,
                       const std::shared_ptr<const PixelBuffer>& pixelBuffer, SequenceRequestError* error = nullptr);

  // How many frames were prepared so far; a sequence of n frames costs n.
  long preparedFrameCount() const { return preparedFrames_; }

 private:
  struct Remembered {
    std::weak_ptr<const PixelBuffer> frame;
    std::shared_ptr<const TranslationalImageRegistration::PreparedFrame> prepared;
  };
  Result<std::shared_ptr<const TranslationalImageRegistration::PreparedFrame>> preparedFor(
      const std::shared_ptr<const PixelBuffer>& frame);

  TranslationalImageRegistration registration_;
  std::vector<Remembered> remembered_;  // the last reference and target
  long preparedFrames_ = 0;
};
