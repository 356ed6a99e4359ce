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

  // What people call the breed: the entry's name, else the identifier itself
  // (an identifier the table lacks prints "FAIL", as details() does).
  std::string displayName(std::string_view identifier) const;

  // Every identifier of the table, in the table's (sorted) order; empty when
  // there is no readable table.
  std::vector<std::string> identifiers() const;
  // Whether the table has an entry for `identifier`; prints nothing.
  bool contains(std::string_view identifier) const;

  // The identifier someone meant by `labelOrName`: an identifier or an
  // entry's name, in any case, with spaces, '_' and '-' alike ("beagle",
  // "Bernese Mountain Dog", "bernese-mountain-dog"). An identifier wins over
  // a name. None when nothing matches; prints nothing.
  std::optional<std::string> identifierNamed(std::string_view labelOrName) const;

 private:
  Bundle bundle_;
};
