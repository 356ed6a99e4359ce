#pragma once

#include <cstdint>

// The small vocabulary of the capture graph, with the platform's raw values
// where the platform gives them numbers.

enum class MediaType { Video, Audio };

enum class CaptureDeviceType {
  BuiltInWideAngleCamera,  // the default camera of a machine (a phone's back camera, a desktop's webcam)
  External,                // any further camera
};

enum class CaptureDevicePosition : int { Unspecified = 0, Back = 1, Front = 2 };

enum class CaptureVideoOrientation : int { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

// Picture quality a session asks of its camera. Sources deliver their native
// size; High asks for the best the camera offers, which is what they do.
enum class CaptureSessionPreset { High, Medium, Low, Photo, Vga640x480, Hd1280x720, Hd1920x1080 };

// How a preview layer fits the picture into its bounds.
enum class LayerVideoGravity {
  ResizeAspect,      // whole picture visible, aspect kept, bars where it does not fill
  ResizeAspectFill,  // bounds filled, aspect kept, picture cropped
  Resize,            // stretched to the bounds
};

// Four-character pixel format codes, as the platform numbers them.
constexpr std::uint32_t kPixelFormatType_32BGRA = 0x42475241;  // 'BGRA' = 1111970369
constexpr std::uint32_t kPixelFormatType_32ARGB = 0x00000020;

// A rectangle in the owner's view coordinates (points, origin top-left).
struct LayerRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const LayerRect&, const LayerRect&) = default;
};
