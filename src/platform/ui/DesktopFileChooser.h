#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FolderListing.h"

// Whether a chooser picks an existing file or names one to write.
enum class FileChooserMode { open, save };

// The desktop's own file chooser (GNOME's, KDE's, a sandbox's), where the
// session has one. The front end installs it; without one, or when it turns
// out to be unavailable, the app uses its own chooser. Main queue.
class DesktopFileChooser {
 public:
  struct Request {
    FileChooserMode mode = FileChooserMode::open;
    std::string title;
    std::string acceptLabel;              // "Open", "Save"
    std::filesystem::path currentFolder;  // where the chooser starts
    std::string currentName;              // saving: the suggested name
    std::vector<FileTypeFilter> filters;  // the first is the one shown first
  };
  enum class Outcome {
    chosen,      // `file` is what the user chose (and, saving, agreed to replace)
    cancelled,   // the user closed the chooser
    unavailable  // there is no desktop chooser after all, or it failed
  };
  struct Response {
    Outcome outcome = Outcome::unavailable;
    std::filesystem::path file;
  };
  using Completion = std::function<void(const Response&)>;

  virtual ~DesktopFileChooser() = default;

  // Shows the chooser. `completion` runs once, on the main queue, never
  // inside this call.
  virtual void run(const Request& request, Completion completion) = 0;
  // Closes the chooser of a request still open; its completion is not called.
  virtual void close() = 0;

  // The installed chooser, or none.
  static std::shared_ptr<DesktopFileChooser> shared();
  static void install(std::shared_ptr<DesktopFileChooser> chooser);
};
