#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one CSV dialect every table the programs write uses (identify's
// report, the history export), and its reader. RFC 4180 quoting; always
// valid UTF-8; and safe to open in a spreadsheet: a field that starts like a
// formula (= + - @, a tab or a carriage return) is written with a leading
// apostrophe, so a file named "=HYPERLINK(...).jpg" stays text. A field that
// itself starts with an apostrophe gets one more, so the reader can take the
// first one off and give back the exact text. Pure functions, any thread.

// `text` as one field.
std::string csvField(std::string_view text);
// A fraction (a confidence) as one field: four decimals, "0.8182", in every
// table alike; more digits would say nothing the models know.
std::string csvFraction(double value);

// The fields of the records in `text` as csvField wrote them (the leading
// apostrophe taken off again); quoted fields may hold commas, quotes and
// line ends; a carriage return before a line end is dropped. A last record
// without its line end was cut short and is left out. `rawRecords`, when
// given, receives each record's text with its line end.
std::vector<std::vector<std::string>> csvRecords(std::string_view text,
                                                 std::vector<std::string>* rawRecords = nullptr);
