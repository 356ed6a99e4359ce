#pragma once

#include "ScanResult.h"
#include "ViewController.h"

// The result screen: presents one ScanResult. Main queue; pushed by the scan
// screen on its navigation controller.
// For now it holds its result; its photo, name and rows come with their work.
class ScanResultViewController : public ViewController {
 public:
  static constexpr const char* kClassName = "ScanResultViewController";

  explicit ScanResultViewController(ScanResult scanResult)
      : ViewController(kClassName), scanResult(std::move(scanResult)) {}

  const ScanResult scanResult;
};
