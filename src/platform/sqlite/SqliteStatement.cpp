/*
 * Wraps one SQLite statement from preparation to stepping, and helps a store recognise a damaged
 * file and name its copy. The constructor keeps the preparation's result instead of throwing, so
 * callers check ok() before they bind and execute.
 */
#include "SqliteStatement.h"

#include <ctime>
#include <system_error>

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  code_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
}

void SqliteStatement::bind(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindBlob(int index, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    sqlite3_bind_null(stmt_, index);
  } else {
    sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
}

int SqliteStatement::execute() {
  int code = sqlite3_step(stmt_);
  // A row and the end both give SQLITE_OK; a caller that must tell them apart steps get() itself.
  return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its byte count because fetching may convert the value. Using the
  // count keeps embedded NULs.
  const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return value ? std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool isSqliteCorruption(int code) {
  // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11,
  // SQLITE_CORRUPT.
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path corruptAsideName(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::filesystem::path aside = file;
  aside += std::string(".corrupt-") + stamp;
  std::error_code ignored;
  // The second copy within one second ends in "-2". An error from exists reads as false and ends
  // the search.
  for (int n = 2; std::filesystem::exists(aside, ignored); ++n) {
    aside = file;
    aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
  }
  return aside;
}
