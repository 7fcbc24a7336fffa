// SQL run on a store's database file on a connection of its own, for what no MQI call or store
// operation can make happen (an older layout, a refusing trigger, a damaged value).
#ifndef KQM_TESTING_STORE_FILE_SQL_H_
#define KQM_TESTING_STORE_FILE_SQL_H_

#include <sqlite3.h>

#include <string>

namespace kqm {

/// Runs `sql` on the database file at `path`; the error text, or "" when it worked.
inline std::string ExecOnStoreFile(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string error;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
      sqlite3_busy_timeout(db, 5000) != SQLITE_OK ||
      sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return error;
}

}  // namespace kqm

#endif  // KQM_TESTING_STORE_FILE_SQL_H_
