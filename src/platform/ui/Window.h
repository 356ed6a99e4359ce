#pragma once

#include <functional>
#include <map>
#include <memory>

#include "ViewController.h"

class WindowScene;

// The app's window: shows one root screen. Owns the root; the renderer
// observes it to know what to draw.
class Window : public std::enable_shared_from_this<Window> {
 public:
  using Observer = std::function<void(const std::string& change)>;

  explicit Window(std::shared_ptr<WindowScene> windowScene);

  std::shared_ptr<WindowScene> windowScene() const { return scene_.lock(); }
  const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
  // Replaces the root at once (no animation); a visible window makes the old
  // root disappear and the new one appear.
  void setRootViewController(std::shared_ptr<ViewController> root);
  // Shows the window and makes it the app's key window.
  void makeKeyAndVisible();
  bool isVisible() const { return visible_; }

  int addObserver(Observer observer);
  void removeObserver(int token);

 private:
  void notify(const std::string& change);
  void finishAppearing();

  std::weak_ptr<WindowScene> scene_;
  std::shared_ptr<ViewController> root_;
  bool visible_ = false;
  std::map<int, Observer> observers_;
  int nextObserverToken_ = 0;
};
