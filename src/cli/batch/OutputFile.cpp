/*
 * Writes a file under a temporary name in the target's own folder and renames it over the target
 * once complete. The object from create() owns the descriptor and the temporary file; write() may
 * be called repeatedly, then commit() once. A descriptor of -1 means nothing is left to close and
 * an empty temporary name means nothing is left to delete, which is how move, commit and
 * destructor agree on the cleaning up.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {
// Reads errno, so call it straight after the system call that failed.
Error failed(const fs::path& path, const std::string& what) {
  return Error{Error::Kind::writeFailed, path.string() + ": " + what + ": " + std::strerror(errno)};
}
}  // namespace

Result<OutputFile> OutputFile::create(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    return Error{Error::Kind::cannotOpen, path.string() + " is not a regular file"};
  }
  fs::path temporary = temporaryPath(path);
  // O_TRUNC empties a leftover from a killed run; O_NOFOLLOW makes the open fail if a symbolic
  // link sits at the temporary name.
  int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
  if (descriptor < 0) return failed(path, "cannot be written");
  return OutputFile(path, temporary, descriptor);
}

fs::path OutputFile::temporaryPath(const fs::path& path) {
  // A fixed name, not a random one: a run killed while writing leaves it,
  // and the next write of the same file takes it over instead of leaving
  // hidden files to pile up.
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  return folder / ("." + path.filename().string() + ".writing");
}

OutputFile::OutputFile(fs::path path, fs::path temporary, int descriptor)
    : path_(std::move(path)), temporary_(std::move(temporary)), descriptor_(descriptor) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)), descriptor_(other.descriptor_) {
  other.descriptor_ = -1;
  other.temporary_.clear();
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

Status OutputFile::setMode(unsigned mode) {
  if (::fchmod(descriptor_, static_cast<mode_t>(mode)) != 0) return failed(path_, "cannot be written");
  return Done{};
}

Status OutputFile::write(std::string_view text) {
  while (!text.empty()) {
    // One call may take only part of the text: if 4 of 10 bytes are written, the view shrinks to
    // the other 6 and the loop goes on.
    ssize_t written = ::write(descriptor_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return failed(path_, "cannot be written");
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return Done{};
}

Status OutputFile::commit() {
  // Synced before the rename, so the final name does not come to point at data still waiting to
  // reach the disk.
  if (::fsync(descriptor_) != 0) return failed(path_, "cannot be written");
  ::close(descriptor_);
  // Reset before the rename: if that fails, the destructor must not close the number again, yet it
  // still removes the temporary file.
  descriptor_ = -1;
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return failed(path_, "cannot be put in place");
  temporary_.clear();
  return Done{};
}
