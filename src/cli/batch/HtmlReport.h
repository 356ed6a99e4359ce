#pragma once

#include <string>
#include <vector>

#include "PhotoRecord.h"

// The report people look at: one self-contained HTML file (thumbnails
// inlined as data: URIs, style and sorting script inline, a content policy
// that forbids every fetch), with a summary of the breeds found and a table
// of the photos that sorts by file, breed or confidence. A pure function.
std::string htmlReport(const std::vector<PhotoRecord>& records, const std::string& title);
