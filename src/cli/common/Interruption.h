#pragma once

#include <atomic>

// Ctrl-C (SIGINT), and SIGTERM as a cluster's scheduler sends at a time
// limit, for a command that ends in order rather than where the signal
// finds it: while an Interruption lives, the first such signal only sets
// requested(), and the command finishes what is in hand, keeps what is done
// and exits with exitStatus(); a second one ends the process at once, as
// without it.
//
// Made and dropped on the main thread, one at a time; requested() may be
// read (and set, for a command that must stop for a reason of its own) from
// any thread.
class Interruption {
 public:
  Interruption();
  ~Interruption();
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  std::atomic<bool>& requested();
  // 128 + the signal's number: 130 for Ctrl-C, 143 for SIGTERM.
  int exitStatus() const;
};
