/*
 * Writes table fields and reads whole records back, csvRecords undoing what csvField did. Writing
 * repairs the UTF-8, adds the apostrophe, then quotes; reading resolves the quotes while it scans
 * and takes one apostrophe off as each field ends. The UTF-8 repair is not undone.
 */
#include "Csv.h"

#include <cmath>
#include <cstdio>

#include "Utf8.h"

namespace {

bool startsLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r'").find(text.front()) != std::string_view::npos;
}

std::string unneutralised(std::string field) {
  if (field.starts_with('\'')) field.erase(0, 1);
  return field;
}

}  // namespace

std::string csvField(std::string_view text) {
  std::string clean = validUtf8(text);
  // Comes before the quoting so that the apostrophe lands inside the quotes: =A,B is written as
  // "'=A,B".
  if (startsLikeFormula(clean)) clean.insert(0, 1, '\'');
  if (clean.find_first_of(",\"\r\n") == std::string::npos) return clean;
  std::string quoted = "\"";
  for (char c : clean) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csvFraction(double value) {
  char text[32];
  // Infinities and not-a-number are written as 0.0000.
  std::snprintf(text, sizeof text, "%.4f", std::isfinite(value) ? value : 0.0);
  return text;
}

std::vector<std::vector<std::string>> csvRecords(std::string_view text, std::vector<std::string>* rawRecords) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  bool wasQuoted = false;  // a quoted field keeps a carriage return it holds
  std::size_t recordStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote has to be tested before the closing quote, or the field would end at its
      // first half.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      fields.push_back(unneutralised(std::move(field)));
      // A moved-from string has an unspecified value, so it is cleared before the next field
      // collects into it.
      field.clear();
      wasQuoted = false;
    } else if (c == '\n') {
      if (!wasQuoted && !field.empty() && field.back() == '\r') field.pop_back();
      // An empty line therefore gives a record with one empty field.
      fields.push_back(unneutralised(std::move(field)));
      field.clear();
      wasQuoted = false;
      records.push_back(std::move(fields));
      fields.clear();
      // Appends without clearing, so entries the caller already had stay in front.
      if (rawRecords) rawRecords->emplace_back(text.substr(recordStart, i + 1 - recordStart));
      recordStart = i + 1;
    } else if (c == '\r' && wasQuoted && i + 1 < text.size() && text[i + 1] == '\n') {
      // the CR of a CRLF after a closing quote
    } else {
      field += c;
    }
  }
  return records;
}
