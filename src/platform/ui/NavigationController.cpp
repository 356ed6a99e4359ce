/*
 * Keeps a stack of screens and passes appearance on to them in begin and end pairs. A push or pop
 * changes the stack and announces it first, then starts both screens' transitions and ends them
 * through afterTransition. When the whole controller appears or disappears, the top screen follows
 * through the four view methods.
 */
#include "NavigationController.h"

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController,
                                           std::string className)
    : ViewController(std::move(className)) {
  // The root is not adopted here, because shared_from_this needs an owning shared_ptr and none
  // exists during construction; viewWillAppear does it.
  if (rootViewController) stack_.push_back(std::move(rootViewController));
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

void NavigationController::adopt(const std::shared_ptr<ViewController>& child) {
  child->navigationController_ = std::static_pointer_cast<NavigationController>(shared_from_this());
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> viewController, bool animated) {
  if (!viewController) return;
  // Must be read before the push, after which the top is the new screen.
  auto previous = topViewController();
  adopt(viewController);
  stack_.push_back(viewController);
  notify("stack");
  // Off screen just the stack changes; viewWillAppear later starts the appearance of whichever
  // screen is on top by then.
  if (!isVisible()) return;
  if (previous) previous->beginAppearanceTransition(false, animated);
  viewController->beginAppearanceTransition(true, animated);
  afterTransition(animated, kPushTransitionDuration, [previous, viewController] {
    if (previous) previous->endAppearanceTransition();
    viewController->endAppearanceTransition();
  });
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  if (stack_.size() < 2) return nullptr;
  auto popped = stack_.back();
  stack_.pop_back();
  auto revealed = stack_.back();
  notify("stack");
  if (isVisible()) {
    popped->beginAppearanceTransition(false, animated);
    revealed->beginAppearanceTransition(true, animated);
    // The captured pointers keep both screens alive until the transition ends, even the popped
    // one, which the stack no longer owns.
    afterTransition(animated, kPushTransitionDuration, [popped, revealed] {
      popped->endAppearanceTransition();
      revealed->endAppearanceTransition();
    });
  }
  return popped;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
  if (barHidden_ == hidden) return;
  barHidden_ = hidden;
  notify("navigationBarHidden");
}

void NavigationController::viewWillAppear(bool animated) {
  for (auto& child : stack_) adopt(child);
  if (auto top = topViewController()) top->beginAppearanceTransition(true, animated);
}

void NavigationController::viewDidAppear(bool) {
  if (auto top = topViewController()) top->endAppearanceTransition();
}

void NavigationController::viewWillDisappear(bool animated) {
  if (auto top = topViewController()) top->beginAppearanceTransition(false, animated);
}

void NavigationController::viewDidDisappear(bool) {
  if (auto top = topViewController()) top->endAppearanceTransition();
}

std::vector<KeyCommand> NavigationController::keyCommands() {
  // With just the root left there is no command, so Esc and Alt+Left stay unanswered here.
  if (stack_.size() < 2) return {};
  auto back = [weak = weak_from_this()] {
    if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->popViewController(true);
  };
  return {{KeyInput::escape, kKeyModifierNone, "Back", back}, {KeyInput::leftArrow, kKeyModifierAlternate, "Back", back}};
}
