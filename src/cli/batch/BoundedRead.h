#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "Result.h"

// Whole-input reads with a ceiling: a list of photos, a report to resume, a
// photo on standard input. The type is checked before a byte is read (a
// FIFO with no writer would block forever, /dev/zero never ends), and no
// read holds more than its limit, so a wrong argument fails at once with a
// line that says why instead of eating the machine's memory. Main thread.

// The whole of the regular file `path`, or an error naming it: missing,
// unreadable, not a regular file (a folder, FIFO, device or socket), or
// larger than `limit` bytes (`what` says what it was meant to be, e.g. "a
// list of photos").
Result<std::string> readWholeFile(const std::filesystem::path& path, std::size_t limit, const std::string& what);

// Everything on the open descriptor `fd` (standard input: a pipe, a file or
// a terminal) up to its end, or an error once more than `limit` bytes came
// or when it is a device other than a terminal.
Result<std::string> readWholeStream(int fd, std::size_t limit, const std::string& what);

// "512 MiB", for the messages.
std::string sizeText(std::size_t bytes);
