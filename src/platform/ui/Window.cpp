/*
 * Shows one root screen and drives its appearance calls. A root set before makeKeyAndVisible() is
 * only stored; its appearance hooks start when the window is shown. On a visible window the
 * outgoing root goes through both halves at once, while the incoming one gets its second half on a
 * later turn of the main queue.
 */
#include "Window.h"

#include "Application.h"
#include "DispatchQueue.h"

Window::Window(std::shared_ptr<WindowScene> windowScene) : scene_(std::move(windowScene)) {}

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
  if (root == root_) return;
  auto old = std::move(root_);
  root_ = std::move(root);
  if (visible_) {
    if (old) {
      old->beginAppearanceTransition(false, false);
      old->endAppearanceTransition();
    }
    if (root_) {
      root_->beginAppearanceTransition(true, false);
      finishAppearing();
    }
  }
  notify("root");
}

void Window::makeKeyAndVisible() {
  // Done on a repeated call too, so a window already visible can become key again.
  Application::shared().setKeyWindow(shared_from_this());
  if (visible_) return;
  visible_ = true;
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    finishAppearing();
  }
  notify("visible");
}

void Window::finishAppearing() {
  // The root may be replaced before the next turn of the main queue; only the
  // root still shown then has appeared.
  DispatchQueue::main()->async([weak = weak_from_this(), root = root_] {
    // Held weakly, so the queued block does not keep the window alive; without a window nothing
    // has appeared.
    auto self = weak.lock();
    if (self && self->root_ == root) root->endAppearanceTransition();
  });
}

int Window::addObserver(Observer observer) {
  int token = nextObserverToken_++;
  observers_.emplace(token, std::move(observer));
  return token;
}

void Window::removeObserver(int token) { observers_.erase(token); }

void Window::notify(const std::string& change) {
  auto observers = observers_;
  for (auto& [token, observer] : observers) observer(change);
}
