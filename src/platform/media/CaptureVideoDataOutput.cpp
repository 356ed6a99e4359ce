/*
 * Takes frames from the capture session on the source's thread and passes them to the delegate
 * through its dispatch queue. deliver() decides under the mutex whether a frame is taken or late,
 * then does the pixel conversion and the queueing with the mutex released. inFlight_ ties the
 * parts together: deliver() raises it, finishedOne() lowers it once the delegate returns, and
 * waitUntilIdle() waits for it to reach zero. Frames pass only once both a queue and an enabled
 * connection are set.
 */
#include "CaptureVideoDataOutput.h"

#include <algorithm>

namespace {

// BGRA → ARGB into a new buffer; the source frame stays untouched for
// whoever else holds it (the preview).
std::shared_ptr<PixelBuffer> toARGB(const PixelBuffer& bgra) {
  auto argb = PixelBuffer::create(bgra.width(), bgra.height(), PixelFormat::ARGB32);
  if (!argb) return nullptr;
  for (int y = 0; y < bgra.height(); ++y) {
    const std::uint8_t* in = bgra.row(y);
    std::uint8_t* out = argb->row(y);
    for (int x = 0; x < bgra.width(); ++x, in += 4, out += 4) {
      // The four bytes are reversed: B, G, R, A in memory becomes A, R, G, B.
      out[0] = in[3];
      out[1] = in[2];
      out[2] = in[1];
      out[3] = in[0];
    }
  }
  return argb;
}

}  // namespace

std::shared_ptr<CaptureVideoDataOutput> CaptureVideoDataOutput::create() {
  return std::make_shared<CaptureVideoDataOutput>();
}

VideoSettings CaptureVideoDataOutput::videoSettings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

bool CaptureVideoDataOutput::setVideoSettings(const VideoSettings& settings) {
  // The whole map is checked before anything is stored, so one bad entry leaves the old settings
  // intact. An empty map passes, and deliver() then hands frames on unconverted.
  auto formats = availableVideoPixelFormatTypes();
  for (const auto& [key, value] : settings) {
    if (key != kPixelBufferPixelFormatTypeKey) return false;
    if (std::find(formats.begin(), formats.end(), static_cast<std::uint32_t>(value)) == formats.end()) return false;
  }
  std::lock_guard lock(mutex_);
  settings_ = settings;
  return true;
}

std::vector<std::uint32_t> CaptureVideoDataOutput::availableVideoPixelFormatTypes() const {
  return {kPixelFormatType_32BGRA, kPixelFormatType_32ARGB};
}

bool CaptureVideoDataOutput::alwaysDiscardsLateVideoFrames() const {
  std::lock_guard lock(mutex_);
  return discardsLate_;
}

void CaptureVideoDataOutput::setAlwaysDiscardsLateVideoFrames(bool discards) {
  std::lock_guard lock(mutex_);
  discardsLate_ = discards;
}

void CaptureVideoDataOutput::setSampleBufferDelegate(
    std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate, std::shared_ptr<DispatchQueue> queue) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
  queue_ = std::move(queue);
}

std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> CaptureVideoDataOutput::sampleBufferDelegate() const {
  std::lock_guard lock(mutex_);
  return delegate_;
}

std::shared_ptr<DispatchQueue> CaptureVideoDataOutput::sampleBufferCallbackQueue() const {
  std::lock_guard lock(mutex_);
  return queue_;
}

std::shared_ptr<CaptureConnection> CaptureVideoDataOutput::connection(MediaType mediaType) const {
  std::lock_guard lock(mutex_);
  return connection_ && connection_->mediaType() == mediaType ? connection_ : nullptr;
}

void CaptureVideoDataOutput::setConnection(std::shared_ptr<CaptureConnection> connection) {
  std::lock_guard lock(mutex_);
  connection_ = std::move(connection);
}

void CaptureVideoDataOutput::deliver(const SampleBuffer& sample) {
  std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate;
  std::shared_ptr<DispatchQueue> queue;
  std::shared_ptr<CaptureConnection> connection;
  bool late = false;
  bool wantsARGB = false;
  {
    std::lock_guard lock(mutex_);
    // Returning here leaves inFlight_ untouched, so an ignored frame needs no finishedOne().
    if (!queue_ || !connection_ || !connection_->isEnabled()) return;
    delegate = delegate_;
    queue = queue_;
    connection = connection_;
    auto format = settings_.find(kPixelBufferPixelFormatTypeKey);
    wantsARGB = format != settings_.end() && format->second == kPixelFormatType_32ARGB;
    // Testing and counting share one lock. Frame 1 raises inFlight_ to 1; frame 2, arriving before
    // finishedOne(), is late; once the count is back at 0, frame 3 is taken.
    late = discardsLate_ && inFlight_ > 0;
    if (!late) ++inFlight_;
  }
  auto self = shared_from_this();
  if (late) {
    // The notice travels without its picture, so waiting notices hold no pixel memory. It is not
    // counted in inFlight_.
    queue->async([self, delegate, notice = sample.withoutImage(), connection] {
      if (auto receiver = delegate.lock()) receiver->captureOutputDidDropSampleBuffer(*self, notice, *connection);
    });
    return;
  }
  SampleBuffer frame = sample;
  if (wantsARGB && sample.imageBuffer() && sample.imageBuffer()->format() == PixelFormat::BGRA32) {
    frame = SampleBuffer(toARGB(*sample.imageBuffer()), sample.presentationTimeStamp(), sample.frameNumber());
  }
  // The block holds the output through self, so it outlives its queued frames. finishedOne() runs
  // even when the delegate is gone; otherwise the count would never return to 0 and later frames
  // would all be late.
  queue->async([self, delegate, frame = std::move(frame), connection] {
    if (auto receiver = delegate.lock()) receiver->captureOutputDidOutputSampleBuffer(*self, frame, *connection);
    self->finishedOne();
  });
}

void CaptureVideoDataOutput::finishedOne() {
  {
    std::lock_guard lock(mutex_);
    --inFlight_;
  }
  idle_.notify_all();
}

// Returns false on timeout. Called from inside the delegate it can only time out, because the
// frame being handled is still counted.
bool CaptureVideoDataOutput::waitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return inFlight_ == 0; });
}
