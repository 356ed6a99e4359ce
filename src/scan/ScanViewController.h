#pragma once

#include <memory>

#include "Controls.h"
#include "ViewController.h"

// The main screen: the live camera picture with the dog indicator, the scan
// button and the photo, whistle and settings buttons. Main queue.
// For now it draws its camera area and buttons and opens the settings
// screen; scanning joins it with the capture and recognition work.
class ScanViewController : public ViewController {
 public:
  static constexpr const char* kClassName = "ScanViewController";

  ScanViewController();

  std::shared_ptr<View> videoPreviewView;
  std::shared_ptr<View> scanAreaView;

  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::lightContent; }

  void scanTapped() {}
  void fromPhotosTapped() {}
  void whistleTapped() {}
  void settingsTapped();

 protected:
  void loadView() override;
};
