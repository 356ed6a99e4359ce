#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Bundle.h"
#include "PupkinDetails.h"

// Looks breeds up in the breed-information table, the property list
// "BreedInfos.plist" of a bundle (the main bundle unless told otherwise),
// by the identifier the breed classifier reports.
//
// Every lookup behaves as if it read the file afresh: a missing table, an
// unreadable one or a malformed entry give none silently; an identifier the
// table lacks (or an empty table) prints "FAIL" and gives none. The parsed
// table is kept per process and read again when the file changes. Keys match
// as whole texts, case-sensitive, with composed and decomposed accents equal.
// Cheap to create; safe from any thread.
class PupkinRepository {
 public:
  PupkinRepository();
  explicit PupkinRepository(Bundle bundle);

  std::optional<PupkinDetails> details(std::string_view forIdentifier) const;

  // Every identifier the table has an entry for, in the table's order
  // (alphabetical); empty when the table is missing or unreadable.
  std::vector<std::string> identifiers() const;
  // Whether the table has an entry for `identifier`; prints nothing.
  bool contains(std::string_view identifier) const;
  // The name people read for a breed: the table's "Name", or the identifier
  // itself when the table has no entry or an empty name for it.
  std::string displayName(std::string_view identifier) const;

 private:
  Bundle bundle_;
};
