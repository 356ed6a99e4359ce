/*
 * Lists the cameras Qt finds as capture devices, each with an opener that makes a frame source.
 * start() builds the camera, video sink and session on the GUI thread; deliver() then copies each
 * video frame into a BGRA buffer, stamps it and hands it to the frame sink, until stop() or a
 * camera error takes that sink away. mutex_ guards the frame sink and the counters briefly, while
 * deliverMutex_ is held for a whole delivery and is taken first when both are needed.
 */
#include "QtCameraDevices.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <cstring>
#include <mutex>

#include "CaptureDevice.h"
#include "FrameSource.h"
#include "MediaTime.h"
#include "PixelBuffer.h"
#include "SampleBuffer.h"

namespace {

// Runs `work` on the GUI thread, where Qt's camera objects live, and waits.
template <typename Work>
void onGuiThread(Work work) {
  QObject* application = QCoreApplication::instance();
  // A blocking queued call from the GUI thread to itself would never return, so there the work
  // runs directly; it also does so when there is no application.
  if (!application || QThread::currentThread() == application->thread()) {
    work();
  } else {
    QMetaObject::invokeMethod(application, work, Qt::BlockingQueuedConnection);
  }
}

class QtCameraFrameSource final : public FrameSource {
 public:
  explicit QtCameraFrameSource(QCameraDevice device) : device_(std::move(device)) {}
  ~QtCameraFrameSource() override { stop(); }

  void start(std::shared_ptr<FrameSink> sink) override {
    {
      std::lock_guard lock(mutex_);
      // A second start() keeps the first sink and camera.
      if (sink_) return;
      sink_ = std::move(sink);
      frameNumber_ = 0;
      lastMicroseconds_ = -1;
      clock_.start();
    }
    // mutex_ is released by now: this waits for the GUI thread, and the camera's callbacks take
    // the same mutex.
    onGuiThread([this] {
      camera_ = std::make_unique<QCamera>(device_);
      videoSink_ = std::make_unique<QVideoSink>();
      session_ = std::make_unique<QMediaCaptureSession>();
      session_->setCamera(camera_.get());
      session_->setVideoSink(videoSink_.get());
      // Frames are converted where the camera delivers them, off the GUI thread.
      QObject::connect(videoSink_.get(), &QVideoSink::videoFrameChanged, videoSink_.get(),
                       [this](const QVideoFrame& frame) { deliver(frame); }, Qt::DirectConnection);
      QObject::connect(camera_.get(), &QCamera::errorOccurred, camera_.get(),
                       [this](QCamera::Error error, const QString& text) {
                         if (error != QCamera::NoError) end(text.toStdString());
                       });
      camera_->start();
    });
  }

  void stop() override {
    {
      std::lock_guard lock(mutex_);
      if (!sink_) return;
      // The sink goes first, so a frame that starts while the camera is still running is dropped
      // in deliver().
      sink_.reset();
    }
    // Waits for a frame still on its way to the old sink.
    { std::lock_guard delivering(deliverMutex_); }
    onGuiThread([this] {
      if (camera_) camera_->stop();
      // The session points at the video sink and the camera, so it is destroyed before them.
      session_.reset();
      videoSink_.reset();
      camera_.reset();
    });
  }

 private:
  void deliver(const QVideoFrame& frame) {
    std::lock_guard delivering(deliverMutex_);
    std::shared_ptr<FrameSink> sink;
    {
      std::lock_guard lock(mutex_);
      sink = sink_;
    }
    if (!sink || !frame.isValid()) return;
    QImage image = frame.toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return;
    // Qt's 32-bit RGB is B, G, R, A in memory here: the rows copy as they are.
    auto buffer = PixelBuffer::create(image.width(), image.height(), PixelFormat::BGRA32);
    if (!buffer) return;
    for (int y = 0; y < image.height(); ++y) {
      // Copied row by row, since the image and the buffer may pad their rows differently.
      std::memcpy(buffer->row(y), image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    }
    // A frame without a start time reports -1; the time since start() stands in for it,
    // nanoseconds turned into microseconds.
    qint64 microseconds = frame.startTime() >= 0 ? frame.startTime() : clock_.nsecsElapsed() / 1000;
    std::int64_t number = 0;
    {
      std::lock_guard lock(mutex_);
      // Presentation times must increase even when the camera repeats one.
      if (microseconds <= lastMicroseconds_) microseconds = lastMicroseconds_ + 1;
      // After 40000, another 40000 is sent as 40001; the next frame is compared with the adjusted
      // time.
      lastMicroseconds_ = microseconds;
      number = frameNumber_++;
    }
    sink->sourceDidOutput(SampleBuffer(buffer, MediaTime::make(microseconds, 1'000'000), number));
  }

  void end(std::string error) {
    std::shared_ptr<FrameSink> sink;
    {
      std::lock_guard lock(mutex_);
      // Moving the sink out ends delivery and makes a further error find nothing to report to.
      sink = std::move(sink_);
    }
    if (sink) sink->sourceDidEnd(std::move(error));
  }

  const QCameraDevice device_;
  std::mutex mutex_;
  std::mutex deliverMutex_;  // held while a frame is handed over
  std::shared_ptr<FrameSink> sink_;
  std::int64_t frameNumber_ = 0;
  qint64 lastMicroseconds_ = -1;
  QElapsedTimer clock_;
  std::unique_ptr<QCamera> camera_;
  std::unique_ptr<QVideoSink> videoSink_;
  std::unique_ptr<QMediaCaptureSession> session_;
};

std::vector<std::shared_ptr<CaptureDevice>> qtCameras() {
  std::vector<std::shared_ptr<CaptureDevice>> devices;
  QCameraDevice preferred = QMediaDevices::defaultVideoInput();
  for (const QCameraDevice& camera : QMediaDevices::videoInputs()) {
    bool isDefault = camera == preferred;
    auto opener = [camera]() -> Result<std::unique_ptr<FrameSource>> {
      // Checked when the opener runs, as the camera may have been unplugged since the list was
      // made.
      if (!QMediaDevices::videoInputs().contains(camera)) {
        return Error{Error::Kind::cannotOpen, "the camera " + camera.description().toStdString() + " is gone"};
      }
      return std::unique_ptr<FrameSource>(std::make_unique<QtCameraFrameSource>(camera));
    };
    devices.push_back(std::make_shared<CaptureDevice>(
        "qt:" + camera.id().toStdString(), camera.description().toStdString(),
        isDefault ? CaptureDeviceType::BuiltInWideAngleCamera : CaptureDeviceType::External,
        isDefault ? CaptureDevicePosition::Back : CaptureDevicePosition::Unspecified, std::move(opener)));
  }
  return devices;
}

}  // namespace

void installQtCameras() { CaptureDevice::addDeviceProvider(qtCameras); }
