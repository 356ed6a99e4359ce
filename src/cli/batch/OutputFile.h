#pragma once

#include <filesystem>
#include <string_view>

#include "Result.h"

// A file that appears whole or not at all (a heat map, a resumed report):
// written to
// ".NAME.writing" beside it and moved into place by commit(), so an
// interrupted run never leaves half a file, and the earlier one stays until
// the new one is complete. Dropped without commit(), the temporary file goes;
// after a kill, the next write of the file reuses it. A new file gets the
// mode the umask gives. One thread.
class OutputFile {
 public:
  static Result<OutputFile> create(const std::filesystem::path& path);
  // ".NAME.writing" beside `path`, which a killed write leaves.
  static std::filesystem::path temporaryPath(const std::filesystem::path& path);
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  ~OutputFile();

  // The mode (permission bits) the file will have, instead of the umask's.
  Status setMode(unsigned mode);
  Status write(std::string_view text);
  // Flushes to disk and renames over `path`.
  Status commit();

 private:
  OutputFile(std::filesystem::path path, std::filesystem::path temporary, int descriptor);
  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
};
