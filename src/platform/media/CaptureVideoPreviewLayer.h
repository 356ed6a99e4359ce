#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "CaptureConnection.h"
#include "CaptureTypes.h"
#include "PixelBuffer.h"

class CaptureSession;

// The live picture of a capture session, as the renderer shows it: the latest
// frame, the rectangle the owner gave the layer (its frame, kept equal to the
// preview view's bounds) and how the picture fits into it (video gravity).
//
// Created and laid out on the main thread. Frames arrive on the source's
// thread: the renderer either reads currentFrame() when it draws or installs a
// frame handler (called on the source's thread; it must only hand the frame
// over to its own thread). The layer keeps its session alive; the session
// knows its layers weakly.
class CaptureVideoPreviewLayer : public std::enable_shared_from_this<CaptureVideoPreviewLayer> {
 public:
  using FrameHandler = std::function<void(const std::shared_ptr<PixelBuffer>& frame)>;

  // A layer showing `session`; it has a connection as soon as the session has a camera input.
  static std::shared_ptr<CaptureVideoPreviewLayer> create(std::shared_ptr<CaptureSession> session);

  const std::shared_ptr<CaptureSession>& session() const { return session_; }
  std::shared_ptr<CaptureConnection> connection() const;

  LayerVideoGravity videoGravity() const;
  void setVideoGravity(LayerVideoGravity gravity);
  LayerRect frame() const;
  void setFrame(LayerRect frame);

  // The latest frame, nullptr before the first one.
  std::shared_ptr<PixelBuffer> currentFrame() const;
  void setFrameHandler(FrameHandler handler);

  // Where the latest frame appears inside frame() under the video gravity: the
  // whole of frame() before the first frame or for Resize; centred, aspect
  // kept, for the other two (larger than frame() when it fills).
  LayerRect videoRect() const;

  // --- Used by the capture session ---
  void setConnection(std::shared_ptr<CaptureConnection> connection);
  void display(const std::shared_ptr<PixelBuffer>& frame);

  explicit CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session) : session_(std::move(session)) {}

 private:
  const std::shared_ptr<CaptureSession> session_;
  mutable std::mutex mutex_;
  std::shared_ptr<CaptureConnection> connection_;
  LayerVideoGravity gravity_ = LayerVideoGravity::ResizeAspect;
  LayerRect frame_;
  std::shared_ptr<PixelBuffer> current_;
  FrameHandler handler_;
};
