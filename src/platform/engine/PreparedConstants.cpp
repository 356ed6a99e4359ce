/*
 * Looks a constant up by the hash of its bytes and by both layouts, and calls `make` only when no
 * stored entry matches.
 */
#include "PreparedConstants.h"

#include <string_view>

dnnl::memory PreparedConstants::reordered(const dnnl::memory& from, const dnnl::memory::desc& to,
                                          const std::function<dnnl::memory()>& make) {
  const auto fromDesc = from.get_desc();
  const std::size_t hash =
      std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(from.get_data_handle()), fromDesc.get_size()));
  std::lock_guard lock(mutex_);
  // The same bytes may be held in several target layouts, so every entry under this hash is
  // compared.
  auto [first, last] = entries_.equal_range(hash);
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second.from == fromDesc && entry->second.to == to) return entry->second.value;
  }
  // Made under the lock: two plans wanting the same weights at once make them once.
  dnnl::memory value = make();
  entries_.emplace(hash, Entry{fromDesc, to, value});
  return value;
}
