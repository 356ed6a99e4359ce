#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

// The memory the photos being decoded at once may take together: each
// decode asks for what it will hold at most (the file's bytes and the
// decoder's own, StillImage::decodingBytes) before it reads the rest of the
// file, and waits while others hold the rest. A decode that needs more than
// the whole budget waits until it has it all, so it runs alone; memory then
// never grows with the number of jobs, only with the largest photo.
//
// Any thread may acquire; a lease is released by its destructor, on any
// thread. The shared budget lives as long as the process.
class DecodeBudget {
 public:
  // Under this, two 100-megapixel decodes read whole (a BMP, a HEIF) never
  // run at once, and a few hundred phone photos' worth do.
  static constexpr std::uint64_t kSharedBytes = std::uint64_t{384} << 20;

  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) { other.budget_ = nullptr; }
    Lease& operator=(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { release(); }
    // What the lease holds of the budget (the whole budget at most).
    std::uint64_t bytes() const { return budget_ ? bytes_ : 0; }
    void release();

   private:
    friend class DecodeBudget;
    Lease(DecodeBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
    DecodeBudget* budget_ = nullptr;
    std::uint64_t bytes_ = 0;
  };

  explicit DecodeBudget(std::uint64_t bytes) : total_(bytes), free_(bytes) {}
  DecodeBudget(const DecodeBudget&) = delete;
  DecodeBudget& operator=(const DecodeBudget&) = delete;

  static DecodeBudget& shared();

  // Waits until `bytes` (or the whole budget, if it is less) are free.
  Lease acquire(std::uint64_t bytes);
  // The same without waiting: none when it would have to wait.
  std::optional<Lease> tryAcquire(std::uint64_t bytes);
  std::uint64_t freeBytes() const;

 private:
  std::uint64_t total_;
  std::uint64_t free_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
};
