#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "PhotoRecord.h"
#include "Result.h"

// The report formats of identify, line by line, and reading a report back to
// resume. Plain functions, safe from any thread.

enum class ReportFormat { text, jsonl, csv, html };

std::optional<ReportFormat> reportFormatNamed(std::string_view name);

// "FILE: Beagle 81.8%", "FILE: Mixed Breed: Beagle 40.1%, ...",
// "FILE: no dog found", "FILE: error: WHY".
std::string textLine(const PhotoRecord& record);
// The result part of textLine, also what scan prints for a result.
std::string resultText(const PhotoRecord& record);
// One JSON object: file, dog, name, breeds [{identifier, name, confidence}], error, and for a photo
// that was classified its dog evidence: dogMass, dogInTopFive, dogRegion ([x, y, width, height] or null).
std::string jsonLine(const PhotoRecord& record);
// file,dog,name,identifier,confidence,breeds,error,dogMass,dogInTopFive,dogRegion (the region as
// "x y width height"); the evidence columns are empty for a photo that was not classified.
std::string csvHeader();
std::string csvRow(const PhotoRecord& record);

// The rows of an earlier report that need no redoing (photos identified
// without error), exactly as written, and the files they cover. Rows of
// photos that failed are left out, so a resumed run tries them again; a
// trailing row cut short by a crash is left out too.
struct EarlierReport {
  std::vector<std::string> rows;  // each with its line end
  std::set<std::string> files;
};
// Reads `text` as a report of `format` (jsonl or csv). An error when the text
// is clearly another kind of file, so resuming never overwrites it.
Result<EarlierReport> readEarlierReport(std::string_view text, ReportFormat format);

// The fields of the CSV records in `text` (RFC 4180: quoted fields may hold
// commas, quotes and line ends). A record cut short at the end is dropped.
std::vector<std::vector<std::string>> csvRecords(std::string_view text, std::vector<std::string>* rawRecords = nullptr);
