// An earlier report as anything may have left it (another program, a disk
// error, a kill half way through a row), read back to resume. Besides never
// crashing: rows are read whole and in order from the text, and what a
// resumed run would write from them holds nothing that was not a whole row,
// each photo once, and reads back completely as a report of its own.
// The first byte picks the format (even: JSONL, odd: CSV).

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "Report.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

int fuzzResumeReport(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ReportFormat format = data[0] % 2 ? ReportFormat::csv : ReportFormat::jsonl;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  auto read = reportRows(text, format);
  if (!read) return 0;
  require(read->completeBytes <= text.size());

  std::size_t cursor = 0;
  std::set<std::string> texts, photos;
  for (const auto& row : read->rows) {
    const std::size_t at = text.find(row.text, cursor);
    require(at != std::string_view::npos && at + row.text.size() <= read->completeBytes);
    cursor = at + row.text.size();
    texts.insert(row.text);
    if (!row.failed) photos.insert(row.key);
  }

  const std::string merged = mergedRows(read->rows, {});
  auto again = reportRows(merged, format);
  require(static_cast<bool>(again));
  require(again->completeBytes == merged.size());
  require(again->rows.size() == photos.size());
  for (const auto& row : again->rows) require(texts.count(row.text) == 1 && !row.failed);
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzResumeReport)
