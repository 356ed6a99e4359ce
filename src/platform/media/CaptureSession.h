#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaptureDeviceInput.h"
#include "CaptureTypes.h"
#include "CaptureVideoDataOutput.h"

class CaptureVideoPreviewLayer;

// A capture graph: one camera input feeding video data outputs and preview
// layers. Inputs and outputs are added inside a configuration transaction
// (beginConfiguration … commitConfiguration) or one at a time; connections
// form as soon as both ends exist, frames follow the new graph once the
// transaction is committed. A transaction that is never committed leaves the
// session unable to start.
//
// Configured, started and stopped on the owner's thread (the main thread).
// While running, the input's frame source delivers on its own thread to every
// connected preview layer and output. A source that ends by itself (a video
// file that does not loop) stops the session; the stop handler hears of it on
// the main queue.
class CaptureSession {
 public:
  using StopHandler = std::function<void(std::optional<std::string> error)>;

  static std::shared_ptr<CaptureSession> create();
  ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  void beginConfiguration();
  void commitConfiguration();
  bool isConfiguring() const;

  CaptureSessionPreset sessionPreset() const;
  bool canSetSessionPreset(CaptureSessionPreset preset) const;
  void setSessionPreset(CaptureSessionPreset preset);

  // One camera input at a time; an input already in the session is refused.
  bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
  void addInput(const std::shared_ptr<CaptureDeviceInput>& input);
  void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);
  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs() const;

  // An output belongs to one session, once.
  bool canAddOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) const;
  void addOutput(const std::shared_ptr<CaptureVideoDataOutput>& output);
  void removeOutput(const std::shared_ptr<CaptureVideoDataOutput>& output);
  std::vector<std::shared_ptr<CaptureVideoDataOutput>> outputs() const;

  // Starts the camera. Does nothing while running or while a configuration
  // transaction is open. A session without an input runs and delivers nothing.
  void startRunning();
  // Stops the camera; when it returns no more frames are delivered (frames
  // already on an output's queue still reach its delegate).
  void stopRunning();
  bool isRunning() const;

  // Called on the main queue when the session stops because its source ended
  // (`error` empty) or failed. Not called for stopRunning().
  void setStopHandler(StopHandler handler);

  // --- Used by CaptureVideoPreviewLayer::create ---
  void attachPreviewLayer(const std::shared_ptr<CaptureVideoPreviewLayer>& layer);

  CaptureSession();

 private:
  class Graph;
  void rewire();
  std::shared_ptr<Graph> graph_;
};
