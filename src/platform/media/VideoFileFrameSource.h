#pragma once

#include <memory>
#include <optional>
#include <string>

#include "PacedFrameSource.h"

// A video file played as if it were a camera: frames decoded by the video
// module (VideoFileDecoder, loaded by the first video opened: a program that
// opens none never loads FFmpeg or GStreamer),
// converted to upright BGRA pixel buffers, stamped with the file's
// presentation times (on a 90 kHz timescale) and paced as asked. A looping
// file starts over at its end with times that keep increasing, as a camera's
// would; otherwise the source ends with the file.
//
// Decoding runs on the source's own thread, never on the capture queue.
class VideoFileFrameSource final : public PacedFrameSource {
 public:
  struct Options {
    FramePacing pacing = FramePacing::RealTime;
    bool loops = false;
  };

  // Opens `path` and decodes its first frame, so an unusable file fails here
  // with a description rather than later. nullptr with `error` set on failure.
  static Result<std::unique_ptr<VideoFileFrameSource>> open(const std::string& path, Options options);
  ~VideoFileFrameSource() override;

  int width() const;
  int height() const;
  // As the container states it; 0 when it does not.
  double framesPerSecond() const;
  const std::string& path() const { return path_; }

  static constexpr std::int32_t kTimescale = 90000;

 protected:
  Result<std::optional<Frame>> nextFrame() override;

 private:
  struct Decoder;
  VideoFileFrameSource(std::string path, Options options, std::unique_ptr<Decoder> decoder);

  std::string path_;
  Options options_;
  std::unique_ptr<Decoder> decoder_;
};
