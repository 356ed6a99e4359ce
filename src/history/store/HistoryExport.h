#pragma once

#include <ostream>
#include <string>

#include "HistoryStore.h"
#include "BreedNames.h"
#include "Result.h"

// The history as a file for other programs: CSV (one row per scan, RFC 4180
// quoting) or a self-contained HTML page with the thumbnails inside it.
// Newest first, as the history screen lists them. Any thread.
namespace HistoryExport {

enum class Format { csv, html };

// "csv" or "html"; none for anything else.
std::optional<Format> formatNamed(std::string_view name);

Status write(const HistoryStore& store, Format format, std::ostream& out, const BreedNames& names);

}  // namespace HistoryExport
