#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Controls.h"
#include "View.h"

// The named outlets and actions of an interface object (a screen or a row),
// as its layout refers to them. The layout and the object must agree: asking
// for a name the object lacks stops the program.
class Connections {
 public:
  // `owner` names the object in the message of a failed lookup.
  explicit Connections(std::string owner) : owner_(std::move(owner)) {}

  std::shared_ptr<View> outlet(const std::string& name) const;
  // The outlet, or none.
  std::shared_ptr<View> findOutlet(const std::string& name) const;
  const std::map<std::string, std::shared_ptr<View>>& outlets() const { return outlets_; }
  bool hasAction(const std::string& name) const { return actions_.count(name) > 0; }

  void connectOutlet(const std::string& name, std::shared_ptr<View> view) { outlets_[name] = std::move(view); }
  void disconnectOutlet(const std::string& name) { outlets_.erase(name); }
  void connectAction(const std::string& name, std::function<void()> action) { actions_[name] = std::move(action); }
  // Runs the named action; it may replace the connections while it runs.
  void sendAction(const std::string& name) const;

  // An action that calls `method` on `owner` while it exists, holding it
  // weakly and keeping it alive while the method runs.
  template <typename T>
  static std::function<void()> weakAction(const std::shared_ptr<T>& owner, void (T::*method)()) {
    return [weak = std::weak_ptr<T>(owner), method] {
      if (auto self = weak.lock()) ((*self).*method)();
    };
  }
  // Connects `name` to such an action; with a `sender`, the button's taps
  // send it too, while the button is enabled.
  template <typename T>
  void connectAction(const std::string& name, const std::shared_ptr<T>& owner, void (T::*method)(),
                     const std::shared_ptr<Button>& sender) {
    auto action = weakAction(owner, method);
    if (sender) sender->addAction(action);
    connectAction(name, std::move(action));
  }

 private:
  std::string owner_;
  std::map<std::string, std::shared_ptr<View>> outlets_;
  std::map<std::string, std::function<void()>> actions_;
};
