#include "VideoFileFrameSource.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace {

// FFmpeg, GStreamer and OpenCV each describe a file they cannot read on the
// console, in their own words and several times; the caller says it once, in
// ours. Someone debugging can still ask for their lines with OPENCV_LOG_LEVEL
// or OPENCV_FFMPEG_LOGLEVEL.
void quietDecoderLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    setenv("OPENCV_FFMPEG_LOGLEVEL", "-8", 0);  // FFmpeg's AV_LOG_QUIET
    // Only ever quieter: a program that silenced OpenCV (OpenCvLog) stays silent.
    using namespace cv::utils::logging;
    if (!std::getenv("OPENCV_LOG_LEVEL") && getLogLevel() > LOG_LEVEL_ERROR) setLogLevel(LOG_LEVEL_ERROR);
  });
}

bool openCapture(cv::VideoCapture& capture, const std::string& path) {
  quietDecoderLogs();
  // Reading a file needs no camera backend; FFmpeg reads every common container.
  if (capture.open(path, cv::CAP_FFMPEG)) return true;
  return capture.open(path, cv::CAP_ANY);
}

}  // namespace

struct VideoFileFrameSource::Decoder {
  cv::VideoCapture capture;
  cv::Mat decoded;             // the frame read ahead, BGR
  bool hasDecoded = false;
  double framesPerSecond = 0;
  std::int64_t framesInPass = 0;       // frames read since the file was (re)opened
  MediaTime passStart = MediaTime::zero();  // where the current pass sits on the output timeline
  MediaTime lastTime = MediaTime::invalid();
  double lastFileSeconds = -1;

  // Time of the frame just read, from the container's timestamps when they
  // increase, otherwise from its frame rate.
  double fileSecondsOfCurrentFrame() {
    double milliseconds = capture.get(cv::CAP_PROP_POS_MSEC);
    double seconds = milliseconds / 1000.0;
    if (!(seconds > lastFileSeconds) || !std::isfinite(seconds)) {
      double step = framesPerSecond > 0 ? 1.0 / framesPerSecond : 1.0 / 30.0;
      seconds = framesInPass == 0 ? 0.0 : lastFileSeconds + step;
    }
    lastFileSeconds = seconds;
    return seconds;
  }

  bool readAhead() {
    hasDecoded = capture.read(decoded) && !decoded.empty();
    return hasDecoded;
  }
};

Result<std::unique_ptr<VideoFileFrameSource>> VideoFileFrameSource::open(const std::string& path, Options options) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return Error{Error::Kind::cannotOpen, "no video file at " + path};
  auto decoder = std::make_unique<Decoder>();
  if (!openCapture(decoder->capture, path)) return Error{Error::Kind::invalidData, "cannot read " + path + " as a video"};
  if (!decoder->readAhead()) return Error{Error::Kind::invalidData, "no video frames in " + path};
  double fps = decoder->capture.get(cv::CAP_PROP_FPS);
  decoder->framesPerSecond = std::isfinite(fps) && fps > 0 && fps < 1000 ? fps : 0;
  return std::unique_ptr<VideoFileFrameSource>(new VideoFileFrameSource(path, options, std::move(decoder)));
}

VideoFileFrameSource::VideoFileFrameSource(std::string path, Options options, std::unique_ptr<Decoder> decoder)
    : PacedFrameSource(options.pacing), path_(std::move(path)), options_(options), decoder_(std::move(decoder)) {}

VideoFileFrameSource::~VideoFileFrameSource() { stop(); }

int VideoFileFrameSource::width() const { return decoder_->decoded.cols; }
int VideoFileFrameSource::height() const { return decoder_->decoded.rows; }
double VideoFileFrameSource::framesPerSecond() const { return decoder_->framesPerSecond; }

Result<std::optional<PacedFrameSource::Frame>> VideoFileFrameSource::nextFrame() {
  Decoder& d = *decoder_;
  if (!d.hasDecoded) {
    if (!options_.loops || d.framesInPass == 0) return std::optional<Frame>();
    // Start over; the new pass begins one frame interval after the last frame.
    d.capture.release();
    if (!openCapture(d.capture, path_) || !d.readAhead()) {
      return Error{Error::Kind::cannotOpen, "cannot read " + path_ + " again to loop it"};
    }
    double step = d.framesPerSecond > 0 ? 1.0 / d.framesPerSecond : 1.0 / 30.0;
    d.passStart = d.lastTime + MediaTime::makeWithSeconds(step, kTimescale);
    d.framesInPass = 0;
    d.lastFileSeconds = -1;
  }
  MediaTime time = d.passStart + MediaTime::makeWithSeconds(d.fileSecondsOfCurrentFrame(), kTimescale);
  ++d.framesInPass;

  Frame frame;
  frame.image = PixelBuffer::create(d.decoded.cols, d.decoded.rows, PixelFormat::BGRA32);
  if (!frame.image) return Error{Error::Kind::invalidData, "a frame of " + path_ + " has an unusable size"};
  cv::Mat target(frame.image->height(), frame.image->width(), CV_8UC4, frame.image->baseAddress(),
                 frame.image->bytesPerRow());
  if (d.decoded.channels() == 1) {
    cv::cvtColor(d.decoded, target, cv::COLOR_GRAY2BGRA);
  } else {
    cv::cvtColor(d.decoded, target, cv::COLOR_BGR2BGRA);
  }
  frame.presentationTime = time;
  d.lastTime = time;
  d.readAhead();
  return std::optional<Frame>(std::move(frame));
}
