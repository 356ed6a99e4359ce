/*
 * Writes the history to a stream one scan at a time, so the whole export is never held in memory.
 * The fixed head goes out first, then HistoryStore::visit calls back with each entry, which
 * becomes one CSV row or one HTML table row. The caller's BreedNames serves every row of the
 * listing. The status returned is the visit's: it speaks for the store, not for the stream.
 */
#include "HistoryExport.h"

#include <charconv>

#include "Base64.h"
#include "Csv.h"
#include "Html.h"
#include "ScanHistory.h"

namespace HistoryExport {

namespace {

std::string percent(double confidence) {
  char buffer[32];
  // std::to_chars ignores the locale, so the decimal sign is a point everywhere: 0.8734 gives
  // "87.3%". A number too long for the buffer gives "?".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, confidence * 100, std::chars_format::fixed, 1);
  return error == std::errc() ? std::string(buffer, end) + "%" : "?";
}

void writeCsv(const HistoryEntry& entry, std::ostream& out, const BreedNames& names) {
  std::string row = std::to_string(entry.id) + "," + isoTime(entry.time) + "," + entry.source.kindName() + "," +
                    csvField(entry.source.file) + "," + (entry.mixed ? "mixed" : "single") + "," +
                    csvField(ScanHistory::listedName(entry, names));
  // All five pairs are written even when there are fewer breeds, so the correction stays under its
  // heading: two breeds are followed by three empty pairs.
  for (std::size_t i = 0; i < HistoryEntry::kBreedCount; ++i) {
    if (i < entry.breeds.size()) {
      row += "," + csvField(entry.breeds[i].identifier) + "," + csvFraction(entry.breeds[i].confidence);
    } else {
      row += ",,";
    }
  }
  if (entry.correction) {
    // A correction without an identifier leaves the first field empty, as no correction does; its
    // name goes into the second.
    row += "," + csvField(entry.correction->identifier.value_or("")) + "," +
           csvField(ScanHistory::correctionName(*entry.correction, names));
  } else {
    row += ",,";
  }
  out << row << "\r\n";
}

void writeHtml(const HistoryEntry& entry, std::ostream& out, const BreedNames& names) {
  out << "<tr><td>";
  if (!entry.thumbnail.empty()) {
    out << "<img alt=\"\" src=\"data:image/jpeg;base64," << base64(entry.thumbnail) << "\">";
  }
  out << "</td><td><strong>" << htmlEscaped(ScanHistory::listedName(entry, names)) << "</strong>";
  if (entry.correction) out << "<br><small>corrected by you</small>";
  out << "</td><td>";
  for (std::size_t i = 0; i < entry.breeds.size(); ++i) {
    out << (i ? "<br>" : "") << htmlEscaped(names.displayName(entry.breeds[i].identifier)) << " "
        << percent(entry.breeds[i].confidence);
  }
  out << "</td><td>" << htmlEscaped(entry.source.kind == ScanSource::Kind::photo ? entry.source.file : "camera")
      << "</td><td><time>" << isoTime(entry.time) << "</time></td></tr>\n";
}

}  // namespace

std::optional<Format> formatNamed(std::string_view name) {
  if (name == "csv") return Format::csv;
  if (name == "html") return Format::html;
  return std::nullopt;
}

Status write(const HistoryStore& store, Format format, std::ostream& out, const BreedNames& names) {
  if (format == Format::csv) {
    out << "id,time,source,file,verdict,name";
    for (std::size_t i = 1; i <= HistoryEntry::kBreedCount; ++i) {
      out << ",breed" << i << ",confidence" << i;
    }
    out << ",correction,correction_name\r\n";
    // The rows have no column for a thumbnail, so the store is not asked to read any.
    return store.visit([&](const HistoryEntry& entry) { writeCsv(entry, out, names); }, false);
  }
  out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Woofsy history</title>\n"
         "<style>body{font-family:'DejaVu Sans',sans-serif;color:#1C1530;background:#FFF8EE;margin:24px}"
         "table{border-collapse:collapse}td,th{padding:8px 12px;text-align:left;vertical-align:top;"
         "border-bottom:1px solid #E6E1EF}th{color:#4B2A8C}img{width:96px;height:96px;object-fit:cover;"
         "border-radius:12px}small{color:#E0457B}</style></head><body>\n<h1>Woofsy history</h1>\n"
         "<table><thead><tr><th></th><th>Breed</th><th>Closest matches</th><th>Source</th><th>Time (UTC)</th>"
         "</tr></thead><tbody>\n";
  // The status is held back until the closing tags are out: a visit that fails half way still
  // leaves a complete page, and only the status tells that scans are absent.
  auto status = store.visit([&](const HistoryEntry& entry) { writeHtml(entry, out, names); }, true);
  out << "</tbody></table></body></html>\n";
  return status;
}

}  // namespace HistoryExport
