#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The clipboard the user pastes from. The front end installs the desktop's
// clipboard; the built-in one only remembers what was copied (the CLI,
// tests). Main queue.
class Pasteboard {
 public:
  virtual ~Pasteboard() = default;

  // The installed clipboard; never null.
  static std::shared_ptr<Pasteboard> general();
  // Installs `pasteboard` (null: back to the built-in one).
  static void install(std::shared_ptr<Pasteboard> pasteboard);

  // Puts the picture in `file` on the clipboard; false when the file is no
  // readable picture or the clipboard refused it.
  virtual bool setImageFromFile(const std::filesystem::path& file);
  // The picture file copied last through this object, if any.
  std::optional<std::filesystem::path> imageFile() const { return imageFile_; }
  // Puts `text` on the clipboard (an address to paste elsewhere).
  virtual void setString(const std::string& text) { string_ = text; }
  // The text copied last through this object, if any.
  std::optional<std::string> string() const { return string_; }

 protected:
  std::optional<std::filesystem::path> imageFile_;
  std::optional<std::string> string_;
};
