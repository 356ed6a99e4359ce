/*
 * Formats colours as text and builds images that hold either a file path or a shared pixel buffer,
 * without opening or decoding a picture here.
 */
#include "Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Bundle.h"

std::string Color::hex() const {
  // Clamping keeps a component at two hex digits, so the text and its terminator fill the ten
  // bytes exactly; 0.5 becomes 127.5, rounds to 128 and prints as "80".
  auto byte = [](double component) {
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
  };
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(red), byte(green), byte(blue), byte(alpha));
  return text;
}

std::optional<Image> Image::named(std::string_view name) {
  for (const char* extension : {"png", "jpg"}) {
    if (auto file = Bundle::main().url(name, extension)) return fromFile(*file);
  }
  return std::nullopt;
}

Image Image::fromFile(std::filesystem::path file) {
  Image image;
  image.file_ = std::move(file);
  return image;
}

Image Image::fromPixelBuffer(std::shared_ptr<const PixelBuffer> buffer) {
  Image image;
  image.buffer_ = std::move(buffer);
  return image;
}
