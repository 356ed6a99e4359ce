#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HistoryEntry.h"

struct sqlite3;
struct sqlite3_stmt;
class SqliteStatement;

// How the history store lays a kept scan out in its tables: the entries'
// columns, the dogs of a photo of several, and how rows written by anything
// (another version, another program) are read back without failing on what
// they hold. Used by HistoryStore inside its own calls, on its connection.
namespace HistoryRows {

// The dogs' table and the trigger that deletes a scan's dogs with it.
extern const char* const kDogsSchema;

// The columns readEntry reads, without the thumbnail, which follows them
// where it is asked for (kThumbnailColumn).
std::string columns();
inline constexpr int kThumbnailColumn = 9;
HistoryEntry readEntry(sqlite3_stmt* row, bool withThumbnail);

std::string encodeBreeds(const std::vector<Pupkin>& breeds);
// At most HistoryEntry::kBreedCount, in their order.
std::vector<Pupkin> firstFive(const std::vector<Pupkin>& breeds);
// Binds `correction` as the flag `corrected` and the identifier `identifier`.
void bindCorrection(SqliteStatement& statement, int corrected, int identifier,
                    const std::optional<HistoryCorrection>& correction);
// Replaces the dogs kept beside entry `id`, inside the caller's transaction.
int writeDogs(sqlite3* db, std::int64_t id, const std::optional<HistoryBox>& box,
              const std::vector<HistoryDog>& others);

}  // namespace HistoryRows
