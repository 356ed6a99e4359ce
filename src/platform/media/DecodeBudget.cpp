/*
 * Counts free bytes under a mutex: acquiring subtracts from the count, and a lease's release adds
 * the same amount back and wakes the waiters.
 */
#include "DecodeBudget.h"

#include <algorithm>

DecodeBudget::Lease& DecodeBudget::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    // Returns the bytes held so far first; overwriting budget_ would lose them to the budget for
    // good.
    release();
    budget_ = other.budget_;
    bytes_ = other.bytes_;
    other.budget_ = nullptr;
  }
  return *this;
}

void DecodeBudget::Lease::release() {
  if (!budget_) return;
  {
    std::lock_guard lock(budget_->mutex_);
    budget_->free_ += bytes_;
  }
  // Wakes all, since waiters want different amounts and a single one woken might still not fit.
  budget_->released_.notify_all();
  budget_ = nullptr;
}

DecodeBudget& DecodeBudget::shared() {
  // Never destroyed: a worker may still hold a lease while the process ends.
  static auto* budget = new DecodeBudget(kSharedBytes);
  return *budget;
}

DecodeBudget::Lease DecodeBudget::acquire(std::uint64_t bytes) {
  // Without the cap a request above total_ would wait forever: 500 MB against a total of 384 MB
  // becomes 384 MB.
  bytes = std::min(bytes, total_);
  std::unique_lock lock(mutex_);
  released_.wait(lock, [&] { return free_ >= bytes; });
  free_ -= bytes;
  return Lease(this, bytes);
}

std::optional<DecodeBudget::Lease> DecodeBudget::tryAcquire(std::uint64_t bytes) {
  bytes = std::min(bytes, total_);
  std::lock_guard lock(mutex_);
  if (free_ < bytes) return std::nullopt;
  free_ -= bytes;
  return Lease(this, bytes);
}

std::uint64_t DecodeBudget::freeBytes() const {
  std::lock_guard lock(mutex_);
  return free_;
}
