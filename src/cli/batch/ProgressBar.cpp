/*
 * update() decides whether a redraw is due and has render() build the line from the count and the
 * time since construction. `drawn_` records that a line is on the screen, so finish() erases only
 * what was written.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace {

// Negative times count as zero. 75 seconds gives "1:15" and 3725 gives "1:02:05".
std::string clock(double seconds) {
  long total = std::lround(std::max(0.0, seconds));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* stream, bool enabled, std::size_t total)
    : stream_(stream), enabled_(enabled), total_(total), start_(std::chrono::steady_clock::now()) {}

std::string ProgressBar::render(std::size_t done, std::size_t total, double elapsedSeconds, std::size_t width) {
  std::string counts = "  " + std::to_string(done) + "/" + std::to_string(total);
  if (done > 0 && elapsedSeconds > 0) {
    double rate = static_cast<double>(done) / elapsedSeconds;
    char text[64];
    std::snprintf(text, sizeof text, "  %.1f photos/s", rate);
    counts += text;
    if (done < total) counts += "  " + clock(static_cast<double>(total - done) / rate) + " left";
  }
  // Without room for the brackets and two cells, the counts stand alone, less their two leading
  // spaces.
  if (counts.size() + 4 > width) return counts.substr(std::min<std::size_t>(2, counts.size()), width);
  std::size_t inner = std::min<std::size_t>(width - counts.size() - 2, 40);
  // Rounded down, so the bar is full only when all is done: 120 of 333 over 40 cells fills 14. An
  // empty batch shows a full bar.
  std::size_t filled = total == 0 ? inner : std::min(inner, done * inner / total);
  return "[" + std::string(filled, '#') + std::string(inner - filled, '.') + "]" + counts;
}

void ProgressBar::update(std::size_t done) {
  if (!enabled_) return;
  auto now = std::chrono::steady_clock::now();
  // The last update skips the limit, so the final count is shown.
  if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100) && done < total_) return;
  lastDrawn_ = now;
  drawn_ = true;
  double elapsed = std::chrono::duration<double>(now - start_).count();
  // The escape sequence erases what a longer earlier line left behind.
  std::fprintf(stream_, "\r%s\x1b[K", render(done, total_, elapsed, 79).c_str());
  std::fflush(stream_);
}

void ProgressBar::finish() {
  if (!enabled_ || !drawn_) return;
  std::fprintf(stream_, "\r\x1b[K");
  std::fflush(stream_);
  drawn_ = false;
}
