#pragma once

#include <filesystem>
#include <vector>

#include "ActivityViewController.h"

// A screen that can offer files in the share sheet. Adopted by screens
// (ViewController subclasses) only; one implementation serves them all.
class CanShareFiles {
 public:
  virtual ~CanShareFiles() = default;

  // Presents the share sheet over the adopting screen, animated, for `files`,
  // never offering to assign them to a contact; `completion` receives the
  // sheet's outcome once it has closed, whatever the user did.
  void shareFiles(const std::vector<std::filesystem::path>& files,
                  ActivityViewController::CompletionWithItemsHandler completion);
};
