/*
 * Turns SIGINT and SIGTERM into a flag that running work can poll, and restores default handling
 * on destruction.
 */
#include "Interruption.h"

#include <csignal>

namespace {

std::atomic<bool> interrupted{false};
std::atomic<int> interruption{0};

void onSignal(int signal) {
  // Stored before the flag, so a thread that sees the flag set by a signal also finds its number.
  interruption = signal;
  interrupted = true;
  std::signal(signal, SIG_DFL);
}

}  // namespace

Interruption::Interruption() {
  interrupted = false;
  interruption = 0;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

Interruption::~Interruption() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

std::atomic<bool>& Interruption::requested() { return interrupted; }

// Without a signal, as when the command set requested() itself, this gives 128 + 2 = 130.
int Interruption::exitStatus() const { return 128 + (interruption ? interruption.load() : SIGINT); }
