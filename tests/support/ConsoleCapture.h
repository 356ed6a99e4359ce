#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Console.h"

// Collects the console lines printed while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  std::vector<std::string> lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  Console::Sink previous_;
};
