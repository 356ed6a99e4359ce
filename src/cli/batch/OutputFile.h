#pragma once

#include <filesystem>
#include <string_view>

#include "Result.h"

// A report file that appears whole or not at all: written to a temporary
// file beside it and moved into place by commit(), so an interrupted run
// never leaves half a report, and the earlier one stays until the new one is
// complete. Dropped without commit(), the temporary file goes. One thread.
class OutputFile {
 public:
  static Result<OutputFile> create(const std::filesystem::path& path);
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  ~OutputFile();

  Status write(std::string_view text);
  // Flushes to disk and renames over `path`.
  Status commit();

 private:
  OutputFile(std::filesystem::path path, std::filesystem::path temporary, int descriptor);
  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
};
