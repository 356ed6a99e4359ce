#pragma once

#include <functional>
#include <string>

#include "View.h"

// A short word over a screen that goes by itself: what just happened and
// needs no answer ("Copied"), or what can still be taken back for a few
// seconds ("Scan deleted" with "Undo"). One notice at a time: a new one
// replaces the one shown, and its action with it. Hidden until shown.
//
// Main queue. The hiding is queued on the main queue, so a test sees it on
// its manual clock.
class NoticeView : public View {
 public:
  // Long enough to read a word or two.
  static constexpr double kShortDuration = 2.0;
  // Long enough to find the button and change one's mind.
  static constexpr double kUndoDuration = 6.0;

  // A tap on the notice is a tap on its action button.
  NoticeView() {
    setHidden(true);
    addTapGestureRecognizer([this] { performAction(); });
  }
  std::string kind() const override { return "Notice"; }

  std::string text() const { return stringProperty("text"); }
  // The action's button title; empty when the notice has none.
  std::string actionTitle() const { return stringProperty("actionTitle"); }

  // Shows `text` for `duration` seconds, with a button `actionTitle` that
  // runs `action` once when there is one.
  void show(std::string text, double duration, std::string actionTitle = "", std::function<void()> action = nullptr);
  // The action's button: runs the action (once) and hides the notice.
  void performAction();
  void hide();

 private:
  unsigned shown_ = 0;
  std::function<void()> action_;
};
