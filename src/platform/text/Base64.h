#pragma once

#include <cstdint>
#include <span>
#include <string>

// Base64 (RFC 4648, with padding), as data: URIs carry the thumbnails the
// programs' pages inline. A pure function, any thread.
std::string base64(std::span<const std::uint8_t> bytes);
