/*
 * Keeps a view's state as named values in one map and tells observers the name of each value that
 * changes. Typed accessors read through property() and fall back to a default when the entry is
 * absent or holds another type. Writes go through setProperty(), which stores the value before
 * notify() runs, so an observer already reads the new one. transition() uses the same path to
 * announce an animation before its changes are made.
 */
#include "View.h"

#include "DispatchQueue.h"

double View::alpha() const {
  const auto& value = property("alpha");
  if (auto* number = std::get_if<double>(&value)) return *number;
  return 1.0;
}

std::optional<Color> View::backgroundColor() const {
  const auto& value = property("backgroundColor");
  if (auto* color = std::get_if<Color>(&value)) return *color;
  return std::nullopt;
}

std::optional<GradientLayer> View::gradientLayer() const {
  auto* start = std::get_if<Color>(&property("gradientStartColor"));
  auto* end = std::get_if<Color>(&property("gradientEndColor"));
  if (!start || !end) return std::nullopt;
  auto number = [this](const char* name) {
    auto* value = std::get_if<double>(&property(name));
    return value ? *value : 0.0;
  };
  return GradientLayer{*start, *end, number("gradientStartX"), number("gradientStartY"), number("gradientEndX"),
                       number("gradientEndY")};
}

void View::setGradientLayer(const std::optional<GradientLayer>& layer) {
  // Clearing the colours is enough, since gradientLayer() needs both; the old geometry stays in
  // the map.
  if (!layer) {
    setProperty("gradientStartColor", std::monostate{});
    setProperty("gradientEndColor", std::monostate{});
    return;
  }
  // The geometry first: the renderer starts drawing once both colours are set.
  setProperty("gradientStartX", layer->startX);
  setProperty("gradientStartY", layer->startY);
  setProperty("gradientEndX", layer->endX);
  setProperty("gradientEndY", layer->endY);
  setProperty("gradientStartColor", layer->startColor);
  setProperty("gradientEndColor", layer->endColor);
}

const PropertyValue& View::property(const std::string& name) const {
  // Returned by reference, so it has to outlive the call; it holds monostate, which makes each
  // typed read take its default.
  static const PropertyValue kNone;
  auto it = properties_.find(name);
  return it == properties_.end() ? kNone : it->second;
}

int View::addObserver(Observer observer) {
  int token = nextObserverToken_++;
  observers_.emplace(token, std::move(observer));
  return token;
}

void View::removeObserver(int token) { observers_.erase(token); }

void View::addTapGestureRecognizer(std::function<void()> action) { tapActions_.push_back(std::move(action)); }

void View::tap() {
  // Copy: an action may add recognisers or release this view.
  auto actions = tapActions_;
  auto keepAlive = shared_from_this();
  for (auto& action : actions) action();
}

void View::transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                      const std::function<void()>& animations, std::function<void(bool)> completion) {
  if (view) {
    // At 16 records the oldest goes before the new one is added, so the 17th transition leaves
    // records 2 to 17.
    if (view->transitions_.size() == kKeptTransitions) view->transitions_.erase(view->transitions_.begin());
    view->transitions_.push_back({duration, options});
    ++view->transitionCount_;
    view->setProperty("transitionDuration", duration);
    // The count differs each time, so it notifies even when the duration repeats: two 0.3 s
    // transitions change the duration once but the count twice. Set last, so its observers read
    // the right duration.
    view->setProperty("transitionCount", static_cast<double>(view->transitionCount_));
  }
  if (animations) animations();
  // Also runs without a view or animations, still after the full duration.
  if (completion) {
    DispatchQueue::main()->asyncAfter(duration, [completion = std::move(completion)] { completion(true); });
  }
}

void View::setProperty(const std::string& name, PropertyValue value) {
  auto it = properties_.find(name);
  // setHidden(true) twice notifies once, but a first setHidden(false) does notify, as there is no
  // entry yet to equal.
  if (it != properties_.end() && it->second == value) return;
  properties_[name] = std::move(value);
  notify(name);
}

bool View::boolProperty(const std::string& name) const {
  const auto& value = property(name);
  if (auto* flag = std::get_if<bool>(&value)) return *flag;
  return false;
}

std::string View::stringProperty(const std::string& name) const {
  const auto& value = property(name);
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  return {};
}

void View::notify(const std::string& property) {
  // Copy: an observer may remove itself.
  auto observers = observers_;
  // An observer removed during this round is still called in it; one added during it is not.
  for (auto& [token, observer] : observers) observer(property);
}
