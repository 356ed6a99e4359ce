/*
 * Sends lines to the installed sink, or else to stdout or stderr, with one mutex guarding both the
 * settings and the output. print and warn take the lock and then call emit, which takes none
 * itself; fatal bypasses all of this.
 */
#include "Console.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace Console {
namespace {

std::mutex& consoleMutex() {
  static std::mutex mutex;
  return mutex;
}
Sink& currentSink() {
  static Sink sink;
  return sink;
}
bool& toStandardError() {
  static bool enabled = false;
  return enabled;
}
bool& printedLinesShown() {
  static bool enabled = true;
  return enabled;
}

void emit(std::string_view line) {
  // The sink runs with consoleMutex held, so one that calls print, warn or setSink would deadlock.
  if (currentSink()) {
    currentSink()(line);
    return;
  }
  std::FILE* out = toStandardError() ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace

void print(std::string_view line) {
  std::lock_guard lock(consoleMutex());
  if (printedLinesShown()) emit(line);
}

void warn(std::string_view line) {
  std::lock_guard lock(consoleMutex());
  emit(line);
}

Sink setSink(Sink sink) {
  std::lock_guard lock(consoleMutex());
  Sink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void useStandardError(bool enabled) {
  std::lock_guard lock(consoleMutex());
  toStandardError() = enabled;
}

void showPrintedLines(bool enabled) {
  std::lock_guard lock(consoleMutex());
  printedLinesShown() = enabled;
}

// Takes no lock, so a caller may hold any mutex; _Exit skips static destructors and exit handlers.
void fatal(std::string_view line) {
  std::string text = "woofsy: " + std::string(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace Console
