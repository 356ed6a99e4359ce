// The video module: OpenCV's videoio behind VideoFileDecoder. Kept out of
// the programs themselves because videoio links FFmpeg and GStreamer, which
// take longer to load than a photo takes to identify.

#include <cstdlib>
#include <memory>
#include <mutex>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/videoio.hpp>

#include "VideoFileDecoder.h"

namespace {

// FFmpeg, GStreamer and OpenCV each describe a file they cannot read on the
// console, in their own words and several times; the caller says it once, in
// ours. Someone debugging can still ask for their lines with OPENCV_LOG_LEVEL
// or OPENCV_FFMPEG_LOGLEVEL.
void quietDecoderLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    setenv("OPENCV_FFMPEG_LOGLEVEL", "-8", 0);  // FFmpeg's AV_LOG_QUIET
    // Only FFmpeg and OpenCV's own readers: GStreamer's reader, tried after
    // FFmpeg gave up on a file, drops its half-started pipeline and GLib
    // then prints CRITICAL lines now and then; FFmpeg reads every common
    // container. Read before videoio first lists its backends.
    setenv("OPENCV_VIDEOIO_PRIORITY_GSTREAMER", "0", 0);
    // Nor libgphoto2's, which looks for cameras on the USB bus for a file.
    setenv("OPENCV_VIDEOIO_PRIORITY_GPHOTO2", "0", 0);
    // Only ever quieter: a program that silenced OpenCV (OpenCvLog) stays silent.
    using namespace cv::utils::logging;
    if (!std::getenv("OPENCV_LOG_LEVEL") && getLogLevel() > LOG_LEVEL_ERROR) setLogLevel(LOG_LEVEL_ERROR);
  });
}

class OpenCvVideoFileDecoder final : public VideoFileDecoder {
 public:
  bool open(const char* path) {
    quietDecoderLogs();
    // Reading a file needs no camera backend; FFmpeg reads every common container.
    return capture_.open(path, cv::CAP_FFMPEG) || capture_.open(path, cv::CAP_ANY);
  }
  bool read() override { return capture_.read(frame_) && !frame_.empty(); }
  int width() const override { return frame_.cols; }
  int height() const override { return frame_.rows; }
  int channels() const override { return frame_.channels(); }
  const std::uint8_t* pixels() const override { return frame_.data; }
  std::size_t bytesPerRow() const override { return frame_.step[0]; }
  double positionMilliseconds() const override { return capture_.get(cv::CAP_PROP_POS_MSEC); }
  double framesPerSecond() const override { return capture_.get(cv::CAP_PROP_FPS); }

 private:
  mutable cv::VideoCapture capture_;  // get() is not const in OpenCV's API
  cv::Mat frame_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) VideoFileDecoder* woofsyOpenVideoFile(const char* path) {
  try {
    auto decoder = std::make_unique<OpenCvVideoFileDecoder>();
    if (!decoder->open(path)) return nullptr;
    return decoder.release();
  } catch (const cv::Exception&) {
    return nullptr;
  }
}
