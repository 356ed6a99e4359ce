#include "Report.h"

#include <cstdio>

#include "CliOutput.h"

namespace {

std::string csvField(const std::string& text) {
  std::string clean = validUtf8(text);
  if (clean.find_first_of(",\"\r\n") == std::string::npos) return clean;
  std::string quoted = "\"";
  for (char c : clean) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string fraction(double confidence) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", confidence);
  return text;
}

// The dog evidence's columns: the dog classes' share, whether a dog was among
// the five best labels, the region as "x y width height"; empty without.
std::string evidenceFields(const PhotoRecord& record) {
  if (!record.evidence) return ",,";
  const auto& evidence = *record.evidence;
  std::string region;
  if (evidence.region) {
    const auto& box = *evidence.region;
    region = std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2]) + " " +
             std::to_string(box[3]);
  }
  return fraction(evidence.dogMass) + "," + (evidence.dogInTopFive ? "true" : "false") + "," + region;
}

// Where the error column lies in a row.
constexpr std::size_t kErrorColumn = 6;

}  // namespace

std::optional<ReportFormat> reportFormatNamed(std::string_view name) {
  if (name == "text") return ReportFormat::text;
  if (name == "jsonl" || name == "json") return ReportFormat::jsonl;
  if (name == "csv") return ReportFormat::csv;
  if (name == "html") return ReportFormat::html;
  return std::nullopt;
}

std::string resultText(const PhotoRecord& record) {
  if (record.error) return "error: " + *record.error;
  if (!record.dog) return "no dog found";
  if (record.breeds.empty()) return record.name;
  if (record.name == record.breeds.front().name && record.name != "Mixed Breed") {
    return record.name + " " + percentText(record.breeds.front().confidence);
  }
  std::string text = record.name + ":";
  for (std::size_t i = 0; i < record.breeds.size(); ++i) {
    text += (i ? ", " : " ") + record.breeds[i].name + " " + percentText(record.breeds[i].confidence);
  }
  return text;
}

std::string textLine(const PhotoRecord& record) { return validUtf8(record.file) + ": " + resultText(record); }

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
  if (record.evidence) {
    const auto& evidence = *record.evidence;
    object["dogMass"] = evidence.dogMass;
    object["dogInTopFive"] = evidence.dogInTopFive;
    object["dogRegion"] = evidence.region ? Json(*evidence.region) : Json(nullptr);
  }
  return jsonText(object);
}

std::string csvHeader() { return "file,dog,name,identifier,confidence,breeds,error,dogMass,dogInTopFive,dogRegion"; }

std::string csvRow(const PhotoRecord& record) {
  std::string breeds;
  for (const auto& breed : record.breeds) {
    breeds += (breeds.empty() ? "" : "; ") + breed.name + " " + percentText(breed.confidence);
  }
  const PhotoRecord::Breed* top = record.breeds.empty() ? nullptr : &record.breeds.front();
  return csvField(record.file) + "," + (record.dog ? "true" : "false") + "," + csvField(record.name) + "," +
         csvField(top ? top->identifier : "") + "," + (top ? fraction(top->confidence) : "") + "," +
         csvField(breeds) + "," + csvField(record.error.value_or("")) + "," + evidenceFields(record);
}

std::vector<std::vector<std::string>> csvRecords(std::string_view text, std::vector<std::string>* rawRecords) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  std::size_t recordStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      if (!field.empty() && field.back() == '\r') field.pop_back();
      fields.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(fields));
      fields.clear();
      if (rawRecords) rawRecords->emplace_back(text.substr(recordStart, i + 1 - recordStart));
      recordStart = i + 1;
    } else {
      field += c;
    }
  }
  return records;  // a last record without its line end was cut short
}

Result<EarlierReport> readEarlierReport(std::string_view text, ReportFormat format) {
  EarlierReport earlier;
  if (format == ReportFormat::csv) {
    std::vector<std::string> raw;
    auto records = csvRecords(text, &raw);
    const auto header = csvRecords(csvHeader() + "\n").front();
    // Reports written before the dog evidence end with the error column.
    const std::vector<std::string> earlierHeader(header.begin(), header.begin() + kErrorColumn + 1);
    auto isRow = [&](const std::vector<std::string>& fields) {
      return fields.size() == header.size() || fields.size() == earlierHeader.size();
    };
    // Only the first shard's report starts with the header; the others' rows
    // must still look like ours.
    const bool headed = !records.empty() && (records.front() == header || records.front() == earlierHeader);
    if (!records.empty() && !headed && !isRow(records.front())) {
      return Error{Error::Kind::invalidData, "it is not a CSV report of woofsy-cli identify"};
    }
    for (std::size_t i = headed ? 1 : 0; i < records.size(); ++i) {
      const auto& fields = records[i];
      if (!isRow(fields) || fields.front().empty() || !fields[kErrorColumn].empty()) continue;
      if (earlier.files.insert(fields.front()).second) earlier.rows.push_back(raw[i]);
    }
    return earlier;
  }
  if (format != ReportFormat::jsonl) return Error{Error::Kind::unsupported, "only JSONL and CSV reports can be resumed"};
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // cut short
    std::string_view line = text.substr(start, end + 1 - start);
    start = end + 1;
    Json object = Json::parse(line.begin(), line.end(), nullptr, false);
    bool isRow = object.is_object() && object.contains("file") && object["file"].is_string();
    if (first && !isRow) return Error{Error::Kind::invalidData, "it is not a JSONL report of woofsy-cli identify"};
    first = false;
    if (!isRow || !object.contains("error") || !object["error"].is_null()) continue;
    if (earlier.files.insert(object["file"].get<std::string>()).second) earlier.rows.emplace_back(line);
  }
  return earlier;
}
