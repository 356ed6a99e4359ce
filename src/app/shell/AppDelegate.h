#pragma once

#include "Application.h"

// The application's delegate: the launch sequence that sets up the services
// every screen relies on, once per process, before any screen exists.
class AppDelegate : public ApplicationDelegate {
 public:
  const std::string memento = "PLEASE UNIVERSE! MAKE THIS APP A GREAT JOY TO PEOPLE OF THIS WORLD!";

  bool didFinishLaunchingWithOptions(Application& application,
                                     const std::map<std::string, std::string>& launchOptions) override;
};
