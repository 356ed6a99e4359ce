/*
 * Builds the report page as one string: a first pass over the records counts outcomes and breeds
 * for the summary, a second turns each record into a table row. Each cell carries a data-sort
 * value that the inline script compares when a heading is clicked, so the cells of a row must keep
 * the number and order of the headings. The script reorders the rows already in the page,
 * downwards on the first click. Text taken from records is escaped before it enters the markup.
 */
#include "HtmlReport.h"

#include <algorithm>
#include <map>

#include "CliOutput.h"
#include "Html.h"
#include "Report.h"

namespace {

constexpr const char* kStyle = R"(
body{font-family:system-ui,"DejaVu Sans",sans-serif;margin:24px;color:#222;background:#fafafa}
h1{font-size:22px;margin:0 0 4px}p.lead{color:#666;margin:0 0 18px}
.summary{display:flex;flex-wrap:wrap;gap:8px;margin-bottom:20px}
.chip{background:#fff;border:1px solid #ddd;border-radius:16px;padding:4px 12px;font-size:14px}
.chip b{color:#e2336b}
table{border-collapse:collapse;width:100%;background:#fff}
th,td{padding:6px 10px;border-bottom:1px solid #eee;text-align:left;vertical-align:middle;font-size:14px}
th{cursor:pointer;user-select:none;background:#f1f1f1;position:sticky;top:0}
th:after{content:" \2195";color:#aaa}
td.thumb img{width:72px;height:72px;object-fit:cover;border-radius:6px;display:block}
td.file{font-family:monospace;font-size:12px;color:#555;word-break:break-all}
td.conf{white-space:nowrap}
.bar{display:inline-block;height:6px;background:#e2336b;border-radius:3px;margin-right:6px;vertical-align:middle}
.none{color:#999}.error{color:#b00020}.others{color:#777;font-size:12px}
.dogs{margin:4px 0 0;padding-left:18px;font-size:13px}
)";

// Sorts by the clicked column's data-sort values; numbers as numbers.
constexpr const char* kScript = R"(
document.querySelectorAll('th').forEach(function(th, column) {
  th.addEventListener('click', function() {
    var body = document.querySelector('tbody');
    var rows = Array.prototype.slice.call(body.rows);
    var down = th.dataset.order !== 'down';
    th.dataset.order = down ? 'down' : 'up';
    var numeric = th.dataset.type === 'number';
    rows.sort(function(a, b) {
      var x = a.cells[column].dataset.sort, y = b.cells[column].dataset.sort;
      var c = numeric ? parseFloat(x) - parseFloat(y) : x.localeCompare(y);
      return down ? -c : c;
    });
    rows.forEach(function(row) { body.appendChild(row); });
  });
});
)";

// Four fixed decimals for data-sort, which the script reads back with parseFloat; the percentage
// people see is made separately.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

std::string row(const PhotoRecord& record) {
  // Escaped once here, because the same text serves both as a quoted attribute and as the cell's
  // content.
  std::string file = htmlEscaped(validUtf8(record.file));
  std::string html = "<tr>";
  // Only an image data: URI becomes a picture. Otherwise the cell stays, empty, so that the later
  // columns keep their index for sorting.
  if (!record.thumbnail.empty() && record.thumbnail.starts_with("data:image/")) {
    html += "<td class=thumb data-sort=\"\"><img alt=\"\" src=\"" + htmlEscaped(record.thumbnail) + "\"></td>";
  } else {
    html += "<td class=thumb data-sort=\"\"></td>";
  }
  html += "<td class=file data-sort=\"" + file + "\">" + file;
  // The heat map's name only, no link: the page loads nothing, and the
  // folder may sit elsewhere than the report.
  if (record.heatMap) html += "<br><span class=others>heat map: " + htmlEscaped(validUtf8(*record.heatMap)) + "</span>";
  html += "</td>";
  // -1 stands for no confidence: it ranks such a row below a confidence of 0 and, being negative,
  // leaves out the bar and percentage further down.
  double confidence = record.dog && !record.breeds.empty() ? record.breeds.front().confidence : -1;
  if (record.error) {
    html += "<td data-sort=\"~error\" class=error>error: " + htmlEscaped(*record.error) + "</td>";
  } else if (!record.dog) {
    html += "<td data-sort=\"~no dog\" class=none>no dog found</td>";
  } else {
    std::string others;
    // Starts at 1 because the front breed's confidence has its own column. The names are joined
    // raw and escaped together when the line is written; escaping them here as well would do it
    // twice.
    for (std::size_t i = 1; i < record.breeds.size(); ++i) {
      others += (others.empty() ? "" : ", ") + record.breeds[i].name + " " + percentText(record.breeds[i].confidence);
    }
    std::string name = htmlEscaped(record.name);
    html += "<td data-sort=\"" + name + "\"><b>" + name + "</b>";
    // The record's name need not be its likeliest breed. Where they differ the breed is spelled
    // out, since the confidence column shows that breed's figure.
    if (record.breeds.size() > 0 && record.name != record.breeds.front().name) {
      html += " <span class=others>likeliest: " + htmlEscaped(record.breeds.front().name) + "</span>";
    }
    if (!others.empty()) html += "<br><span class=others>" + htmlEscaped(others) + "</span>";
    // Several dogs: each by the number its box has on the thumbnail.
    if (record.dogs.size() > 1) {
      html += "<ol class=dogs>";
      for (const auto& dog : record.dogs) {
        html += "<li>" + htmlEscaped(dog.name);
        // A dog without breeds shows its name alone. Otherwise its likeliest breed is named only
        // where it differs from the dog's name, and the confidence follows either way.
        if (!dog.breeds.empty()) {
          if (dog.breeds.front().name != dog.name) html += ": " + htmlEscaped(dog.breeds.front().name);
          html += " " + percentText(dog.breeds.front().confidence);
        }
        html += "</li>";
      }
      html += "</ol>";
    }
    html += "</td>";
  }
  html += "<td class=conf data-sort=\"" + number(confidence) + "\">";
  if (confidence >= 0) {
    // Full confidence is 60 pixels wide and fractions are cut off: 0.5 gives 30px, 0.01 gives 0px.
    html += "<span class=bar style=\"width:" + std::to_string(static_cast<int>(confidence * 60)) + "px\"></span>" +
            percentText(confidence);
  }
  return html + "</td></tr>\n";
}

}  // namespace

std::string htmlReport(const std::vector<PhotoRecord>& records, const std::string& title) {
  std::map<std::string, int> breeds;
  int dogs = 0, noDog = 0, errors = 0;
  for (const auto& record : records) {
    // An error is tested first, as in row(), so a record with both an error and a dog counts once,
    // as an error, and the summary agrees with the table.
    if (record.error) {
      ++errors;
    } else if (record.dog) {
      ++dogs;
      ++breeds[record.name];
    } else {
      ++noDog;
    }
  }
  std::vector<std::pair<std::string, int>> byCount(breeds.begin(), breeds.end());
  // The map yields names in byte order and the stable sort keeps that order among equal counts:
  // Beagle 2, Boxer 3, Collie 2 becomes Boxer, Beagle, Collie.
  std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

  // The policy starts from nothing and admits just what the page carries itself: data: images,
  // inline style and inline script. Without these exceptions the browser would drop the
  // thumbnails, the styling and the sorting.
  std::string html =
      "<!DOCTYPE html>\n<html lang=en><head><meta charset=utf-8>\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
      "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n"
      "<meta name=viewport content=\"width=device-width, initial-scale=1\">\n<title>" +
      htmlEscaped(validUtf8(title)) + "</title>\n<style>" + kStyle + "</style></head><body>\n<h1>" +
      htmlEscaped(validUtf8(title)) + "</h1>\n<p class=lead>" + std::to_string(records.size()) + " photos: " +
      std::to_string(dogs) + " with a dog, " + std::to_string(noDog) + " without, " + std::to_string(errors) +
      " could not be read. Click a column to sort.</p>\n<div class=summary>\n";
  for (const auto& [name, count] : byCount) {
    html += "<span class=chip>" + htmlEscaped(name) + " <b>" + std::to_string(count) + "</b></span>\n";
  }
  html +=
      "</div>\n<table>\n<thead><tr><th data-type=text>Photo</th><th data-type=text>File</th>"
      "<th data-type=text>Breed</th><th data-type=number>Confidence</th></tr></thead>\n<tbody>\n";
  for (const auto& record : records) html += row(record);
  // The script comes after the table because it looks up the headings as soon as it runs; in the
  // head it would find none.
  html += "</tbody></table>\n<script>" + std::string(kScript) + "</script>\n</body></html>\n";
  return html;
}
