#pragma once

#include <functional>
#include <string>
#include <vector>

#include "View.h"

// A one-line text entry. The user's edits (userSetText) send the
// editing-changed actions; programmatic changes never do. Main queue.
class TextField : public View {
 public:
  std::string kind() const override { return "TextField"; }
  std::string text() const { return stringProperty("text"); }
  void setText(std::string text) { setProperty("text", std::move(text)); }
  std::string placeholder() const { return stringProperty("placeholder"); }
  void setPlaceholder(std::string placeholder) { setProperty("placeholder", std::move(placeholder)); }

  void addEditingChangedAction(std::function<void()> action) { actions_.push_back(std::move(action)); }
  // The user entered `text` (the renderer or a test).
  void userSetText(std::string text);

 private:
  std::vector<std::function<void()>> actions_;
};

// A text entry of several lines (a message); otherwise like a TextField.
class TextView : public TextField {
 public:
  std::string kind() const override { return "TextView"; }
};
