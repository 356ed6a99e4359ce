/*
 * Collects a report's rows in a dot file beside it while a run works, and puts the report in place
 * only at the end. open takes that file and locks it through the descriptor the object owns;
 * append and keepFirst work at size_, the number of bytes kept so far. finish either renames the
 * file to the report or writes a merged report and then removes the file. A run that ends before
 * finish leaves its rows for the next open.
 */
#include "ReportFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "BoundedRead.h"
#include "OutputFile.h"

namespace fs = std::filesystem;

namespace {

// How long a finished row may sit in the page cache before it is forced to
// disk: a kill never loses it, a power cut loses at most this much.
constexpr auto kSyncInterval = std::chrono::seconds(1);

// Kept in the report's own folder because rename cannot cross file systems. A bare "out.csv" has
// no parent path, so "." stands in for it.
fs::path beside(const fs::path& report, const std::string& suffix) {
  fs::path folder = report.parent_path().empty() ? fs::path(".") : report.parent_path();
  return folder / ("." + report.filename().string() + suffix);
}

// Syncing a file does not make its name durable; the folder entry a rename changes needs a sync of
// its own.
void syncFolder(const fs::path& file) {
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;  // the rename stands; only its durability is less certain
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

fs::path ReportFile::unfinishedPath(const fs::path& report) { return beside(report, kUnfinishedSuffix); }

// Reads errno, so it has to be called straight after the call that failed.
Error ReportFile::failed(const std::string& what) const {
  return Error{Error::Kind::writeFailed, report_.string() + ": " + what + ": " + std::strerror(errno)};
}

Result<ReportFile> ReportFile::open(const fs::path& report) {
  const fs::path unfinished = unfinishedPath(report);
  // Opened without O_TRUNC, so rows an earlier run left survive. O_NOFOLLOW makes a symbolic link
  // in this place an error instead of writing through it.
  int descriptor = ::open(unfinished.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
  if (descriptor < 0) {
    return Error{Error::Kind::writeFailed, report.string() + ": cannot be written: " + std::strerror(errno)};
  }
  struct stat status {};
  std::optional<Error> refused;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    refused = Error{Error::Kind::writeFailed, unfinished.string() + " is not a regular file; left alone"};
  } else if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    refused = Error{Error::Kind::writeFailed,
                    report.string() + ": another woofsy-cli identify is writing this report right now"};
  }
  if (refused) {
    ::close(descriptor);  // not ours to remove
    return *refused;
  }
  struct stat earlier {};
  // The rows file takes on the earlier report's mode, so the rename in finish does not change it.
  // With no earlier report the mode is 0666 less the umask.
  if (::stat(report.c_str(), &earlier) == 0) ::fchmod(descriptor, earlier.st_mode & 07777);
  ReportFile file(report, descriptor);
  file.size_ = static_cast<std::size_t>(status.st_size);
  // A kill while an earlier run put its merged report in place.
  ::unlink(OutputFile::temporaryPath(report).c_str());
  return file;
}

// unfinished_ is built from the member because the parameter has been moved from; report_ must
// therefore stay declared before it.
ReportFile::ReportFile(fs::path report, int descriptor)
    : report_(std::move(report)), unfinished_(unfinishedPath(report_)), descriptor_(descriptor) {}

ReportFile::ReportFile(ReportFile&& other) noexcept
    : report_(std::move(other.report_)),
      unfinished_(std::move(other.unfinished_)),
      descriptor_(other.descriptor_),
      size_(other.size_),
      header_(std::move(other.header_)),
      lastSync_(other.lastSync_),
      finished_(other.finished_) {
  // Without this, the moved-from object's destructor would close the descriptor, and the lock with
  // it, under the new owner.
  other.descriptor_ = -1;
}

// A rows file that holds nothing is removed; one with rows stays for a later run to resume. After
// finish the name is no longer this object's to remove.
ReportFile::~ReportFile() {
  if (descriptor_ < 0) return;
  if (!finished_ && size_ == 0) ::unlink(unfinished_.c_str());
  ::close(descriptor_);
}

Result<std::string> ReportFile::unfinishedText(std::size_t limit) const {
  return readWholeFile(unfinished_, limit, "the rows of an unfinished report");
}

Status ReportFile::keepFirst(std::size_t bytes) {
  // ftruncate to more than the present length would pad the file with zero bytes.
  if (bytes > size_) bytes = size_;
  if (::ftruncate(descriptor_, static_cast<off_t>(bytes)) != 0) return failed("cannot be written");
  size_ = bytes;
  return Done{};
}

Status ReportFile::appendBytes(std::string_view text) {
  // One write call for the whole text where the system allows: a kill
  // between two rows leaves both or neither, not half of one.
  while (!text.empty()) {
    ssize_t written = ::pwrite(descriptor_, text.data(), text.size(), static_cast<off_t>(size_));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return failed("cannot be written");
    text.remove_prefix(static_cast<std::size_t>(written));
    // Advances by what was really written: if 60 of 100 bytes go out, the next round puts the
    // other 40 right behind them, and after an error size_ still tells where the file ends.
    size_ += static_cast<std::size_t>(written);
  }
  return Done{};
}

Status ReportFile::append(std::string_view rows) {
  // Only an empty file gets the header, so rows resumed from an earlier run are not split by a
  // second one.
  if (size_ == 0 && !header_.empty()) {
    if (auto written = appendBytes(header_); !written) return written;
  }
  if (auto written = appendBytes(rows); !written) return written;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastSync_ >= kSyncInterval) {
    lastSync_ = now;
    if (::fdatasync(descriptor_) != 0) return failed("cannot be written");
  }
  return Done{};
}

Status ReportFile::finish(std::optional<std::string_view> wholeReport) {
  // A run without rows still leaves a report with its header. A whole report is written as the
  // caller gives it, with no header added.
  if (size_ == 0 && !header_.empty() && !wholeReport) {
    if (auto written = appendBytes(header_); !written) return written;
  }
  // Comes before the rename: otherwise a power cut could leave the report's name on a file whose
  // rows never reached the disk.
  if (::fsync(descriptor_) != 0) return failed("cannot be written");
  if (wholeReport) {
    auto output = OutputFile::create(report_);
    if (!output) return output.error();
    // The merged report keeps the mode the rows were kept with.
    struct stat status {};
    // Each step runs only if the one before succeeded, and the rows file is removed only after the
    // commit, so a failure on the way leaves the rows to resume from.
    Status written = ::fstat(descriptor_, &status) == 0 ? output->setMode(status.st_mode & 07777) : Status(Done{});
    if (written) written = output->write(*wholeReport);
    if (written) written = output->commit();
    if (!written) return written;
    ::unlink(unfinished_.c_str());
  } else if (::rename(unfinished_.c_str(), report_.c_str()) != 0) {
    return failed("cannot be put in place");
  }
  finished_ = true;
  syncFolder(report_);
  return Done{};
}
