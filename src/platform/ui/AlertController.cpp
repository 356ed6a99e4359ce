#include "AlertController.h"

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
  AlertAction action = actions_[index];
  dismiss(true, [action] {
    if (action.handler) action.handler(action);
  });
}
