#include "ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ImageFileHeader.h"
#include "StillImage.h"

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads up to `count` bytes at the end of `into`; false on a read error.
bool readInto(int fd, std::vector<std::uint8_t>& into, std::size_t count) {
  const std::size_t start = into.size();
  into.resize(start + count);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, into.data() + start + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  into.resize(start + done);
  return true;
}

Error cannotOpen(std::string why) { return {Error::Kind::cannotOpen, std::move(why)}; }

}  // namespace

Result<std::vector<std::uint8_t>> ImageFile::read(const std::filesystem::path& path) { return read(path, {}); }

Result<std::vector<std::uint8_t>> ImageFile::read(
    const std::filesystem::path& path,
    const std::function<void(std::span<const std::uint8_t> head, std::uint64_t fileBytes)>& beforeTheRest) {
  // Non-blocking, so a FIFO with no writer cannot hold us before its type is
  // known; no controlling terminal from a device either.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return cannotOpen(std::string("cannot open file: ") + std::strerror(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return cannotOpen(std::string("cannot read file: ") + std::strerror(errno));
  if (S_ISDIR(status.st_mode)) return cannotOpen("a folder, not a photo");
  if (!S_ISREG(status.st_mode)) return cannotOpen("not a regular file (a device, pipe or socket)");
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size == 0) return Error{Error::Kind::invalidData, "empty file"};
  if (size > kMaximumFileBytes) {
    return Error{Error::Kind::tooLarge, "file of " + std::to_string(size >> 20) + " MB is larger than the " +
                                            std::to_string(kMaximumFileBytes >> 20) + " MB accepted"};
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(size));
  if (!readInto(file.get(), data, std::min<std::size_t>(kHeaderReadBytes, size))) {
    return cannotOpen(std::string("cannot read file: ") + std::strerror(errno));
  }
  // The header decides before the rest is read: no format we know, or more
  // pixels than we accept, and the rest of the file is never touched.
  if (!ImageFileHeader::sniff(data)) return Error{Error::Kind::invalidData, ImageFileHeader::kUnknownFormat};
  if (auto header = ImageFileHeader::read(data);
      header && header->width * header->height > StillImage::kMaximumPixels) {
    return Error{Error::Kind::tooLarge, "picture of " + std::to_string(header->width) + " x " +
                                            std::to_string(header->height) +
                                            " pixels is larger than the 100 megapixels accepted"};
  }
  if (beforeTheRest) beforeTheRest(data, size);
  // The size read, not the size stated: a file that grows meanwhile is cut
  // at the limit, one that shrinks ends where it ends.
  if (data.size() < size && !readInto(file.get(), data, static_cast<std::size_t>(size) - data.size())) {
    return cannotOpen(std::string("cannot read file: ") + std::strerror(errno));
  }
  return data;
}
