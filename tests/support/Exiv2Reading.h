#pragma once

#include <filesystem>
#include <map>
#include <string>

// A sidecar as a photo manager reads it, through the exiv2 tool
// (`exiv2 -px SIDECAR`): each XMP key with its value as exiv2 prints it,
// "Xmp.dc.subject" -> "Dog, Beagle". When exiv2 cannot run, the one key
// "exiv2 did not run" says why.
std::map<std::string, std::string> exiv2Values(const std::filesystem::path& sidecar);

// The same values one a line, for a failure message.
std::string describeValues(const std::map<std::string, std::string>& values);
