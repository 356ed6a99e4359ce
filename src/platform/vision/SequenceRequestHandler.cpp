/*
 * Turns a pair of frames into one shift observation. perform() checks the buffers, gets the
 * prepared form of each, remembers the pair for the next call and estimates the shift; a step that
 * fails ends it with a message.
 */
#include "SequenceRequestHandler.h"

namespace {

// expired() rules out an empty pointer, which would otherwise match a null frame.
bool sameFrame(const std::weak_ptr<const PixelBuffer>& remembered, const std::shared_ptr<const PixelBuffer>& frame) {
  // Ownership, not address: a freed frame's address may be reused by a new one.
  return !remembered.owner_before(frame) && !frame.owner_before(remembered) && !remembered.expired();
}

}  // namespace

SequenceRequestHandler::SequenceRequestHandler() = default;
SequenceRequestHandler::~SequenceRequestHandler() = default;

// Matches by owner, not content, so a frame's pixels must stay unchanged while it is remembered.
// `frame` must not be null; perform() checks that first.
Result<std::shared_ptr<const TranslationalImageRegistration::PreparedFrame>> SequenceRequestHandler::preparedFor(
    const std::shared_ptr<const PixelBuffer>& frame) {
  // After the pair (1, 2) both are remembered, so (2, 3) prepares only 3 and the count goes from 2
  // to 3.
  for (const auto& entry : remembered_) {
    if (sameFrame(entry.frame, frame)) return entry.prepared;
  }
  auto prepared = registration_.prepare(*frame);
  if (prepared) ++preparedFrames_;
  return prepared;
}

bool SequenceRequestHandler::perform(TranslationalImageRegistrationRequest& request,
                                     const std::shared_ptr<const PixelBuffer>& pixelBuffer,
                                     SequenceRequestError* error) {
  // Cleared first, so a failing return below leaves no results from an earlier call.
  request.setResults({});
  auto fail = [error](std::string description) {
    if (error) error->localizedDescription = std::move(description);
    return false;
  };
  const auto& target = request.targetedPixelBuffer();
  if (!pixelBuffer) return fail("No reference image buffer was given");
  if (!target) return fail("The request has no target image buffer");

  auto reference = preparedFor(pixelBuffer);
  if (!reference) return fail(reference.error().message);
  auto prepared = preparedFor(target);
  if (!prepared) return fail(prepared.error().message);
  // Keep the reference even when the target turns out unusable: the next
  // frame is registered against the same reference.
  remembered_ = {Remembered{pixelBuffer, *reference}, Remembered{target, *prepared}};

  auto translation = registration_.estimate(**reference, **prepared);
  if (!translation) return fail(translation.error().message);
  // Starts as the identity, so a translation needs only tx and ty; estimate() has already scaled
  // them to full-size pixels.
  ImageTranslationAlignmentObservation observation;
  observation.alignmentTransform.tx = translation->x;
  observation.alignmentTransform.ty = translation->y;
  observation.confidence = translation->confidence;
  request.setResults({observation});
  return true;
}
