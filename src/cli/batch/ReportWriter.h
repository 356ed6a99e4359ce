#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "PhotoRecord.h"
#include "Report.h"
#include "ReportFile.h"
#include "Result.h"

// Where identify's rows go: standard output, line by line, or the report
// file (ReportFile: every row kept as soon as it is written, the report
// replaced whole at the end). With --resume it takes up the rows of the
// earlier report and of an interrupted run, tells which photos they cover,
// and at the end writes the report with each photo once. Main thread.
class ReportWriter {
 public:
  // The largest report read back to resume.
  static constexpr std::size_t kLargestReport = std::size_t{1} << 30;

  // `output` empty or "-": standard output (no resuming). `header` is written
  // first (a CSV header; empty for none).
  static Result<ReportWriter> open(const std::string& output, ReportFormat format, std::string header, bool resume);

  // The keys (PhotoKey.h) of the photos an earlier run identified: a resumed
  // run skips them.
  const std::set<std::string>& done() const { return done_; }

  // One or more whole rows, each with its line end, for the photo `uri`.
  Status write(std::string_view rows, const std::string& uri);

  // The report in place (`wholeReport` instead of the rows, for HTML).
  Status finish(std::optional<std::string_view> wholeReport = std::nullopt);

 private:
  ReportWriter(ReportFormat format, std::string header) : format_(format), header_(std::move(header)) {}
  Status takeUpEarlierRows(const std::string& output);

  ReportFormat format_;
  std::string header_;
  std::optional<ReportFile> file_;
  bool resume_ = false;
  bool headerWritten_ = false;
  std::vector<ReportRow> carried_;  // earlier rows, when resuming
  std::vector<ReportRow> fresh_;    // this run's rows, when resuming
  std::set<std::string> done_;
};
