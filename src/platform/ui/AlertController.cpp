/*
 * Holds an alert's actions and runs the chosen one once the alert is dismissed. Buttons and keys
 * both end in chooseAction with an index, which stays valid because actions are only ever
 * appended.
 */
#include "AlertController.h"

#include <algorithm>

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle preferredStyle)
    : ViewController("UIAlertController"), message_(std::move(message)), preferredStyle_(preferredStyle) {
  setTitle(std::move(title));
}

void AlertController::addAction(AlertAction action) {
  actions_.push_back(std::move(action));
  notify("actions");
}

void AlertController::chooseAction(std::size_t index) {
  if (index >= actions_.size()) return;
  // The closure holds its own copy of the action, so the handler does not depend on the alert
  // still existing.
  AlertAction action = actions_[index];
  dismiss(true, [action] {
    if (action.handler) action.handler(action);
  });
}

std::vector<KeyCommand> AlertController::keyCommands() {
  std::vector<KeyCommand> commands;
  // The weak reference keeps a stored command from prolonging the alert's life; once the alert is
  // gone, the command does nothing.
  auto choose = [weak = weak_from_this()](std::size_t index) {
    return [weak, index] {
      if (auto self = std::static_pointer_cast<AlertController>(weak.lock())) self->chooseAction(index);
    };
  };
  auto cancel = std::find_if(actions_.begin(), actions_.end(),
                             [](const AlertAction& action) { return action.style == AlertActionStyle::cancel; });
  if (cancel != actions_.end()) {
    // With cancel second of three actions, the offset makes Esc choose index 1.
    commands.push_back({KeyInput::escape, kKeyModifierNone, cancel->title, choose(cancel - actions_.begin())});
  } else if (actions_.size() == 1) {
    commands.push_back({KeyInput::escape, kKeyModifierNone, actions_[0].title, choose(0)});
  }
  if (actions_.size() == 1) commands.push_back({KeyInput::enter, kKeyModifierNone, actions_[0].title, choose(0)});
  return commands;
}
