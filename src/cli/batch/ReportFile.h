#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Result.h"

// The report of identify --output, written so that neither a crash nor a
// kill -9 (the OOM killer, a scheduler past its grace period) loses a
// finished row, and the report itself is never seen half written.
//
// Rows go into the unfinished file beside the report, ".NAME.unfinished",
// each whole and as soon as its photo is done (on disk within a second);
// finish() moves it over the report. A run killed before that leaves the
// unfinished file, whose rows the next run with --resume takes up; any other
// next run empties it, so it never lingers. While a run writes, it holds a
// lock on the unfinished file: a second run on the same report refuses
// rather than mix its rows in. Files get the report's mode when there is a
// report (a rerun never widens who may read it), else the umask's.
//
// One thread. Dropped without finish(), the unfinished file stays for
// --resume, unless it holds no row.
class ReportFile {
 public:
  static constexpr const char* kUnfinishedSuffix = ".unfinished";

  // Opens and locks the unfinished file of `report`, leaving what it holds.
  static Result<ReportFile> open(const std::filesystem::path& report);
  ReportFile(ReportFile&& other) noexcept;
  ReportFile& operator=(ReportFile&&) = delete;
  ~ReportFile();

  // ".NAME.unfinished" beside `report`.
  static std::filesystem::path unfinishedPath(const std::filesystem::path& report);

  // What the unfinished file holds now (an interrupted run's rows), read
  // within `limit` bytes.
  Result<std::string> unfinishedText(std::size_t limit) const;
  // Keeps the first `bytes` of it (the complete rows) and drops the rest: a
  // row a kill cut short, or everything (0) for a run that starts afresh.
  Status keepFirst(std::size_t bytes);

  // Text written before the first row when the unfinished file is empty (a
  // CSV header).
  void setHeader(std::string header) { header_ = std::move(header); }
  // One or more whole rows, each with its line end.
  Status append(std::string_view rows);

  // Puts the report in place: the unfinished file as it stands, or
  // `wholeReport` instead (a resumed run's merged rows), flushed to disk
  // first.
  Status finish(std::optional<std::string_view> wholeReport = std::nullopt);

 private:
  ReportFile(std::filesystem::path report, int descriptor);
  Status appendBytes(std::string_view text);
  Error failed(const std::string& what) const;

  std::filesystem::path report_;
  std::filesystem::path unfinished_;
  int descriptor_ = -1;
  std::size_t size_ = 0;
  std::string header_;
  std::chrono::steady_clock::time_point lastSync_{};
  bool finished_ = false;
};
