#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "View.h"

// The small views every screen is made of. Each is a typed face over the
// property bag of View, so the renderer needs to know only property names.

class Label : public View {
 public:
  std::string kind() const override { return "Label"; }
  std::string text() const { return stringProperty("text"); }
  void setText(std::string text) { setProperty("text", std::move(text)); }
};

class ImageView : public View {
 public:
  std::string kind() const override { return "ImageView"; }
  std::optional<Image> image() const;
  void setImage(std::optional<Image> image);
};

// A bar filled to a fraction: how far along, or how much of a whole.
class ProgressView : public View {
 public:
  std::string kind() const override { return "ProgressView"; }
  // 0 to 1.
  double progress() const;
  // Clamped to 0...1; not-a-number reads as 0.
  void setProgress(double progress);
};

enum class ControlState { normal };

// A button: a title and the actions its taps send while it is enabled.
class Button : public View {
 public:
  Button() { setProperty("enabled", true); }
  std::string kind() const override { return "Button"; }

  std::string title(ControlState state = ControlState::normal) const;
  void setTitle(std::string title, ControlState state = ControlState::normal);
  bool isEnabled() const { return boolProperty("enabled"); }
  void setEnabled(bool enabled) { setProperty("enabled", enabled); }
  // Whether what the button stands for is on or chosen now (a filter, a
  // whistle that sounds).
  bool isSelected() const { return boolProperty("selected"); }
  void setSelected(bool selected) { setProperty("selected", selected); }

  void addAction(std::function<void()> action) { actions_.push_back(std::move(action)); }
  // A tap: sends the actions when enabled, nothing otherwise.
  void sendActions();

 private:
  std::vector<std::function<void()>> actions_;
};

// An on/off switch; the user's change sends the value-changed actions.
class Switch : public View {
 public:
  std::string kind() const override { return "Switch"; }
  bool isOn() const { return boolProperty("on"); }
  // Programmatic change: never sends the actions.
  void setOn(bool on, bool animated);
  bool lastChangeAnimated() const { return boolProperty("animated"); }
  void addValueChangedAction(std::function<void()> action) { actions_.push_back(std::move(action)); }
  // The user flipped the switch to `on`.
  void userToggle(bool on);

 private:
  std::vector<std::function<void()>> actions_;
};

class ActivityIndicator : public View {
 public:
  std::string kind() const override { return "ActivityIndicator"; }
  bool isAnimating() const { return boolProperty("animating"); }
  void startAnimating() { setProperty("animating", true); }
  void stopAnimating() { setProperty("animating", false); }
};
