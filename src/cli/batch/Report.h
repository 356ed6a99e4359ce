#pragma once

#include <optional>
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
// "FILE: no dog found", "FILE: error: WHY". FILE is quoted as git quotes a
// path when it holds characters a terminal would act on.
std::string textLine(const PhotoRecord& record);
// The result part of textLine, also what scan prints for a result.
std::string resultText(const PhotoRecord& record);
// One JSON object: file, dog, name, breeds [{identifier, name, confidence}],
// error, heatmap, uri, and for a photo that was classified its dog evidence:
// dogMass, dogInTopFive, dogRegion ([x, y, width, height] or null),
// regionDogMass, and dogs: [{box, dog, name, identifier, confidence,
// breeds}], largest first (the first is the dog the fields above name).
std::string jsonLine(const PhotoRecord& record);
// file,dog,name,identifier,confidence,breeds,error,heatmap,uri,dogMass,dogInTopFive,dogRegion,regionDogMass,dogs,
// everyDog (the dog evidence, the region as "x y width height", how many dogs and each as "NAME 81.0% at X Y W H",
// separated by " | "; empty for a photo that was not classified)
std::string csvHeader();
std::string csvRow(const PhotoRecord& record);

// One row of an earlier report, as a resumed run reads it.
struct ReportRow {
  std::string text;  // exactly as written, with its line end
  std::string file;  // the photo as that run was given it
  // The photo's key: the row's uri, or, in a row written before rows had
  // one, its file as written (keyFromUri false), which the caller resolves.
  std::string key;
  bool keyFromUri = false;
  bool failed = false;  // the photo could not be identified then
};

struct ReportRows {
  std::vector<ReportRow> rows;
  std::size_t completeBytes = 0;  // where the last complete row ends
};

// The rows of a report of `format` (jsonl or csv) in order: a CSV header is
// skipped, and a last row cut short by a crash is left out. An error when
// the text is clearly another kind of file, so resuming never overwrites it.
Result<ReportRows> reportRows(std::string_view text, ReportFormat format);

// The rows a resumed run leaves, one per photo: of `carried` (the earlier
// report, then the rows an interrupted run left) each photo's last row that
// did not fail, minus the photos `fresh` has; then every row of `fresh` (this
// run's rows, in order). Carried rows of failed photos are dropped: the photo
// was tried again, or is no longer asked for.
std::string mergedRows(const std::vector<ReportRow>& carried, const std::vector<ReportRow>& fresh);
