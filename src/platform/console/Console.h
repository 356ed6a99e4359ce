#pragma once

#include <functional>
#include <string_view>

// The one place that prints the system's console lines. Every diagnostic line
// the app emits goes through here so tests can capture them and programs with
// a machine-readable stdout (the CLI's --json modes) can move them aside.
// Thread-safe: lines from different threads never interleave.
namespace Console {

using Sink = std::function<void(std::string_view line)>;

// Prints one line (a newline is added), like the platform's print(): the
// system's own account of what it does ("Prompting model...").
void print(std::string_view line);

// A problem the person at the machine must hear of even where the system's
// own lines are hidden: a store that cannot be written, a damaged file moved
// aside, a setting that is ignored. Goes where print() goes.
void warn(std::string_view line);

// Redirects every later line to `sink`; an empty sink restores stdout.
// Returns the previous sink so callers can restore it.
Sink setSink(Sink sink);

// Lines go to stderr instead of stdout (the CLI when stdout carries JSON).
void useStandardError(bool enabled);

// Whether print()'s lines go out at all; warn()'s always do. The app shows
// them; woofsy-cli only with --verbose, as they are the app's and not the
// command's answer.
void showPrintedLines(bool enabled);

// A packaging fault (a missing model, table or required picture): one clear
// line on stderr, then the process stops at once.
[[noreturn]] void fatal(std::string_view line);

}  // namespace Console
