/*
 * Sends rows to standard output or to a ReportFile, depending on whether file_ is set, and does
 * the bookkeeping of a resumed run. open() settles which earlier rows survive before the first
 * write() can append behind them, and finish() completes the output. When resuming, carried_ and
 * fresh_ are merged there into one report.
 */
#include "ReportWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "BoundedRead.h"
#include "PhotoKey.h"

Result<ReportWriter> ReportWriter::open(const std::string& output, ReportFormat format, std::string header,
                                        bool resume) {
  ReportWriter writer(format, std::move(header));
  if (output.empty() || output == "-") return writer;
  // The lock is taken before the old contents are read or cut, so no other run can be adding rows
  // meanwhile.
  auto file = ReportFile::open(output);
  if (!file) return file.error();
  writer.file_.emplace(std::move(*file));
  writer.file_->setHeader(writer.header_);
  writer.resume_ = resume;
  if (!resume) {
    if (auto emptied = writer.file_->keepFirst(0); !emptied) return emptied.error();
    return writer;
  }
  if (auto taken = writer.takeUpEarlierRows(output); !taken) return taken.error();
  return writer;
}

Status ReportWriter::takeUpEarlierRows(const std::string& output) {
  // The report as the last finished run left it...
  struct stat status {};
  if (::stat(output.c_str(), &status) == 0) {
    auto earlier = readWholeFile(output, kLargestReport, "a report to resume");
    if (!earlier) return Error{earlier.error().kind, earlier.error().message + "; not resumed"};
    auto rows = reportRows(*earlier, format_);
    if (!rows) return Error{rows.error().kind, output + ": " + rows.error().message + "; not resumed, left as it is"};
    carried_ = std::move(rows->rows);
  } else if (errno != ENOENT) {
    // A missing report is fine: a first run killed before finish() leaves only the unfinished
    // file. Any other stat failure stops here, as going on would replace a report whose rows were
    // never read.
    return Error{Error::Kind::cannotOpen, output + ": cannot be read: " + std::strerror(errno) + "; not resumed"};
  }
  // ...then the rows a run killed since then had finished.
  auto unfinished = file_->unfinishedText(kLargestReport);
  if (!unfinished) return unfinished.error();
  auto rows = reportRows(*unfinished, format_);
  if (!rows) {
    return Error{rows.error().kind, ReportFile::unfinishedPath(output).string() + ": " + rows.error().message +
                                        "; not resumed, left as it is (resume without --resume to start over)"};
  }
  // Cut only once the rows have parsed, so a file that cannot be understood stays whole. Without
  // the cut, the next append would continue a half-written row.
  if (auto cut = file_->keepFirst(rows->completeBytes); !cut) return cut.error();
  carried_.insert(carried_.end(), rows->rows.begin(), rows->rows.end());
  for (auto& row : carried_) {
    // Rows written before rows had a uri name their photo as the earlier
    // run was given it.
    if (!row.keyFromUri) row.key = fileUri(photoKey(row.key));
    // A failed row does not put its photo in done_, so the resumed run can try it again.
    if (!row.failed) done_.insert(row.key);
  }
  return Done{};
}

Status ReportWriter::write(std::string_view rows, const std::string& uri) {
  if (resume_) fresh_.push_back({std::string(rows), uri, true, false});
  if (file_) return file_->append(rows);
  if (!headerWritten_) std::cout << header_;
  headerWritten_ = true;
  std::cout << rows << std::flush;
  if (!std::cout) return Error{Error::Kind::writeFailed, "standard output cannot be written"};
  return Done{};
}

Status ReportWriter::finish(std::optional<std::string_view> wholeReport) {
  if (!file_) {
    if (!headerWritten_) std::cout << header_;
    if (wholeReport) std::cout << *wholeReport;
    std::cout << std::flush;
    if (!std::cout) return Error{Error::Kind::writeFailed, "standard output cannot be written"};
    return Done{};
  }
  // The unfinished file lacks the earlier report's rows, so moving it into place as it stands
  // would lose them.
  if (resume_) return file_->finish(header_ + mergedRows(carried_, fresh_));
  return file_->finish(wholeReport);
}
