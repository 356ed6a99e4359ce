/*
 * Holds the newest frame of a session and works out where it belongs inside the layer's rectangle.
 * The session sets the connection and calls display() on the source's thread, while the owner sets
 * frame and gravity and a renderer reads the result; one mutex guards all of that state.
 */
#include "CaptureVideoPreviewLayer.h"

#include <algorithm>

#include "CaptureSession.h"

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::create(std::shared_ptr<CaptureSession> session) {
  if (!session) return nullptr;
  auto layer = std::make_shared<CaptureVideoPreviewLayer>(session);
  // Attaching needs a shared_ptr to the layer, so it happens here after construction and not in
  // the constructor.
  session->attachPreviewLayer(layer);
  return layer;
}

std::shared_ptr<CaptureConnection> CaptureVideoPreviewLayer::connection() const {
  std::lock_guard lock(mutex_);
  return connection_;
}

void CaptureVideoPreviewLayer::setConnection(std::shared_ptr<CaptureConnection> connection) {
  std::lock_guard lock(mutex_);
  connection_ = std::move(connection);
}

LayerVideoGravity CaptureVideoPreviewLayer::videoGravity() const {
  std::lock_guard lock(mutex_);
  return gravity_;
}

void CaptureVideoPreviewLayer::setVideoGravity(LayerVideoGravity gravity) {
  std::lock_guard lock(mutex_);
  gravity_ = gravity;
}

LayerRect CaptureVideoPreviewLayer::frame() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

void CaptureVideoPreviewLayer::setFrame(LayerRect frame) {
  std::lock_guard lock(mutex_);
  frame_ = frame;
}

std::shared_ptr<PixelBuffer> CaptureVideoPreviewLayer::currentFrame() const {
  std::lock_guard lock(mutex_);
  return current_;
}

void CaptureVideoPreviewLayer::setFrameHandler(FrameHandler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void CaptureVideoPreviewLayer::display(const std::shared_ptr<PixelBuffer>& frame) {
  FrameHandler handler;
  {
    std::lock_guard lock(mutex_);
    // Without an enabled connection the last picture stays in current_ and the handler is not
    // called.
    if (!connection_ || !connection_->isEnabled()) return;
    current_ = frame;
    handler = handler_;
  }
  // The handler runs on a copy with the mutex released, so it may call currentFrame() or
  // videoRect() without deadlock. A handler being replaced at that moment can still receive this
  // frame.
  if (handler) handler(frame);
}

LayerRect CaptureVideoPreviewLayer::videoRect() const {
  std::lock_guard lock(mutex_);
  if (!current_ || gravity_ == LayerVideoGravity::Resize || frame_.width <= 0 || frame_.height <= 0) return frame_;
  double pictureWidth = current_->width();
  double pictureHeight = current_->height();
  // For a 1920 x 1080 picture in a 400 x 400 frame, fit is about 0.208 and gives 400 x 225, while
  // fill is about 0.370 and gives about 711 x 400.
  double fit = std::min(frame_.width / pictureWidth, frame_.height / pictureHeight);
  double fill = std::max(frame_.width / pictureWidth, frame_.height / pictureHeight);
  double scale = gravity_ == LayerVideoGravity::ResizeAspect ? fit : fill;
  double width = pictureWidth * scale;
  double height = pictureHeight * scale;
  // Half the leftover space goes on each side. In that example fit moves the picture down by 87.5;
  // fill has negative leftover width, so x starts about 156 left of the frame.
  return LayerRect{frame_.x + (frame_.width - width) / 2, frame_.y + (frame_.height - height) / 2, width, height};
}
