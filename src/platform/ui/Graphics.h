#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "PixelBuffer.h"

// An sRGB colour with alpha, each component 0 to 1.
struct Color {
  double red = 0, green = 0, blue = 0, alpha = 1;

  static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  static Color purple() { return {0.5, 0, 0.5, 1}; }
  static Color systemPink() { return {1, 45.0 / 255, 85.0 / 255, 1}; }
  Color withAlphaComponent(double a) const { return {red, green, blue, a}; }
  // "#rrggbbaa", the form the renderer reads.
  std::string hex() const;
  bool operator==(const Color&) const = default;
};

// A picture shown by an image view: either a file shipped with the app or a
// pixel buffer made at run time (a photo, a camera frame).
class Image {
 public:
  // The picture asset `name` (a PNG or JPEG in the main bundle), or none.
  static std::optional<Image> named(std::string_view name);
  static Image fromFile(std::filesystem::path file);
  static Image fromPixelBuffer(std::shared_ptr<const PixelBuffer> buffer);

  const std::filesystem::path& file() const { return file_; }
  const std::shared_ptr<const PixelBuffer>& pixelBuffer() const { return buffer_; }

  bool operator==(const Image& other) const { return file_ == other.file_ && buffer_ == other.buffer_; }

 private:
  std::filesystem::path file_;
  std::shared_ptr<const PixelBuffer> buffer_;
};

// Distances from the edges of a scrolling area to its content, in points;
// negative values pull the content under the edge.
struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// A linear two-colour gradient painted behind a view's content, from the
// start point to the end point in unit coordinates of the view's bounds; it
// always covers the whole view, whatever size the view takes.
struct GradientLayer {
  Color startColor;
  Color endColor;
  double startX = 0, startY = 0.5;
  double endX = 1, endY = 0.5;
  bool operator==(const GradientLayer&) const = default;
};

enum class StatusBarStyle { defaultStyle, lightContent, darkContent };

// Blur styles of bar backgrounds, with the platform's raw values.
enum class BlurEffectStyle { extraLight = 0, light = 1, dark = 2, regular = 4, prominent = 5 };
