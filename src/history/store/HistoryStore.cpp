/*
 * Keeps scans in one SQLite file that is opened at the first call and then stays open. Reads and
 * writes go through run, which takes the mutex, opens the store if need be, hands the connection
 * to a body and turns the SQLite code it returns into a result or an Error. A corrupt file is
 * moved aside and a fresh store takes its place; except for visits, the call is then tried once
 * more. Breeds are stored as JSON text in their row, written by encodeBreeds and read back by
 * decodeBreeds.
 */
#include "HistoryStore.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "Console.h"
#include "SqliteStatement.h"
#include "StateDirectories.h"

namespace fs = std::filesystem;

namespace {

// Written only to a store whose user_version is still 0; a store that carries another number keeps
// it.
constexpr int kSchemaVersion = 1;

// Runs at every open, so each statement has to be harmless on a store that already exists. The
// busy timeout comes first so that it covers the statements after it.
constexpr const char* kSetup =
    "PRAGMA busy_timeout = 5000;"
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = FULL;"
    // A deleted scan's photo does not linger in the file's free pages.
    "PRAGMA secure_delete = ON;"
    // Touches the file's header and schema: a file that is no database fails here.
    "SELECT count(*) FROM sqlite_master;"
    // AUTOINCREMENT: an id is never handed out twice, so `history delete ID`
    // can never hit a newer scan that took a deleted one's number.
    "CREATE TABLE IF NOT EXISTS entries ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  time INTEGER NOT NULL,"
    "  source TEXT NOT NULL,"
    "  file_name TEXT NOT NULL DEFAULT '',"
    "  verdict TEXT NOT NULL,"
    "  breeds TEXT NOT NULL,"
    "  corrected INTEGER NOT NULL DEFAULT 0,"
    "  correction TEXT,"
    // Last, so listings that leave it out never read its pages.
    "  thumbnail BLOB);"
    "CREATE INDEX IF NOT EXISTS entries_by_time ON entries (time DESC, id DESC);";

// readEntry takes these by position, 0 to 7, and expects the thumbnail, where a query adds it, at
// 8. Change the order in both places together.
constexpr const char* kColumns = "id, time, source, file_name, verdict, breeds, corrected, correction";

std::string encodeBreeds(const std::vector<Pupkin>& breeds) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& breed : breeds) list.push_back({{"identifier", breed.identifier}, {"confidence", breed.confidence}});
  return list.dump();
}

// Rows written by something else may hold anything: what is not a breed is
// left out rather than failing the whole listing.
std::vector<Pupkin> decodeBreeds(const std::string& json) {
  std::vector<Pupkin> breeds;
  // Malformed text gives a discarded value instead of an exception; that is no array, so the scan
  // is listed without breeds.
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

// Expects a statement standing on a row. A source other than "photo" reads as the camera and its
// file name is dropped; a verdict other than "mixed" reads as single.
HistoryEntry readEntry(sqlite3_stmt* stmt, bool withThumbnail) {
  HistoryEntry entry;
  entry.id = sqlite3_column_int64(stmt, 0);
  entry.time = sqlite3_column_int64(stmt, 1);
  if (columnText(stmt, 2) == "photo") entry.source = {ScanSource::Kind::photo, columnText(stmt, 3)};
  entry.mixed = columnText(stmt, 4) == "mixed";
  entry.breeds = decodeBreeds(columnText(stmt, 5));
  // The flag and the identifier are separate because NULL alone would be ambiguous: flag 1 with
  // NULL is the answer "Mixed / don't know", flag 0 is no correction at all.
  if (sqlite3_column_int64(stmt, 6) != 0) {
    HistoryCorrection correction;
    if (sqlite3_column_type(stmt, 7) != SQLITE_NULL) correction.identifier = columnText(stmt, 7);
    entry.correction = std::move(correction);
  }
  if (withThumbnail) {
    // The blob is fetched before its size, the order SQLite advises, and copied because the
    // pointer does not outlive the row. An empty blob comes back as null.
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, 8));
    int size = sqlite3_column_bytes(stmt, 8);
    if (bytes && size > 0) entry.thumbnail.assign(bytes, bytes + size);
  }
  return entry;
}

}  // namespace

HistoryStore::HistoryStore(fs::path file, std::size_t capacity) : file_(std::move(file)), capacity_(capacity) {}

HistoryStore::~HistoryStore() { close(); }

// Closing twice is harmless, since SQLite ignores a null handle; the null also makes the next
// openIfNeeded open again. Statements must be finalized before this, or SQLite refuses to close.
void HistoryStore::close() const {
  sqlite3_close(db_);
  db_ = nullptr;
}

// Called by run with the mutex held. On failure db_ is null again, so a later call starts over.
std::optional<Error> HistoryStore::openIfNeeded() const {
  if (db_) return std::nullopt;
  StateDirectories::preparePrivateFile(file_);
  auto open = [this]() -> int {
    int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db_, kSetup, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
      std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
      SqliteStatement current(db_, "PRAGMA user_version;");
      // A new database reports version 0. The inner scope ends this statement before a failed open
      // closes the connection.
      if (current.ok() && sqlite3_step(current.get()) == SQLITE_ROW && sqlite3_column_int(current.get(), 0) == 0) {
        sqlite3_exec(db_, version.c_str(), nullptr, nullptr, nullptr);
      }
    }
    // SQLite usually hands out a handle even when opening fails; it has to be released before the
    // next try overwrites db_.
    if (code != SQLITE_OK) close();
    return code;
  };
  int code = open();
  // Connections opening a new store at the same moment can meet while one
  // sets it up (the switch to WAL), where SQLite answers "busy" without
  // waiting out the busy timeout; that passes within moments.
  for (int tries = 0; (code & 0xff) == SQLITE_BUSY && tries < 200; ++tries) {
    // At most 200 sleeps of 10 ms, two seconds in all, besides any waiting inside SQLite. The low
    // byte is the primary code, so an extended busy code such as 261 (256 + 5) counts too.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    code = open();
  }
  // One replacement only: if the fresh file fails as well, its error is reported.
  if (isSqliteCorruption(code)) {
    moveAside(sqlite3_errstr(code));
    code = open();
  }
  if (code == SQLITE_OK) return std::nullopt;
  return Error{Error::Kind::cannotOpen,
               "History store " + file_.string() + " cannot be opened (" + sqlite3_errstr(code) + ")"};
}

void HistoryStore::moveAside(const char* why) const {
  close();
  fs::path aside = corruptAsideName(file_);
  std::error_code error;
  fs::rename(file_, aside, error);
  // The log and its index belong to the file just moved. Left behind, they would lie beside a new
  // database of the same name; moved along, they keep what had not yet been written into the old
  // one.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file_;
    side += suffix;
    fs::path sideAside = aside;
    sideAside += suffix;
    std::error_code ignored;
    if (fs::exists(side, ignored)) fs::rename(side, sideAside, ignored);
  }
  // Only the main file's rename decides the message; trouble with the side files is passed over.
  if (error) {
    Console::warn("History store " + file_.string() + " is unreadable (" + why + ") and could not be moved aside.");
  } else {
    Console::warn("History store " + file_.string() + " was unreadable (" + why + "); moved it to " +
                  aside.string() + " and started a fresh one.");
  }
}

// The body returns a SQLite code and fills its second argument, which counts only with SQLITE_OK.
// The mutex is held until the body is done, visitor calls included, so a slow visitor holds up
// other callers.
template <typename T, typename Body>
Result<T> HistoryStore::run(const char* doing, Body body, bool retry) const {
  std::lock_guard lock(mutex_);
  // With retry, corruption on attempt 0 falls through to the last line, and attempt 1 runs on a
  // fresh store; corruption there moves that file aside too and returns the error. Without retry,
  // the first corruption does so at once.
  for (int attempt = 0;; ++attempt) {
    if (auto error = openIfNeeded()) return *error;
    // Made anew for each attempt, so nothing from a failed one is carried over.
    T out{};
    int code = body(db_, out);
    if (code == SQLITE_OK) return out;
    if (isSqliteCorruption(code) && (attempt > 0 || !retry)) moveAside(sqlite3_errstr(code));
    if (!isSqliteCorruption(code) || attempt > 0 || !retry) {
      int primary = code & 0xff;
      bool writing = primary == SQLITE_READONLY || primary == SQLITE_FULL || primary == SQLITE_IOERR;
      return Error{writing ? Error::Kind::writeFailed : Error::Kind::internal,
                   "History store " + file_.string() + ": could not " + doing + " (" + sqlite3_errstr(code) + ")"};
    }
    moveAside(sqlite3_errstr(code));
  }
}

Result<std::int64_t> HistoryStore::add(const HistoryEntry& entry) {
  return run<std::int64_t>("keep the scan", [&](sqlite3* db, std::int64_t& id) -> int {
    // Takes the write lock at once, so the insert and the trim are one unit and a busy store shows
    // here, before there is anything to undo. From here on each return goes through finish;
    // otherwise the transaction would stay open and the next BEGIN would fail.
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    // The commit is where a full disk shows: the row is kept only when it
    // succeeds.
    auto finish = [db](int result) {
      if (result == SQLITE_OK) result = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
      // Some errors make SQLite roll back by itself. Autocommit is then on again, and there is no
      // transaction left to roll back.
      if (result != SQLITE_OK && sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
      }
      return result;
    };
    SqliteStatement insert(db,
                     "INSERT INTO entries (time, source, file_name, verdict, breeds, corrected, correction, thumbnail) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8);");
    if (!insert.ok()) return finish(insert.code());
    insert.bind(1, entry.time);
    insert.bind(2, std::string(entry.source.kindName()));
    insert.bind(3, entry.source.kind == ScanSource::Kind::photo ? entry.source.file : std::string());
    insert.bind(4, std::string(entry.mixed ? "mixed" : "single"));
    // Keeps the front of the list, which holds the most confident breeds when the caller keeps to
    // the order HistoryEntry asks for.
    std::vector<Pupkin> breeds(entry.breeds.begin(),
                               entry.breeds.begin() + std::min(entry.breeds.size(), HistoryEntry::kBreedCount));
    insert.bind(5, encodeBreeds(breeds));
    insert.bind(6, std::int64_t{entry.correction ? 1 : 0});
    if (entry.correction && entry.correction->identifier) {
      insert.bind(7, *entry.correction->identifier);
    } else {
      insert.bindNull(7);
    }
    insert.bindBlob(8, entry.thumbnail);
    if (int step = insert.execute(); step != SQLITE_OK) return finish(step);
    id = sqlite3_last_insert_rowid(db);
    // The oldest go first once the store is full.
    SqliteStatement trim(db,
                   "DELETE FROM entries WHERE id IN (SELECT id FROM entries ORDER BY time DESC, id DESC "
                   "LIMIT -1 OFFSET ?1);");
    if (!trim.ok()) return finish(trim.code());
    // The offset skips the newest scans and LIMIT -1 takes all the rest: with a capacity of 3 and
    // four rows, one is deleted. The order is by time, not by insertion, so a scan older than
    // everything in a full store is itself the one to go.
    trim.bind(1, static_cast<std::int64_t>(capacity_));
    return finish(trim.execute());
  });
}

Status HistoryStore::visit(const std::function<void(const HistoryEntry&)>& visitor, bool withThumbnails) const {
  // Rows go to the visitor as they are read (an export with every thumbnail
  // never sits in memory whole). A damaged page half way through fails the
  // call: what was visited is not all there is.
  return run<Done>(
      "read the history",
      [&](sqlite3* db, Done&) {
        std::string sql = std::string("SELECT ") + kColumns + (withThumbnails ? ", thumbnail" : "") +
                          " FROM entries ORDER BY time DESC, id DESC;";
        SqliteStatement query(db, sql);
        if (!query.ok()) return query.code();
        int code;
        while ((code = sqlite3_step(query.get())) == SQLITE_ROW) visitor(readEntry(query.get(), withThumbnails));
        // SQLITE_DONE is the normal end, but run knows only SQLITE_OK as success. A retry would go
        // on with the fresh store after the visitor had already received rows of the old one.
        return code == SQLITE_DONE ? SQLITE_OK : code;
      },
      /*retry=*/false);
}

Result<std::vector<HistoryEntry>> HistoryStore::entries() const {
  std::vector<HistoryEntry> list;
  auto status = visit([&list](const HistoryEntry& entry) { list.push_back(entry); }, false);
  // Rows collected before the failure are dropped rather than returned as if they were the whole
  // history.
  if (!status) return status.error();
  return list;
}

Result<std::optional<HistoryEntry>> HistoryStore::entry(std::int64_t id) const {
  return run<std::optional<HistoryEntry>>("read the scan", [&](sqlite3* db, std::optional<HistoryEntry>& out) {
    out.reset();
    SqliteStatement query(db, std::string("SELECT ") + kColumns + ", thumbnail FROM entries WHERE id = ?1;");
    if (!query.ok()) return query.code();
    query.bind(1, id);
    int code = sqlite3_step(query.get());
    // An unknown id is no error: the call succeeds and holds no entry.
    if (code == SQLITE_ROW) out = readEntry(query.get(), true);
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
  });
}

Result<std::size_t> HistoryStore::count() const {
  return run<std::size_t>("count the scans", [](sqlite3* db, std::size_t& out) {
    SqliteStatement query(db, "SELECT count(*) FROM entries;");
    if (!query.ok()) return query.code();
    int code = sqlite3_step(query.get());
    // count(*) yields a row even for an empty table, so anything else is a failure.
    if (code != SQLITE_ROW) return code;
    out = static_cast<std::size_t>(sqlite3_column_int64(query.get(), 0));
    return SQLITE_OK;
  });
}

Result<bool> HistoryStore::setCorrection(std::int64_t id, const std::optional<HistoryCorrection>& correction) {
  return run<bool>("keep the correction", [&](sqlite3* db, bool& found) {
    SqliteStatement update(db, "UPDATE entries SET corrected = ?2, correction = ?3 WHERE id = ?1;");
    if (!update.ok()) return update.code();
    update.bind(1, id);
    // Passing no correction clears an earlier one: the flag becomes 0 and the identifier NULL.
    update.bind(2, std::int64_t{correction ? 1 : 0});
    if (correction && correction->identifier) {
      update.bind(3, *correction->identifier);
    } else {
      update.bindNull(3);
    }
    int code = update.execute();
    // SQLite counts the rows matched, so storing the same correction again still reports true;
    // false means no scan has this id.
    found = sqlite3_changes(db) > 0;
    return code;
  });
}

Result<bool> HistoryStore::remove(std::int64_t id) {
  return run<bool>("delete the scan", [&](sqlite3* db, bool& found) {
    SqliteStatement remove(db, "DELETE FROM entries WHERE id = ?1;");
    if (!remove.ok()) return remove.code();
    remove.bind(1, id);
    // The deletion commits by itself, as no transaction is open here.
    int code = remove.execute();
    found = sqlite3_changes(db) > 0;
    return code;
  });
}

Status HistoryStore::removeAll() {
  return run<Done>("clear the history", [](sqlite3* db, Done&) {
    int code = sqlite3_exec(db, "DELETE FROM entries;", nullptr, nullptr, nullptr);
    // Give the space back; a reader in another process may keep this from
    // happening now, which costs nothing but room.
    if (code == SQLITE_OK) sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); VACUUM;", nullptr, nullptr, nullptr);
    // Only the deletion decides the outcome. It has committed before the VACUUM, which SQLite
    // refuses inside a transaction. Ids go on from the highest ever given, since deleting the rows
    // does not reset AUTOINCREMENT.
    return code;
  });
}
