#include "HistoryRows.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "SqliteStatement.h"

namespace HistoryRows {

// Version 2 of the store: the dogs of a photo that showed several. The entry keeps the
// dog it names in its own columns, so readers that know only entries (an
// older woofsy-cli) still read every scan as before; this table adds where
// each dog stands (position 0, the entry's own dog, holds only its box) and
// the other dogs' breeds, verdict and correction. The trigger takes a scan's
// dogs with it whoever deletes it, older versions too.
const char* const kDogsSchema =
    "CREATE TABLE IF NOT EXISTS dogs ("
    "  entry_id INTEGER NOT NULL,"
    "  position INTEGER NOT NULL,"
    "  box_left REAL NOT NULL,"
    "  box_top REAL NOT NULL,"
    "  box_width REAL NOT NULL,"
    "  box_height REAL NOT NULL,"
    "  verdict TEXT NOT NULL DEFAULT 'single',"
    "  breeds TEXT NOT NULL DEFAULT '[]',"
    "  corrected INTEGER NOT NULL DEFAULT 0,"
    "  correction TEXT,"
    "  PRIMARY KEY (entry_id, position)) WITHOUT ROWID;"
    "CREATE TRIGGER IF NOT EXISTS entries_take_their_dogs AFTER DELETE ON entries BEGIN"
    "  DELETE FROM dogs WHERE entry_id = old.id;"
    "END;";

// The scan's dogs come as one JSON array per row, so a listing stays one
// query (one snapshot) and still streams; the thumbnail stays last.
std::string columns() {
  return "id, time, source, file_name, verdict, breeds, corrected, correction, "
         "(SELECT json_group_array(json_array(position, box_left, box_top, box_width, box_height, verdict, breeds, "
         "corrected, correction)) FROM dogs WHERE dogs.entry_id = entries.id)";
}

namespace {

// Rows written by something else may hold anything: what is not a breed is
// left out rather than failing the whole listing.
std::vector<Pupkin> decodeBreeds(const std::string& json) {
  std::vector<Pupkin> breeds;
  auto list = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) return breeds;
  for (const auto& item : list) {
    if (!item.is_object()) continue;
    auto identifier = item.find("identifier");
    auto confidence = item.find("confidence");
    if (identifier == item.end() || !identifier->is_string() || confidence == item.end() ||
        !confidence->is_number()) {
      continue;
    }
    breeds.push_back({identifier->get<std::string>(), confidence->get<double>()});
    if (breeds.size() == HistoryEntry::kBreedCount) break;
  }
  return breeds;
}

std::optional<HistoryCorrection> correctionOf(bool corrected, const std::optional<std::string>& identifier) {
  if (!corrected) return std::nullopt;
  return HistoryCorrection{identifier};
}

// The dogs' array of a row (see columns); a dog whose box is no box is left
// out, as a breed that is no breed is.
void readDogs(const std::string& json, HistoryEntry& entry) {
  auto list = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) return;
  std::vector<std::pair<std::int64_t, HistoryDog>> dogs;
  for (const auto& item : list) {
    if (!item.is_array() || item.size() != 9 || !item[0].is_number_integer()) continue;
    bool numbers = true;
    for (int i = 1; i <= 4; ++i) numbers = numbers && item[i].is_number();
    if (!numbers) continue;
    HistoryDog dog;
    dog.box = {item[1].get<double>(), item[2].get<double>(), item[3].get<double>(), item[4].get<double>()};
    dog.mixed = item[5].is_string() && item[5].get<std::string>() == "mixed";
    if (item[6].is_string()) dog.breeds = decodeBreeds(item[6].get<std::string>());
    std::optional<std::string> identifier;
    if (item[8].is_string()) identifier = item[8].get<std::string>();
    dog.correction = correctionOf(item[7].is_number() && item[7].get<double>() != 0, identifier);
    dogs.emplace_back(item[0].get<std::int64_t>(), std::move(dog));
  }
  std::sort(dogs.begin(), dogs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [position, dog] : dogs) {
    if (position == 0) {
      entry.box = dog.box;
    } else if (position > 0) {
      entry.otherDogs.push_back(std::move(dog));
    }
  }
}

}  // namespace

HistoryEntry readEntry(sqlite3_stmt* stmt, bool withThumbnail) {
  HistoryEntry entry;
  entry.id = sqlite3_column_int64(stmt, 0);
  entry.time = sqlite3_column_int64(stmt, 1);
  if (columnText(stmt, 2) == "photo") entry.source = {ScanSource::Kind::photo, columnText(stmt, 3)};
  entry.mixed = columnText(stmt, 4) == "mixed";
  entry.breeds = decodeBreeds(columnText(stmt, 5));
  std::optional<std::string> identifier;
  if (sqlite3_column_type(stmt, 7) != SQLITE_NULL) identifier = columnText(stmt, 7);
  entry.correction = correctionOf(sqlite3_column_int64(stmt, 6) != 0, identifier);
  readDogs(columnText(stmt, 8), entry);
  if (withThumbnail) {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, kThumbnailColumn));
    int size = sqlite3_column_bytes(stmt, kThumbnailColumn);
    if (bytes && size > 0) entry.thumbnail.assign(bytes, bytes + size);
  }
  return entry;
}

std::string encodeBreeds(const std::vector<Pupkin>& breeds) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& breed : breeds) list.push_back({{"identifier", breed.identifier}, {"confidence", breed.confidence}});
  return list.dump();
}

std::vector<Pupkin> firstFive(const std::vector<Pupkin>& breeds) {
  return {breeds.begin(), breeds.begin() + std::min(breeds.size(), HistoryEntry::kBreedCount)};
}

void bindCorrection(SqliteStatement& statement, int corrected, int identifier,
                    const std::optional<HistoryCorrection>& correction) {
  statement.bind(corrected, std::int64_t{correction ? 1 : 0});
  if (correction && correction->identifier) {
    statement.bind(identifier, *correction->identifier);
  } else {
    statement.bindNull(identifier);
  }
}

int writeDogs(sqlite3* db, std::int64_t id, const std::optional<HistoryBox>& box,
              const std::vector<HistoryDog>& others) {
  SqliteStatement clear(db, "DELETE FROM dogs WHERE entry_id = ?1;");
  if (!clear.ok()) return clear.code();
  clear.bind(1, id);
  if (int code = clear.execute(); code != SQLITE_OK) return code;
  if (!box) return SQLITE_OK;  // one dog: nothing beside the entry
  SqliteStatement insert(db,
                         "INSERT INTO dogs (entry_id, position, box_left, box_top, box_width, box_height, verdict, "
                         "breeds, corrected, correction) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10);");
  if (!insert.ok()) return insert.code();
  for (std::size_t position = 0; position <= others.size(); ++position) {
    const HistoryDog* dog = position > 0 ? &others[position - 1] : nullptr;
    const HistoryBox& where = dog ? dog->box : *box;
    sqlite3_reset(insert.get());
    insert.bind(1, id);
    insert.bind(2, static_cast<std::int64_t>(position));
    sqlite3_bind_double(insert.get(), 3, where.left);
    sqlite3_bind_double(insert.get(), 4, where.top);
    sqlite3_bind_double(insert.get(), 5, where.width);
    sqlite3_bind_double(insert.get(), 6, where.height);
    insert.bind(7, std::string(dog && dog->mixed ? "mixed" : "single"));
    insert.bind(8, encodeBreeds(dog ? firstFive(dog->breeds) : std::vector<Pupkin>{}));
    bindCorrection(insert, 9, 10, dog ? dog->correction : std::nullopt);
    if (int code = insert.execute(); code != SQLITE_OK) return code;
  }
  return SQLITE_OK;
}

}  // namespace HistoryRows
