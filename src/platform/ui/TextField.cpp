/*
 * Applies a user's edit to the text, then runs the editing-changed actions in the order they were
 * added.
 */
#include "TextField.h"

void TextField::userSetText(std::string text) {
  setText(std::move(text));
  auto keepAlive = shared_from_this();
  // Works on a copy, so an action may add further actions without upsetting the loop.
  auto actions = actions_;
  for (auto& action : actions) action();
}
