/*
 * Reads a whole input into one string and refuses it once it passes the caller's limit. The path
 * version opens the file itself and judges type and size from the open descriptor before reading;
 * the stream version takes a descriptor that the caller keeps and closes. Both end in the same
 * read loop, which counts the bytes itself, because a size from fstat may be missing or out of
 * date.
 */
#include "BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

Error cannotRead(const std::string& name, const std::string& why) {
  return {Error::Kind::cannotOpen, name + ": " + why};
}

Error tooLarge(const std::string& name, const std::string& what, std::size_t limit) {
  return {Error::Kind::tooLarge, name + ": more than " + sizeText(limit) + ", too large for " + what};
}

// Reads to the end or to limit + 1 bytes, whichever comes first.
Result<std::string> readUpTo(int fd, std::size_t limit, const std::string& name, const std::string& what) {
  std::string text;
  char chunk[65536];
  while (true) {
    ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return cannotRead(name, std::string("cannot be read: ") + std::strerror(errno));
    if (count == 0) return text;
    // Checked before the append, so the string never grows past the limit; an input of exactly
    // `limit` bytes still passes.
    if (text.size() + static_cast<std::size_t>(count) > limit) return tooLarge(name, what, limit);
    text.append(chunk, static_cast<std::size_t>(count));
  }
}

}  // namespace

// Whole gibibytes print as GiB, other sizes from 1 MiB up are rounded down to MiB: 1.5 GiB gives
// "1536 MiB", 1.5 MiB gives "1 MiB".
std::string sizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 30) && bytes % (std::size_t{1} << 30) == 0) {
    return std::to_string(bytes >> 30) + " GiB";
  }
  if (bytes >= (std::size_t{1} << 20)) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

Result<std::string> readWholeFile(const std::filesystem::path& path, std::size_t limit, const std::string& what) {
  const std::string name = path.string();
  // Non-blocking until the type is known: a FIFO without a writer would
  // otherwise hold the open.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return cannotRead(name, std::string("cannot be opened: ") + std::strerror(errno));
  struct stat status {};
  // Asked of the descriptor, not the path, so the answer holds for the very file that is read even
  // if the path is renamed meanwhile.
  if (::fstat(file.get(), &status) != 0) {
    return cannotRead(name, std::string("cannot be read: ") + std::strerror(errno));
  }
  if (S_ISDIR(status.st_mode)) return cannotRead(name, "is a folder, not " + what);
  if (!S_ISREG(status.st_mode)) return cannotRead(name, "is not a regular file (a FIFO, device or socket)");
  if (static_cast<std::uint64_t>(status.st_size) > limit) return tooLarge(name, what, limit);
  const int flags = ::fcntl(file.get(), F_GETFL);
  // With the type settled, blocking reads are restored, since the read loop takes EAGAIN for a
  // failure.
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  return readUpTo(file.get(), limit, name, what);
}

Result<std::string> readWholeStream(int fd, std::size_t limit, const std::string& what) {
  struct stat status {};
  // A failed fstat is no error here; the read itself then decides. A pipe has no size to check in
  // advance, so only the loop's count bounds it.
  if (::fstat(fd, &status) == 0) {
    // A terminal is a device too, and a fine place to type a list; any other
    // device (/dev/zero, /dev/urandom) is no file of photos.
    if (S_ISCHR(status.st_mode) && ::isatty(fd) != 1) {
      return cannotRead("standard input", "is a device, not " + what);
    }
    if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > limit) {
      return tooLarge("standard input", what, limit);
    }
  }
  return readUpTo(fd, limit, "standard input", what);
}
