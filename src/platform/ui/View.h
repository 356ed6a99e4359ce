#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Graphics.h"

// What a view property can hold. The renderer reads properties by name, so a
// view needs no renderer-specific code.
using PropertyValue = std::variant<std::monostate, bool, double, std::string, Image, Color>;

// Transition options with the platform's raw values.
enum class AnimationOptions : std::uint32_t {
  none = 0,
  transitionCrossDissolve = 0x500000,
};

// One view transition as it was asked for; kept so tests and the renderer
// can see how a change was animated.
struct TransitionRecord {
  double duration = 0;
  AnimationOptions options = AnimationOptions::none;
};

// A retained view: a bag of named properties that notifies observers on every
// change. Lives on the main queue; the renderer observes it and draws it.
// Subclasses (Label, Button, ...) add typed accessors over the bag.
class View : public std::enable_shared_from_this<View> {
 public:
  using Observer = std::function<void(const std::string& property)>;

  View() = default;
  virtual ~View() = default;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The kind the renderer draws ("View", "Label", "Button", ...).
  virtual std::string kind() const { return "View"; }

  bool isHidden() const { return boolProperty("hidden"); }
  void setHidden(bool hidden) { setProperty("hidden", hidden); }
  double alpha() const;
  void setAlpha(double alpha) { setProperty("alpha", alpha); }
  std::optional<Color> backgroundColor() const;
  void setBackgroundColor(Color color) { setProperty("backgroundColor", color); }

  // Whether content outside the view's bounds is cut off.
  bool clipsToBounds() const { return boolProperty("clipsToBounds"); }
  void setClipsToBounds(bool clips) { setProperty("clipsToBounds", clips); }
  // The gradient drawn behind the view's content; none draws no gradient.
  std::optional<GradientLayer> gradientLayer() const;
  void setGradientLayer(const std::optional<GradientLayer>& layer);

  const PropertyValue& property(const std::string& name) const;
  const std::map<std::string, PropertyValue>& properties() const { return properties_; }

  // Returns a token for removeObserver.
  int addObserver(Observer observer);
  void removeObserver(int token);

  // Tap recognisers: each runs on a tap of the view, in the order added.
  void addTapGestureRecognizer(std::function<void()> action);
  bool hasTapGestureRecognizer() const { return !tapActions_.empty(); }
  // A tap from the renderer or a test.
  void tap();

  // Runs `animations` as one visual change of `view` over `duration` seconds
  // with `options`, then queues `completion(true)` on the main queue once the
  // duration has passed. The renderer is told before the changes are made, so
  // it can keep the old look and dissolve it into the new one.
  static void transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                         const std::function<void()>& animations,
                         std::function<void(bool finished)> completion = nullptr);
  // The latest transitions, oldest first: at most kKeptTransitions, so a
  // screen that animates for hours does not grow. transitionCount() counts
  // every one since the view was made.
  const std::vector<TransitionRecord>& transitions() const { return transitions_; }
  std::size_t transitionCount() const { return transitionCount_; }
  static constexpr std::size_t kKeptTransitions = 16;

 protected:
  void setProperty(const std::string& name, PropertyValue value);
  bool boolProperty(const std::string& name) const;
  std::string stringProperty(const std::string& name) const;

 private:
  void notify(const std::string& property);

  std::map<std::string, PropertyValue> properties_;
  std::map<int, Observer> observers_;
  int nextObserverToken_ = 0;
  std::vector<std::function<void()>> tapActions_;
  std::vector<TransitionRecord> transitions_;
  std::size_t transitionCount_ = 0;
};
