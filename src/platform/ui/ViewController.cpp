/*
 * Builds a screen's view on first use, runs its appearance hooks and modal presentation, and
 * reports changes to observers by name. An appearance change comes in two halves:
 * beginAppearanceTransition() runs the "will" hook at once, and endAppearanceTransition() later
 * sets visible_ and runs the "did" hook. present() and dismiss() update the links between the two
 * screens, begin the change, and leave its second half and the completion to afterTransition().
 */
#include "ViewController.h"

#include "Console.h"
#include "DispatchQueue.h"

// connections_ reads the member, as the parameter has been moved from by then; className_ must
// stay declared before it.
ViewController::ViewController(std::string className)
    : className_(std::move(className)), connections_(className_) {}

const std::shared_ptr<View>& ViewController::view() {
  loadViewIfNeeded();
  return view_;
}

void ViewController::loadViewIfNeeded() {
  if (view_) return;
  loadView();
  if (!view_) view_ = std::make_shared<View>();
  // view_ is set by now, so viewDidLoad() may call view() without loading again.
  viewDidLoad();
}

void ViewController::loadView() { view_ = std::make_shared<View>(); }

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  loadViewIfNeeded();
  // Both values are kept for endAppearanceTransition(), which takes no arguments and picks its
  // hook from them.
  appearing_ = isAppearing;
  appearanceAnimated_ = animated;
  if (isAppearing) {
    viewWillAppear(animated);
    viewDidLayoutSubviews();
  } else {
    viewWillDisappear(animated);
  }
}

void ViewController::endAppearanceTransition() {
  auto keepAlive = shared_from_this();
  visible_ = appearing_;
  notify("visible");
  if (appearing_) {
    viewDidAppear(appearanceAnimated_);
  } else {
    viewDidDisappear(appearanceAnimated_);
  }
}

void ViewController::sendAction(const std::string& name) { connections_.sendAction(name); }

void ViewController::setTitle(std::string title) {
  title_ = std::move(title);
  notify("title");
}

void ViewController::setRightBarButtonItem(BarButtonItem item) {
  rightBarButtonItem_ = std::move(item);
  notify("rightBarButtonItem");
}

void ViewController::present(std::shared_ptr<ViewController> viewController, bool animated,
                             std::function<void()> completion) {
  if (!viewController) return;
  // presented_ is set before the animation starts, so a second call during its 0.3 s is refused
  // too, and that call's completion is not run.
  if (presented_) {
    Console::print("Attempt to present " + viewController->className() + " on " + className_ +
                   " which is already presenting " + presented_->className());
    return;
  }
  presented_ = viewController;
  viewController->presenting_ = weak_from_this();
  notify("presented");
  viewController->beginAppearanceTransition(true, animated);
  afterTransition(animated, kModalTransitionDuration, [viewController, completion = std::move(completion)] {
    viewController->endAppearanceTransition();
    if (completion) completion();
  });
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
  auto keepAlive = shared_from_this();
  // What this screen presented goes first: if A shows B and B shows C, B's dismiss() removes C,
  // and a second one removes B through A.
  std::shared_ptr<ViewController> presenter = presented_ ? keepAlive : presenting_.lock();
  if (!presenter || !presenter->presented_) {
    if (completion) DispatchQueue::main()->async(std::move(completion));
    return;
  }
  // The presenter lets go here; this pointer and the queued block keep the screen alive until its
  // "did" hook has run.
  auto dismissed = std::move(presenter->presented_);
  presenter->presented_.reset();
  dismissed->presenting_.reset();
  dismissed->beginAppearanceTransition(false, animated);
  presenter->notify("presented");
  afterTransition(animated, kModalTransitionDuration, [dismissed, completion = std::move(completion)] {
    dismissed->endAppearanceTransition();
    if (completion) completion();
  });
}

int ViewController::addObserver(Observer observer) {
  int token = nextObserverToken_++;
  observers_.emplace(token, std::move(observer));
  return token;
}

void ViewController::removeObserver(int token) { observers_.erase(token); }

void ViewController::afterTransition(bool animated, double duration, std::function<void()> then) {
  if (animated) {
    DispatchQueue::main()->asyncAfter(duration, std::move(then));
  } else {
    // Completions never run inside the call that asked for them.
    DispatchQueue::main()->async(std::move(then));
  }
}

void ViewController::notify(const std::string& change) {
  auto observers = observers_;
  for (auto& [token, observer] : observers) observer(change);
}
