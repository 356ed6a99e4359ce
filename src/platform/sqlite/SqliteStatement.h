#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the app's SQLite stores (settings, history, analytics log) share:
// one prepared statement that is always finalised, the test for a file that
// is not a sound database, and the name a damaged file is moved aside to.
// A statement belongs to the thread that made it and lives no longer than
// its connection.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement() { sqlite3_finalize(stmt_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool ok() const { return code_ == SQLITE_OK; }
  // The preparation's result code.
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }

  // Parameters count from 1; text and bytes are copied.
  void bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
  void bind(int index, std::string_view text);
  void bindNull(int index) { sqlite3_bind_null(stmt_, index); }
  // No bytes bind as NULL.
  void bindBlob(int index, const std::vector<std::uint8_t>& bytes);

  // Steps once: SQLITE_OK when a row came or the statement finished, else the error.
  int execute();

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_;
};

// A text column of the current row; NULL reads as "".
std::string columnText(sqlite3_stmt* stmt, int column);

// The file is no database or a damaged one: move it aside and start afresh.
bool isSqliteCorruption(int code);

// A name beside `file` for its damaged copy ("<file>.corrupt-<UTC time>",
// with a counter when that is taken), so an earlier copy is never replaced.
std::filesystem::path corruptAsideName(const std::filesystem::path& file);
