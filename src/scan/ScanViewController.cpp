#include "ScanViewController.h"

#include "MainStoryboard.h"
#include "NavigationController.h"
#include "SettingsViewController.h"

ScanViewController::ScanViewController() : ViewController(kClassName) {}

void ScanViewController::loadView() {
  ViewController::loadView();
  videoPreviewView = std::make_shared<View>();
  scanAreaView = std::make_shared<View>();
  scanAreaView->setHidden(true);
  connectOutlet("videoPreviewView", videoPreviewView);
  connectOutlet("scanAreaView", scanAreaView);
  connectAction("scanTapped", &ScanViewController::scanTapped);
  connectAction("fromPhotosTapped", &ScanViewController::fromPhotosTapped);
  connectAction("whistleTapped", &ScanViewController::whistleTapped);
  connectAction("settingsTapped", &ScanViewController::settingsTapped);
}

void ScanViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
}

void ScanViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void ScanViewController::settingsTapped() {
  if (auto navigation = navigationController()) {
    navigation->pushViewController(instantiateFromMainStoryboard<SettingsViewController>(), true);
  }
}
