#pragma once

#include <cstddef>
#include <cstdint>

// One open video file's frames, as the video module (woofsy-video.so, which
// links OpenCV's videoio and through it FFmpeg and GStreamer) decodes them.
// The module's only entry point, kOpenSymbol, opens a file; the caller owns
// what it returns and deletes it. Used by VideoFileFrameSource alone, on one
// thread at a time.
class VideoFileDecoder {
 public:
  virtual ~VideoFileDecoder() = default;
  // Decodes the next frame; false at the end of the file or on an error.
  virtual bool read() = 0;
  // The frame last read: 8-bit BGR (3 channels) or grey (1).
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual int channels() const = 0;
  virtual const std::uint8_t* pixels() const = 0;
  virtual std::size_t bytesPerRow() const = 0;
  // Where the frame last read sits in the file, as its container says.
  virtual double positionMilliseconds() const = 0;
  // As the container states it; 0 or nonsense when it does not.
  virtual double framesPerSecond() const = 0;

  static constexpr const char* kModule = "woofsy-video.so";
  // VideoFileDecoder* (const char* path): nullptr when the file cannot be read as a video.
  static constexpr const char* kOpenSymbol = "woofsyOpenVideoFile";
  using Open = VideoFileDecoder* (*)(const char* path);
};
