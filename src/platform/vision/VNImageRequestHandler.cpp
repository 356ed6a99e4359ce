/*
 * Gives a list of classification requests one shared upright picture. An upright source is passed
 * on as it is, in its own pixel format; another orientation is drawn once into a BGRA copy, kept
 * in upright_ for later calls.
 */
#include "VNImageRequestHandler.h"

#include "StillImage.h"

VNImageRequestHandler::VNImageRequestHandler(std::shared_ptr<const PixelBuffer> pixelBuffer,
                                             CGImagePropertyOrientation orientation, Options options)
    : pixelBuffer_(std::move(pixelBuffer)), orientation_(orientation), options_(std::move(options)) {}

Status VNImageRequestHandler::perform(const std::vector<std::shared_ptr<VNCoreMLRequest>>& requests) {
  std::optional<Error> failure;
  const PixelBuffer* image = nullptr;
  // Both formats take 4 bytes a pixel, so a width of 100 needs rows of at least 400 bytes.
  if (!pixelBuffer_ || pixelBuffer_->width() <= 0 || pixelBuffer_->height() <= 0 ||
      pixelBuffer_->bytesPerRow() < std::size_t(pixelBuffer_->width()) * 4) {
    failure = Error{Error::Kind::invalidData, "unusable pixel buffer"};
  } else if (orientation_ == CGImagePropertyOrientation::up) {
    image = pixelBuffer_.get();
  } else {
    if (!upright_) {
      // The requests expect the picture upright; turn a copy once.
      auto stored = pixelBuffer_;
      if (pixelBuffer_->format() == PixelFormat::ARGB32) {
        auto bgra = PixelBuffer::create(pixelBuffer_->width(), pixelBuffer_->height(), PixelFormat::BGRA32);
        for (int y = 0; bgra && y < bgra->height(); ++y) {
          const std::uint8_t* from = pixelBuffer_->row(y);
          std::uint8_t* to = bgra->row(y);
          // Reverses the four bytes of each pixel: A, R, G, B becomes B, G, R, A.
          for (int x = 0; x < bgra->width(); ++x, from += 4, to += 4) {
            to[0] = from[3], to[1] = from[2], to[2] = from[1], to[3] = from[0];
          }
        }
        stored = bgra;
      }
      StillImage still(stored, orientation_);
      auto size = still.size();
      auto turned = PixelBuffer::create(int(size.width), int(size.height), PixelFormat::BGRA32);
      if (turned && still.draw(*turned)) upright_ = turned;
    }
    if (upright_) image = upright_.get();
    else failure = Error{Error::Kind::invalidData, "unusable pixel buffer"};
  }

  // Without an image, failure was set above, so dereferencing it is valid. A failing request
  // doesn't stop the later ones, and only the first error is kept.
  for (const auto& request : requests) {
    if (!request) continue;
    Status done = image ? request->performOn(*image) : request->fail(*failure);
    if (!done && !failure) failure = done.error();
  }
  if (failure) return *failure;
  return Done{};
}
