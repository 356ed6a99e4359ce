#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ViewController.h"

// A named collection of screens created by identifier; the identifier is the
// screen's plain class name and the name of its layout file. The app shell
// registers the entries at start-up.
class Storyboard {
 public:
  using Factory = std::function<std::shared_ptr<ViewController>()>;

  // The storyboard `name`, created empty on first use.
  static Storyboard& named(std::string_view name);

  void registerViewController(std::string identifier, Factory factory);
  bool contains(std::string_view identifier) const;
  std::vector<std::string> identifiers() const;
  // A new screen for `identifier`; an unknown identifier is a programming
  // error that stops the program.
  std::shared_ptr<ViewController> instantiateViewController(std::string_view identifier) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};
