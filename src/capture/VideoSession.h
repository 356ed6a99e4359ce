#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "CaptureSession.h"
#include "CaptureVideoDataOutput.h"
#include "CaptureVideoPreviewLayer.h"
#include "MediaTime.h"
#include "PixelBuffer.h"
#include "SequenceRequestHandler.h"
#include "SerialQueue.h"
#include "VideoSessionDelegate.h"
#include "VideoSessionMonitor.h"

// One point of the stability history: a frame's translation relative to its
// predecessor, in full-frame pixels.
struct TranspositionPoint {
  double x = 0;
  double y = 0;
};

// The back camera for the scan screen, with the scene-stability detector.
//
// Creating it builds the capture graph (camera input, preview layer, BGRA
// frame output delivering on a serial queue labelled
// "com.tovarel.camera-queue") and records in didConfigure() whether that
// worked; without a camera, or when the camera cannot be opened, it stays
// unconfigured and silent. The owner starts and stops session() and places
// previewLayer() on screen; VideoSession itself has no start or stop.
//
// Every frame is registered against the previous one; the last 15
// translations make the history, and the scene is stable while their net
// displacement |Σx| + |Σy| is below 500 pixels. For every registered frame
// the delegate first receives the frame, when at least 1/fps second of
// presentation time passed since the last hand-off, then the verdict.
// Stopping and starting keeps the reference frame, the history and the last
// hand-off time.
//
// Threads: created, configured, started and stopped on the main thread; the
// frame processing and both delegate calls happen on queue(), one frame at a
// time, so the detector state needs no lock. Owned by std::shared_ptr (the
// capture output holds it weakly); the delegate and monitor are held weakly.
class VideoSession final : public CaptureVideoDataOutputSampleBufferDelegate,
                           public std::enable_shared_from_this<VideoSession> {
 public:
  static constexpr int kDefaultFps = 10;
  static constexpr int maximumHistoryLength = 15;
  static constexpr double kStabilityThreshold = 500.0;
  static constexpr const char* kQueueLabel = "com.tovarel.camera-queue";

  // A session on the default camera (the back wide-angle camera), configured.
  static std::shared_ptr<VideoSession> create();
  // The same with a registration of the caller's choosing (tests, tools).
  static std::shared_ptr<VideoSession> create(std::shared_ptr<SequenceRequestHandler> sequenceRequestHandler);

  const std::shared_ptr<CaptureSession>& session() const { return session_; }
  // The live preview; nullptr unless configured.
  const std::shared_ptr<CaptureVideoPreviewLayer>& previewLayer() const { return previewLayer_; }
  const std::shared_ptr<CaptureVideoDataOutput>& videoOutput() const { return videoOutput_; }
  const std::shared_ptr<SerialQueue>& queue() const { return queue_; }
  const std::shared_ptr<SequenceRequestHandler>& sequenceRequestHandler() const { return sequenceRequestHandler_; }
  int fps() const { return fps_; }
  bool didConfigure() const { return didConfigure_; }

  std::shared_ptr<VideoSessionDelegate> delegate() const;
  void setDelegate(std::weak_ptr<VideoSessionDelegate> delegate);
  void setMonitor(std::weak_ptr<VideoSessionMonitor> monitor);

  // Detector state. Read it on queue(), or while no frames flow.
  const std::vector<TranspositionPoint>& transpositionHistoryPoints() const { return transpositionHistoryPoints_; }
  const std::shared_ptr<PixelBuffer>& previousPixelBuffer() const { return previousPixelBuffer_; }
  MediaTime lastTimestamp() const { return lastTimestamp_; }

  // Sample-buffer delegate of the capture output, on queue().
  void captureOutputDidOutputSampleBuffer(CaptureVideoDataOutput& output, const SampleBuffer& sampleBuffer,
                                          CaptureConnection& connection) override;
  void captureOutputDidDropSampleBuffer(CaptureVideoDataOutput& output, const SampleBuffer& sampleBuffer,
                                        CaptureConnection& connection) override;

  explicit VideoSession(std::shared_ptr<SequenceRequestHandler> sequenceRequestHandler);

 private:
  void configure();
  void recordTransposition(double x, double y);
  bool isSceneStable() const;

  const std::shared_ptr<CaptureSession> session_;
  std::shared_ptr<CaptureVideoPreviewLayer> previewLayer_;
  const std::shared_ptr<CaptureVideoDataOutput> videoOutput_;
  const std::shared_ptr<SerialQueue> queue_;
  const std::shared_ptr<SequenceRequestHandler> sequenceRequestHandler_;
  const int fps_ = kDefaultFps;
  bool didConfigure_ = false;

  mutable std::mutex listenersMutex_;  // the delegate is set on the main thread, read on the queue
  std::weak_ptr<VideoSessionDelegate> delegate_;
  std::weak_ptr<VideoSessionMonitor> monitor_;

  // Capture queue only.
  std::vector<TranspositionPoint> transpositionHistoryPoints_;
  std::shared_ptr<PixelBuffer> previousPixelBuffer_;
  MediaTime lastTimestamp_ = MediaTime::invalid();
};
