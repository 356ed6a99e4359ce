#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "URLOpener.h"

// Remembers the addresses handed over instead of opening them. Answers
// canOpenURL as told: nothing when canOpen is false, else every scheme but
// the unhandled ones. Completions report `succeeds`, at once or, while
// holdCompletions is set, when the test calls them from `held`.
class RecordingURLOpener final : public URLOpener {
 public:
  bool canOpen = true;
  std::set<std::string> unhandledSchemes;
  bool succeeds = true;
  bool holdCompletions = false;
  std::vector<std::string> opened;
  std::vector<std::function<void(bool)>> held;

  bool canOpenURL(const std::string& url) override { return canOpen && !unhandledSchemes.count(urlScheme(url)); }
  void open(const std::string& url, std::function<void(bool)> completion) override {
    opened.push_back(url);
    if (!completion) return;
    if (holdCompletions) {
      held.push_back(std::move(completion));
    } else {
      completion(succeeds);
    }
  }
};
