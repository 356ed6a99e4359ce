#include "VideoFileFrameSource.h"

#include <cmath>
#include <filesystem>
#include <opencv2/imgproc.hpp>

#include "LoadableModule.h"
#include "VideoFileDecoder.h"

namespace {

// The module is loaded by the first video opened, never by a program that
// opens none.
Result<std::unique_ptr<VideoFileDecoder>> openDecoder(const std::string& path) {
  auto open = LoadableModule::symbol(VideoFileDecoder::kModule, VideoFileDecoder::kOpenSymbol);
  if (!open) return Error{Error::Kind::unsupported, "cannot read " + path + " as a video: " + open.error().message};
  std::unique_ptr<VideoFileDecoder> decoder(reinterpret_cast<VideoFileDecoder::Open>(*open)(path.c_str()));
  if (!decoder) return Error{Error::Kind::invalidData, "cannot read " + path + " as a video"};
  return decoder;
}

}  // namespace

struct VideoFileFrameSource::Decoder {
  std::unique_ptr<VideoFileDecoder> file;
  bool hasDecoded = false;
  double framesPerSecond = 0;
  std::int64_t framesInPass = 0;       // frames read since the file was (re)opened
  MediaTime passStart = MediaTime::zero();  // where the current pass sits on the output timeline
  MediaTime lastTime = MediaTime::invalid();
  double lastFileSeconds = -1;
  int width = 0, height = 0;  // of the first frame

  // Time of the frame just read, from the container's timestamps when they
  // increase, otherwise from its frame rate.
  double fileSecondsOfCurrentFrame() {
    double seconds = file->positionMilliseconds() / 1000.0;
    if (!(seconds > lastFileSeconds) || !std::isfinite(seconds)) {
      double step = framesPerSecond > 0 ? 1.0 / framesPerSecond : 1.0 / 30.0;
      seconds = framesInPass == 0 ? 0.0 : lastFileSeconds + step;
    }
    lastFileSeconds = seconds;
    return seconds;
  }

  bool readAhead() {
    hasDecoded = file->read() && file->width() > 0 && file->height() > 0 &&
                 (file->channels() == 1 || file->channels() == 3);
    return hasDecoded;
  }
};

Result<std::unique_ptr<VideoFileFrameSource>> VideoFileFrameSource::open(const std::string& path, Options options) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return Error{Error::Kind::cannotOpen, "no video file at " + path};
  auto decoder = std::make_unique<Decoder>();
  auto file = openDecoder(path);
  if (!file) return file.error();
  decoder->file = std::move(*file);
  if (!decoder->readAhead()) return Error{Error::Kind::invalidData, "no video frames in " + path};
  decoder->width = decoder->file->width();
  decoder->height = decoder->file->height();
  double fps = decoder->file->framesPerSecond();
  decoder->framesPerSecond = std::isfinite(fps) && fps > 0 && fps < 1000 ? fps : 0;
  return std::unique_ptr<VideoFileFrameSource>(new VideoFileFrameSource(path, options, std::move(decoder)));
}

VideoFileFrameSource::VideoFileFrameSource(std::string path, Options options, std::unique_ptr<Decoder> decoder)
    : PacedFrameSource(options.pacing), path_(std::move(path)), options_(options), decoder_(std::move(decoder)) {}

VideoFileFrameSource::~VideoFileFrameSource() { stop(); }

int VideoFileFrameSource::width() const { return decoder_->width; }
int VideoFileFrameSource::height() const { return decoder_->height; }
double VideoFileFrameSource::framesPerSecond() const { return decoder_->framesPerSecond; }

Result<std::optional<PacedFrameSource::Frame>> VideoFileFrameSource::nextFrame() {
  Decoder& d = *decoder_;
  if (!d.hasDecoded) {
    if (!options_.loops || d.framesInPass == 0) return std::optional<Frame>();
    // Start over; the new pass begins one frame interval after the last frame.
    d.file.reset();
    auto file = openDecoder(path_);
    if (file) d.file = std::move(*file);
    if (!d.file || !d.readAhead()) {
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
  const VideoFileDecoder& file = *d.file;
  frame.image = PixelBuffer::create(file.width(), file.height(), PixelFormat::BGRA32);
  if (!frame.image) return Error{Error::Kind::invalidData, "a frame of " + path_ + " has an unusable size"};
  cv::Mat target(frame.image->height(), frame.image->width(), CV_8UC4, frame.image->baseAddress(),
                 frame.image->bytesPerRow());
  const cv::Mat decoded(file.height(), file.width(), file.channels() == 1 ? CV_8UC1 : CV_8UC3,
                        const_cast<std::uint8_t*>(file.pixels()), file.bytesPerRow());
  cv::cvtColor(decoded, target, file.channels() == 1 ? cv::COLOR_GRAY2BGRA : cv::COLOR_BGR2BGRA);
  frame.presentationTime = time;
  d.lastTime = time;
  d.readAhead();
  return std::optional<Frame>(std::move(frame));
}
