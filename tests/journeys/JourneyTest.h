#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RealApp.h"

// One journey: a private X server, a fresh home, the real app. Addresses the
// app opens go to a stand-in `xdg-open` that writes them to a log, so no
// browser or viewer starts. When a journey fails, its last screen and the
// app's console are kept under build/journeys/<test>/.
class JourneyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Taps through the three onboarding pages to the scan screen.
  void finishOnboarding();
  // Marks the onboarding as seen, as a finished first launch would.
  void skipOnboarding();
  // Every address handed to xdg-open so far, oldest first.
  std::vector<std::string> openedAddresses() const;
  // Lines the app wrote to stderr that a user would see in a terminal.
  std::vector<std::string> consoleComplaints() const;
  // Installs a stand-in program `name` for the app, run by the shell with `script`.
  void installTool(const std::string& name, const std::string& script);

  std::filesystem::path home_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<RealApp> app_;
};

// A photo of the shared set, e.g. sharedPhoto("dogs/beagle").
std::filesystem::path sharedPhoto(const std::string& folder);
