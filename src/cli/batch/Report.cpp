/*
 * Writes a photo's record as a line of text, JSON or CSV, and reads JSONL and CSV reports back so
 * that a later run can carry their rows on. reportRows picks the reader, which keeps each row's
 * exact bytes beside its photo's key and whether it failed. mergedRows then decides by key and
 * failure alone and joins the kept bytes without formatting them again. The column positions tie
 * both directions together: csvHeader, csvRow and the CSV reader have to agree on them.
 */
#include "Report.h"

#include <cstdio>
#include <map>
#include <set>

#include "CliOutput.h"
#include "Csv.h"
#include "Utf8.h"

namespace {

std::string fraction(double confidence) { return csvFraction(confidence); }

// The fields of a CSV row, by position: columns are only ever added at the
// end, so rows of earlier versions (without heatmap and uri, or without the
// dog evidence) still read.
constexpr std::size_t kFileColumn = 0;
constexpr std::size_t kErrorColumn = 6;
constexpr std::size_t kUriColumn = 8;
// The row lengths of earlier layouts: 7 ends at error, 9 at uri, 12 at dogRegion and 13 at
// regionDogMass; a row now has 15. Whoever adds a column must add the length 15 here and in
// looksLikeOurCsvRow, or reports with today's rows are refused when resumed.
constexpr std::size_t kColumnsBeforeUri = 7;
constexpr std::size_t kColumnsBeforeEvidence = 9;
constexpr std::size_t kColumnsBeforeRegionDogMass = 12;
constexpr std::size_t kColumnsBeforeDogs = 13;

// The dog evidence's columns: the dog classes' share, whether a dog was among
// the five best labels, the region as "x y width height", the region's dog
// classes' share; empty without.
std::string evidenceFields(const PhotoRecord& record) {
  // Three commas make four empty fields, so the dog columns behind them keep their positions.
  if (!record.evidence) return ",,,";
  const auto& evidence = *record.evidence;
  std::string region;
  if (evidence.region) {
    const auto& box = *evidence.region;
    region = std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2]) + " " +
             std::to_string(box[3]);
  }
  return fraction(evidence.dogMass) + "," + (evidence.dogInTopFive ? "true" : "false") + "," + region + "," +
         fraction(evidence.regionDogMass);
}

// How many dogs, and each one's name, likeliest breed and box:
// "Dalmatian 99.9% at 0 171 450 345 | Rottweiler 98.2% at 540 171 360 259";
// empty for a photo that was not classified.
std::string dogFields(const PhotoRecord& record) {
  // One comma makes two empty fields. A photo that was classified but shows no dog goes on and
  // gets the count 0 instead, which tells the two cases apart.
  if (!record.evidence && record.dogs.empty()) return ",";
  std::string every;
  for (const auto& dog : record.dogs) {
    std::string text = dog.name;
    // The likeliest breed is named only where it differs from the verdict: "Mixed Breed: Beagle
    // 40.1% at ...", but "Beagle 81.8% at ...".
    if (!dog.breeds.empty() && dog.breeds.front().name != dog.name) text += ": " + dog.breeds.front().name;
    if (!dog.breeds.empty()) text += " " + percentText(dog.breeds.front().confidence);
    text += " at " + std::to_string(dog.box[0]) + " " + std::to_string(dog.box[1]) + " " + std::to_string(dog.box[2]) +
            " " + std::to_string(dog.box[3]);
    every += (every.empty() ? "" : " | ") + text;
  }
  return std::to_string(record.dogs.size()) + "," + csvField(every);
}

// Parsed from csvHeader() by the same function that reads reports, so the names isCsvHeader
// compares cannot drift from the ones written. Built once, on the first call.
const std::vector<std::string>& csvColumns() {
  static const std::vector<std::string> columns = csvRecords(csvHeader() + "\n").front();
  return columns;
}

// A row with more columns than today's is accepted as well, since the known ones keep their
// positions; lengths between the known layouts, such as 8 or 14, are not.
bool looksLikeOurCsvRow(const std::vector<std::string>& fields) {
  return fields.size() == kColumnsBeforeUri || fields.size() == kColumnsBeforeEvidence ||
         fields.size() == kColumnsBeforeRegionDogMass || fields.size() == kColumnsBeforeDogs ||
         fields.size() >= csvColumns().size();
}

// Only the columns both sides have are compared, so the shorter header of an earlier layout
// passes, and so does a longer one that begins with ours.
bool isCsvHeader(const std::vector<std::string>& fields) {
  const auto& ours = csvColumns();
  if (fields.size() < kColumnsBeforeUri) return false;
  for (std::size_t i = 0; i < std::min(fields.size(), ours.size()); ++i) {
    if (fields[i] != ours[i]) return false;
  }
  return true;
}

Result<ReportRows> csvReportRows(std::string_view text) {
  std::vector<std::string> raw;
  auto records = csvRecords(text, &raw);
  ReportRows read;
  auto& rows = read.rows;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& fields = records[i];
    // Summed before any check, so the header and the rows passed over count too; otherwise the sum
    // would not be an offset into the text.
    read.completeBytes += raw[i].size();
    if (i == 0 && isCsvHeader(fields)) continue;
    // Only the first shard's report starts with the header; the others'
    // rows must still look like ours.
    if (!looksLikeOurCsvRow(fields)) {
      // Refused only while no row has been accepted. After a first good row, a strange one is
      // passed over and the rest still read.
      if (rows.empty()) return Error{Error::Kind::invalidData, "it is not a CSV report of woofsy-cli identify"};
      continue;
    }
    // The shortest accepted row has 7 fields, so the error at position 6 can be read without a
    // further check; the uri at 8 needs one. Until a uri is found the key is the file as written.
    ReportRow row{raw[i], fields[kFileColumn], fields[kFileColumn], false, !fields[kErrorColumn].empty()};
    if (fields.size() > kUriColumn && !fields[kUriColumn].empty()) {
      row.key = fields[kUriColumn];
      row.keyFromUri = true;
    }
    // With neither a uri nor a file name, the row cannot be matched to a photo.
    if (row.key.empty()) continue;
    rows.push_back(std::move(row));
  }
  return read;
}

Result<ReportRows> jsonlReportRows(std::string_view text) {
  ReportRows read;
  auto& rows = read.rows;
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // cut short
    std::string_view line = text.substr(start, end + 1 - start);
    start = end + 1;
    read.completeBytes = start;
    // Parsed without exceptions: a broken line gives a discarded value, which is no object and so
    // no row.
    Json object = Json::parse(line.begin(), line.end(), nullptr, false);
    const bool isRow = object.is_object() && object.contains("file") && object["file"].is_string();
    // The first line alone decides whether this is a report. Later lines that are no rows are
    // skipped, though completeBytes has already moved past them.
    if (first && !isRow) return Error{Error::Kind::invalidData, "it is not a JSONL report of woofsy-cli identify"};
    first = false;
    if (!isRow) continue;
    const std::string file = object["file"].get<std::string>();
    // A row without an "error" member counts as failed, like one whose error is not null, so
    // mergedRows does not carry it over.
    ReportRow row{std::string(line), file, file, false, !object.contains("error") || !object["error"].is_null()};
    if (object.contains("uri") && object["uri"].is_string()) {
      row.key = object["uri"].get<std::string>();
      row.keyFromUri = true;
    }
    rows.push_back(std::move(row));
  }
  return read;
}

}  // namespace

std::optional<ReportFormat> reportFormatNamed(std::string_view name) {
  if (name == "text") return ReportFormat::text;
  if (name == "jsonl" || name == "json") return ReportFormat::jsonl;
  if (name == "csv") return ReportFormat::csv;
  if (name == "html") return ReportFormat::html;
  return std::nullopt;
}

std::string resultText(const PhotoRecord& record) {
  if (record.error) return "error: " + terminalSafe(*record.error);
  if (!record.dog) return "no dog found";
  if (record.breeds.empty()) return record.name;
  // A verdict that is the top breed prints one figure, "Beagle 81.8%"; any other lists the breeds
  // behind it. The second test keeps the list even if a breed's own display name were "Mixed
  // Breed".
  if (record.name == record.breeds.front().name && record.name != "Mixed Breed") {
    return record.name + " " + percentText(record.breeds.front().confidence);
  }
  std::string text = record.name + ":";
  for (std::size_t i = 0; i < record.breeds.size(); ++i) {
    text += (i ? ", " : " ") + record.breeds[i].name + " " + percentText(record.breeds[i].confidence);
  }
  return text;
}

std::string textLine(const PhotoRecord& record) { return terminalQuoted(record.file) + ": " + resultText(record); }

std::string jsonLine(const PhotoRecord& record) {
  Json object;
  object["file"] = record.file;
  object["dog"] = record.dog;
  object["name"] = record.dog ? Json(record.name) : Json(nullptr);
  object["breeds"] = Json::array();
  for (const auto& breed : record.breeds) {
    object["breeds"].push_back({{"identifier", breed.identifier}, {"name", breed.name}, {"confidence", breed.confidence}});
  }
  object["error"] = record.error ? Json(*record.error) : Json(nullptr);
  object["heatmap"] = record.heatMap ? Json(*record.heatMap) : Json(nullptr);
  object["uri"] = record.uri.empty() ? Json(nullptr) : Json(record.uri);
  if (record.evidence) {
    const auto& evidence = *record.evidence;
    object["dogMass"] = evidence.dogMass;
    object["dogInTopFive"] = evidence.dogInTopFive;
    object["dogRegion"] = evidence.region ? Json(*evidence.region) : Json(nullptr);
    object["regionDogMass"] = evidence.regionDogMass;
  }
  // Every dog, for a photo that was classified.
  if (!record.evidence) return jsonText(object);
  object["dogs"] = Json::array();
  for (const auto& dog : record.dogs) {
    Json breeds = Json::array();
    for (const auto& breed : dog.breeds) {
      breeds.push_back({{"identifier", breed.identifier}, {"name", breed.name}, {"confidence", breed.confidence}});
    }
    // The dog's own identifier and confidence repeat its first breed, and are null when it has
    // none.
    const auto* top = dog.breeds.empty() ? nullptr : &dog.breeds.front();
    object["dogs"].push_back({{"box", dog.box},
                              {"dog", true},
                              {"name", dog.name},
                              {"identifier", top ? Json(top->identifier) : Json(nullptr)},
                              {"confidence", top ? Json(top->confidence) : Json(nullptr)},
                              {"breeds", std::move(breeds)}});
  }
  return jsonText(object);
}

// The reader finds fields by position, so the order here is part of the format: new names go at
// the end, with their values at the end of csvRow.
std::string csvHeader() {
  return "file,dog,name,identifier,confidence,breeds,error,heatmap,uri,dogMass,dogInTopFive,dogRegion,regionDogMass,"
         "dogs,everyDog";
}

// Nine fields are written here, evidenceFields adds four and dogFields two, which makes the 15 of
// csvHeader. Both helpers return the same number of fields when they have nothing to say.
std::string csvRow(const PhotoRecord& record) {
  std::string breeds;
  for (const auto& breed : record.breeds) {
    breeds += (breeds.empty() ? "" : "; ") + breed.name + " " + percentText(breed.confidence);
  }
  const PhotoRecord::Breed* top = record.breeds.empty() ? nullptr : &record.breeds.front();
  return csvField(record.file) + "," + (record.dog ? "true" : "false") + "," + csvField(record.name) + "," +
         csvField(top ? top->identifier : "") + "," + (top ? fraction(top->confidence) : "") + "," +
         csvField(breeds) + "," + csvField(record.error.value_or("")) + "," + csvField(record.heatMap.value_or("")) +
         "," + csvField(record.uri) + "," + evidenceFields(record) + "," + dogFields(record);
}

Result<ReportRows> reportRows(std::string_view text, ReportFormat format) {
  if (format == ReportFormat::csv) return csvReportRows(text);
  if (format == ReportFormat::jsonl) return jsonlReportRows(text);
  return Error{Error::Kind::unsupported, "only JSONL and CSV reports can be resumed"};
}

// Keys are compared as they stand, so the caller must first resolve those with keyFromUri false,
// or one photo could count as two. Carried rows A1, B1, A2, A3 (failed) with a fresh B2 give A2,
// B2: the later failure does not displace A2, and B1 gives way to B2 even if B2 failed.
std::string mergedRows(const std::vector<ReportRow>& carried, const std::vector<ReportRow>& fresh) {
  std::set<std::string> redone;
  for (const auto& row : fresh) redone.insert(row.key);
  std::map<std::string, std::size_t> last;
  for (std::size_t i = 0; i < carried.size(); ++i) {
    if (!carried[i].failed && !redone.count(carried[i].key)) last[carried[i].key] = i;
  }
  std::string text;
  // A second pass over `carried` keeps the rows in their earlier order; going through the map
  // would sort them by key.
  for (std::size_t i = 0; i < carried.size(); ++i) {
    auto found = last.find(carried[i].key);
    if (found != last.end() && found->second == i) text += carried[i].text;
  }
  for (const auto& row : fresh) text += row.text;
  return text;
}
