/*
 * Feeds camera frames through a detector that measures how far the picture moved since the last
 * one. create() builds the object and then its capture graph; from there the output calls in on
 * the serial queue for each frame, which is registered, added to the history, perhaps handed to
 * the delegate, and judged. The previous picture, the history and the last hand-off time carry
 * over between frames and belong to that queue. The two weak listener pointers are shared between
 * threads, under a mutex.
 */
#include "VideoSession.h"

#include <chrono>
#include <cmath>
#include <string>

#include "CaptureDevice.h"
#include "CaptureDeviceInput.h"
#include "Console.h"
#include "TranslationalImageRegistrationRequest.h"

std::shared_ptr<VideoSession> VideoSession::create() { return create(std::make_shared<SequenceRequestHandler>()); }

std::shared_ptr<VideoSession> VideoSession::create(std::shared_ptr<SequenceRequestHandler> sequenceRequestHandler) {
  // A null handler is replaced by a default one, since registration calls it without a check.
  if (!sequenceRequestHandler) sequenceRequestHandler = std::make_shared<SequenceRequestHandler>();
  auto videoSession = std::make_shared<VideoSession>(std::move(sequenceRequestHandler));
  // The output holds its delegate weakly, so the graph is built once the
  // session is owned.
  videoSession->configure();
  return videoSession;
}

// Makes the parts only. An instance built without create() has no graph, as configure() is
// private.
VideoSession::VideoSession(std::shared_ptr<SequenceRequestHandler> sequenceRequestHandler)
    : session_(CaptureSession::create()),
      videoOutput_(CaptureVideoDataOutput::create()),
      queue_(std::make_shared<SerialQueue>(kQueueLabel)),
      sequenceRequestHandler_(std::move(sequenceRequestHandler)) {}

void VideoSession::configure() {
  session_->beginConfiguration();
  session_->setSessionPreset(CaptureSessionPreset::High);

  auto device = CaptureDevice::defaultDevice(CaptureDeviceType::BuiltInWideAngleCamera, MediaType::Video,
                                             CaptureDevicePosition::Back);
  if (!device) return;
  // A camera that cannot be opened leaves the session unconfigured, which the
  // screen shows as no picture; the reason is no use to the user.
  auto input = CaptureDeviceInput::create(device);
  if (!input) return;
  if (session_->canAddInput(*input)) session_->addInput(*input);

  auto layer = CaptureVideoPreviewLayer::create(session_);
  layer->setVideoGravity(LayerVideoGravity::ResizeAspect);
  if (auto connection = layer->connection()) connection->setVideoOrientation(CaptureVideoOrientation::Portrait);
  previewLayer_ = layer;

  videoOutput_->setVideoSettings({{kPixelBufferPixelFormatTypeKey, kPixelFormatType_32BGRA}});
  videoOutput_->setAlwaysDiscardsLateVideoFrames(true);
  videoOutput_->setSampleBufferDelegate(weak_from_this(), queue_);
  if (session_->canAddOutput(videoOutput_)) session_->addOutput(videoOutput_);
  if (auto connection = videoOutput_->connection(MediaType::Video)) {
    connection->setVideoOrientation(CaptureVideoOrientation::Portrait);
  }

  session_->commitConfiguration();
  didConfigure_ = true;
}

// The strong pointer keeps the delegate alive through the call that follows, after the lock is
// gone.
std::shared_ptr<VideoSessionDelegate> VideoSession::delegate() const {
  std::lock_guard lock(listenersMutex_);
  return delegate_.lock();
}

// A call already under way on the queue may still reach the former delegate.
void VideoSession::setDelegate(std::weak_ptr<VideoSessionDelegate> delegate) {
  std::lock_guard lock(listenersMutex_);
  delegate_ = std::move(delegate);
}

void VideoSession::setMonitor(std::weak_ptr<VideoSessionMonitor> monitor) {
  std::lock_guard lock(listenersMutex_);
  monitor_ = std::move(monitor);
}

void VideoSession::captureOutputDidOutputSampleBuffer(CaptureVideoDataOutput&, const SampleBuffer& sampleBuffer,
                                                      CaptureConnection&) {
  VideoFrameReport report;
  report.frameNumber = sampleBuffer.frameNumber();
  report.presentationTime = sampleBuffer.presentationTimeStamp();
  // Reads the report when called, since it is captured by reference, so each exit sends what was
  // filled in up to then. The lock ends before the call, so a monitor may call setMonitor without
  // deadlocking.
  auto tellMonitor = [this, &report] {
    std::shared_ptr<VideoSessionMonitor> monitor;
    {
      std::lock_guard lock(listenersMutex_);
      monitor = monitor_.lock();
    }
    if (monitor) monitor->frameProcessed(report);
  };

  const std::shared_ptr<PixelBuffer>& pixelBuffer = sampleBuffer.imageBuffer();
  if (!pixelBuffer) {
    tellMonitor();
    return;
  }
  // With nothing to compare against, the first picture gives no translation, hand-off or verdict.
  if (!previousPixelBuffer_) {
    previousPixelBuffer_ = pixelBuffer;
    transpositionHistoryPoints_.clear();
    report.outcome = VideoFrameReport::Outcome::Reference;
    tellMonitor();
    return;
  }

  TranslationalImageRegistrationRequest request(pixelBuffer);
  SequenceRequestError error;
  auto started = std::chrono::steady_clock::now();
  bool performed = sequenceRequestHandler_->perform(request, previousPixelBuffer_, &error);
  report.registrationSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The reference picture stays, so the next translation covers the skipped frame's movement too.
  if (!performed) {
    Console::print("Failed to process request: " + error.localizedDescription + ".");
    report.outcome = VideoFrameReport::Outcome::RegistrationFailed;
    tellMonitor();
    return;
  }
  report.outcome = VideoFrameReport::Outcome::Registered;
  previousPixelBuffer_ = pixelBuffer;
  // Without an observation the history stays as it is, but the frame still goes through hand-off
  // and verdict.
  if (!request.results().empty()) {
    const AlignmentTransform& transform = request.results().front().alignmentTransform;
    recordTransposition(transform.tx, transform.ty);
    report.tx = transform.tx;
    report.ty = transform.ty;
  }

  // The frame first, then the verdict: whoever acts on a handed-on frame
  // still holds the previous frame's verdict. A never-set lastTimestamp is the
  // invalid time, and "now − invalid" compares above any interval.
  const MediaTime presentationTime = sampleBuffer.presentationTimeStamp();
  // With fps 10 the gap is 1/10 second: in a stream of 30 frames per second, a hand-off at 1/30 is
  // followed by one at 4/30. Time is counted from the last frame handed on.
  if (presentationTime - lastTimestamp_ >= MediaTime::make(1, fps_)) {
    lastTimestamp_ = presentationTime;
    report.handedOn = true;
    if (auto receiver = delegate()) receiver->frameCaptured(pixelBuffer, presentationTime);
  }
  const bool stable = isSceneStable();
  report.isStable = stable;
  if (auto receiver = delegate()) receiver->sceneStabilityUpdated(stable);
  tellMonitor();
}

void VideoSession::captureOutputDidDropSampleBuffer(CaptureVideoDataOutput&, const SampleBuffer& sampleBuffer,
                                                    CaptureConnection&) {
  // Nothing of the detector changes for a frame that never arrived.
  std::shared_ptr<VideoSessionMonitor> monitor;
  {
    std::lock_guard lock(listenersMutex_);
    monitor = monitor_.lock();
  }
  if (monitor) monitor->frameDropped(sampleBuffer.frameNumber(), sampleBuffer.presentationTimeStamp());
}

void VideoSession::recordTransposition(double x, double y) {
  // Checked before the push: with 15 points held, the new one makes 16 and the oldest goes, so the
  // history is back at 15 on return.
  const bool full = transpositionHistoryPoints_.size() >= static_cast<std::size_t>(maximumHistoryLength);
  transpositionHistoryPoints_.push_back({x, y});
  if (full) transpositionHistoryPoints_.erase(transpositionHistoryPoints_.begin());
}

bool VideoSession::isSceneStable() const {
  // Needs a full history, so even with an observation for every frame the 16th picture is the
  // first that can be stable.
  if (transpositionHistoryPoints_.size() != static_cast<std::size_t>(maximumHistoryLength)) return false;
  double sumX = 0;
  double sumY = 0;
  // The sums are signed, so movement back and forth cancels out. Fifteen steps of 30 to the right
  // give 450, which is stable; fifteen steps of 20 across and 15 down give 300 + 225 = 525, which
  // is not.
  for (const auto& point : transpositionHistoryPoints_) {
    sumX += point.x;
    sumY += point.y;
  }
  // A NaN sum fails the comparison, so it is never stable.
  return std::fabs(sumX) + std::fabs(sumY) < kStabilityThreshold;
}
