/*
 * Shows a notice and hides it after a delay, using the counter shown_ to tell an outdated timer
 * from the current one.
 */
#include "NoticeView.h"

#include <memory>

#include "DispatchQueue.h"

void NoticeView::show(std::string text, double duration, std::string actionTitle, std::function<void()> action) {
  unsigned shown = ++shown_;
  action_ = std::move(action);
  setProperty("text", std::move(text));
  setProperty("actionTitle", action_ ? std::move(actionTitle) : std::string());
  setHidden(false);
  std::weak_ptr<View> weak = shared_from_this();
  DispatchQueue::main()->asyncAfter(duration, [weak, shown] {
    auto self = std::static_pointer_cast<NoticeView>(weak.lock());
    if (self && self->shown_ == shown) self->hide();
  });
}

void NoticeView::performAction() {
  // Taken out first because hide() clears action_; run last, so a notice the action shows is not
  // hidden again here.
  auto action = std::move(action_);
  action_ = nullptr;
  hide();
  if (action) action();
}

void NoticeView::hide() {
  ++shown_;
  action_ = nullptr;
  setHidden(true);
}
