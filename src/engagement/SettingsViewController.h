#pragma once

#include "Controls.h"
#include "ViewController.h"

// The settings screen, reached from the scan screen's settings button.
// For now it shows its title only; its rows come with their own work.
class SettingsViewController : public ViewController {
 public:
  static constexpr const char* kClassName = "SettingsViewController";
  SettingsViewController() : ViewController(kClassName) { setTitle("Settings"); }
};
