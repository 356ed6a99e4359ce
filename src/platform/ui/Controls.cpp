/*
 * Stores control state as named view properties and runs the actions of buttons and switches. A
 * property that is unset or of another type reads as no image or zero progress.
 */
#include "Controls.h"

#include <algorithm>

std::optional<Image> ImageView::image() const {
  const auto& value = property("image");
  if (auto* image = std::get_if<Image>(&value)) return *image;
  return std::nullopt;
}

void ImageView::setImage(std::optional<Image> image) {
  if (image) {
    setProperty("image", *image);
  } else {
    setProperty("image", std::monostate{});
  }
}

double ProgressView::progress() const {
  const auto& value = property("progress");
  if (auto* progress = std::get_if<double>(&value)) return *progress;
  return 0;
}

void ProgressView::setProgress(double progress) {
  // 1.7 is stored as 1 and -0.5 as 0; NaN fails the comparison and also becomes 0.
  setProperty("progress", progress > 0 ? std::min(progress, 1.0) : 0.0);
}

std::string Button::title(ControlState) const { return stringProperty("title"); }

void Button::setTitle(std::string title, ControlState) { setProperty("title", std::move(title)); }

void Button::sendActions() {
  if (!isEnabled()) return;
  // An action may drop the last other reference to the button or add actions, so both the button
  // and the list are held for the loop.
  auto keepAlive = shared_from_this();
  auto actions = actions_;
  for (auto& action : actions) action();
}

void Switch::setOn(bool on, bool animated) {
  // Set first, so `animated` already describes this change when `on` is stored. Unlike userToggle,
  // no actions run here.
  setProperty("animated", animated);
  setProperty("on", on);
}

void Switch::userToggle(bool on) {
  setProperty("animated", true);
  setProperty("on", on);
  auto keepAlive = shared_from_this();
  auto actions = actions_;
  for (auto& action : actions) action();
}
