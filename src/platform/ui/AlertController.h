#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ViewController.h"

enum class AlertActionStyle { defaultStyle = 0, cancel = 1, destructive = 2 };
enum class AlertControllerStyle { actionSheet = 0, alert = 1 };

struct AlertAction {
  std::string title;
  AlertActionStyle style = AlertActionStyle::defaultStyle;
  std::function<void(const AlertAction&)> handler;
};

// A modal message with buttons. Choosing an action dismisses the alert and
// then runs the action's handler.
class AlertController : public ViewController {
 public:
  AlertController(std::string title, std::string message, AlertControllerStyle preferredStyle);

  const std::string& message() const { return message_; }
  AlertControllerStyle preferredStyle() const { return preferredStyle_; }
  void addAction(AlertAction action);
  const std::vector<AlertAction>& actions() const { return actions_; }

  // The user chose the action at `index` (the renderer or a test).
  void chooseAction(std::size_t index);

  // Esc chooses the cancel action (or the only one); Enter the only action.
  // An alert with a choice to make never guesses it from Enter.
  std::vector<KeyCommand> keyCommands() override;

 private:
  std::string message_;
  AlertControllerStyle preferredStyle_;
  std::vector<AlertAction> actions_;
};
