// The breed table (a property list): the checks made before libplist sees
// it, then libplist and every read the repository makes of what it parsed.

#include <plist/plist.h>

#include <cstdlib>
#include <span>

#include "FuzzTargets.h"
#include "PlistInput.h"

namespace {

// Visits the tree depth first, fetching strings as it goes. The root counts as depth 0, so nodes
// down to depth 64 are read and deeper ones are skipped, which bounds the recursion however deeply
// the input nests.
void readAll(plist_t node, int depth) {
  if (depth > 64) return;
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      plist_dict_iter iterator = nullptr;
      plist_dict_new_iter(node, &iterator);
      if (!iterator) return;
      while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        // The key is a copy the caller must free, while the value stays owned by the tree. The end
        // of the dictionary shows as a null value, where key is null too and freeing it does
        // nothing.
        std::free(key);
        if (!value) break;
        readAll(value, depth + 1);
      }
      std::free(iterator);
      break;
    }
    case PLIST_ARRAY:
      for (uint32_t i = 0; i < plist_array_get_size(node); ++i) readAll(plist_array_get_item(node, i), depth + 1);
      break;
    case PLIST_STRING: {
      char* text = nullptr;
      plist_get_string_val(node, &text);
      std::free(text);
      break;
    }
    default:
      break;
  }
}

}  // namespace

int fuzzBreedTable(const std::uint8_t* data, std::size_t size) {
  std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
  if (PlistInput::problem(bytes)) return 0;
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  // Input that libplist cannot parse leaves root null.
  if (root) {
    readAll(root, 0);
    plist_free(root);
  }
  return 0;
}

WOOFSY_FUZZ_MAIN(fuzzBreedTable)
