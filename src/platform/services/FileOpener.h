#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Hands a file to another of the desktop's applications ("Open With…").
// Where the desktop offers a choice (the XDG desktop portal's OpenURI, which
// the front end installs), the desktop asks the user which application;
// elsewhere xdg-open opens the file with the default application for its
// type, which defaultApplicationName() names beforehand. Tests install their
// own. Main queue.
class FileOpener {
 public:
  virtual ~FileOpener() = default;

  static std::shared_ptr<FileOpener> shared();
  // nullptr: back to xdg-open.
  static void install(std::shared_ptr<FileOpener> opener);

  // Whether the desktop lets the user choose the application.
  virtual bool offersChoice() const = 0;
  // The application that opens `file` without a choice, as the desktop
  // names it ("Image Viewer"); none when nothing is set up to open it.
  virtual std::optional<std::string> defaultApplicationName(const std::filesystem::path& file) const = 0;
  enum class Outcome { opened, cancelled, failed };
  using Completion = std::function<void(Outcome outcome)>;
  // Opens `file`; `completion` runs once, on the main queue, when the desktop
  // has taken it, refused it, or the user has cancelled the choice.
  virtual void open(const std::filesystem::path& file, Completion completion) = 0;
};

// xdg-open through URLOpener, the default application found by xdg-mime and
// named by its menu entry (the user's language where the entry has it).
class XdgFileOpener final : public FileOpener {
 public:
  bool offersChoice() const override { return false; }
  std::optional<std::string> defaultApplicationName(const std::filesystem::path& file) const override;
  void open(const std::filesystem::path& file, Completion completion) override;
};

// A file: address with every byte outside the unreserved set and "/"
// percent-encoded, so a name can never be read as something else.
std::string fileURL(const std::filesystem::path& file);
