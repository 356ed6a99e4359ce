#pragma once

#include <memory>

#include "Console.h"
#include "Storyboard.h"

// A new screen of class T from the storyboard "Main", found by T's plain class
// name (T::kClassName). A missing entry or one of another class is a
// programming error that stops the program.
template <typename T>
std::shared_ptr<T> instantiateFromMainStoryboard() {
  auto screen = Storyboard::named("Main").instantiateViewController(T::kClassName);
  auto typed = std::dynamic_pointer_cast<T>(screen);
  if (!typed) Console::fatal(std::string("storyboard entry \"") + T::kClassName + "\" is of another class");
  return typed;
}
