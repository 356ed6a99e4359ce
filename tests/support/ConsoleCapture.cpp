/*
 * Takes over the console sink, copies each line under a mutex and puts the former sink back at the
 * end.
 */
#include "ConsoleCapture.h"

ConsoleCapture::ConsoleCapture() {
  previous_ = Console::setSink([this](std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

ConsoleCapture::~ConsoleCapture() { Console::setSink(std::move(previous_)); }

std::vector<std::string> ConsoleCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}
