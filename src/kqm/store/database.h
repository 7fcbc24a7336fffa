// Database: a thin RAII layer over one SQLite connection as the store uses it: WAL mode, a busy
// timeout, cached prepared statements, write transactions that take the write lock up front
// (BEGIN IMMEDIATE) so they never deadlock on a lock upgrade, SQLite errors mapped to MQ
// reason codes, and WAL checkpoints run by a WalCheckpointer instead of inside a commit. Not
// thread-safe (one per Store).
#ifndef KQM_STORE_DATABASE_H_
#define KQM_STORE_DATABASE_H_

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <vector>

#include "kqm/store/message_keys.h"
#include "kqm/store/status.h"
#include "kqm/store/wait_queues.h"
#include "kqm/store/wal_checkpointer.h"

namespace kqm {

/// A prepared statement owned by its Database. Bind, step, read columns; Reset() clears bindings
/// (a Statement obtained from Database::Prepare is reset automatically when next prepared).
class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, int64_t value);
  Statement& BindText(int index, std::string_view text);
  Statement& BindBlob(int index, const void* data, size_t size);
  Statement& BindNull(int index);
  /// SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const;
  std::string_view Blob(int column) const;
  void Reset();
  sqlite3_stmt* raw() { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

class Database {
 public:
  /// Opens (or with `create`, creates) the database file at `path`, in WAL mode with a busy
  /// timeout and synchronous=NORMAL. 2058 when it does not exist and `create` is false.
  static Status Open(const std::string& path, bool create, std::unique_ptr<Database>* db);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// Runs SQL text without parameters (schema, pragmas). Never pass outside input here.
  Status Exec(const char* sql);
  /// Runs the one-statement SQL literal `sql` through the statement cache (no parsing after the
  /// first time): transaction control and pragmas on hot paths.
  Status ExecCached(const char* sql);
  /// A cached prepared statement for the SQL literal `sql`, reset and ready to bind; nullptr with
  /// `*status` set when it cannot be prepared.
  Statement* Prepare(const char* sql, Status* status);

  /// Runs the SQL literal `sql`, a query of one integer (a count, a value), with ?1 bound to
  /// `param`; `*value` is 0 when it returns no row.
  Status QueryInt(const char* sql, int64_t param, int64_t* value);

  /// The error of the last failed call as a Status (`what` names the operation), recorded in the
  /// queue manager's error log (kqm/store/error_log.h).
  Status Error(const char* what) const;
  /// Records `status`, a failure of this database found by the caller, in the error log; returns it.
  Status Record(Status status) const;
  /// The database file.
  const std::string& path() const { return path_; }

  /// The queues of waiting calls shared by the queue manager's processes; nullptr when the
  /// store has none (a read-only store): write transactions then queue in SQLite's busy handler
  /// and waiting gets poll.
  WaitQueues* wait_queues() { return waits_.get(); }
  /// Notes that the open write transaction makes messages available on `queue` (-1: on any
  /// queue); its commit signals the waiting getters.
  void NoteAvailable(int64_t queue);
  /// Whether a put may add a message: MQRC_Q_SPACE_NOT_AVAILABLE (2056) when the file system of
  /// the database, with the database's own free pages, has less space than the reserve that
  /// keeps gets, backouts and checkpoints working (space_reserve()). In a write transaction.
  Status CheckPutSpace();
  /// After a put in the open write transaction: makes sure the database file holds the blocks
  /// for every page the transaction has (SQLite's size hint, in chunks of 1 MiB), so that a
  /// later checkpoint of these pages never needs new space. 2056 when the disk has none.
  Status ReserveFileGrowth();
  /// The free space a put leaves to the rest: room for the WAL to reach its bound and for a
  /// checkpoint to copy a full WAL into the database, in bytes.
  int64_t space_reserve() const { return space_reserve_; }
  /// Maps an SQLite result code to an MQ reason code.
  static int32_t ReasonFor(int sqlite_code);

  /// PRAGMA data_version: changes whenever another connection commits to the database.
  int64_t DataVersion();
  /// Switches between synchronous=FULL (durable across a machine crash) and NORMAL. The setting
  /// stays until the next switch; every operation that cares sets what it needs first.
  Status SetSynchronousFull(bool full);

  /// Resets every cached statement so that none holds a read snapshot past a transaction.
  void ResetStatements();

  /// What the WAL checkpointing saw on this connection (all zero in WalCheckpointMode::
  /// kSqliteAutomatic, where SQLite checkpoints inside the commit).
  WalCheckpointStats wal_stats() const;

  /// The nonce of the MsgIds this connection makes (kqm/store/message_keys.h).
  const MessageIdNonce& message_id_nonce() const { return message_id_nonce_; }

  sqlite3* raw() { return db_; }

 private:
  friend class Transaction;  // the write turn and the queues noted by NoteAvailable
  Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  sqlite3* db_;
  std::string path_;
  bool synchronous_full_ = false;
  std::string folder_;          // the folder of the database file (its file system's free space)
  int64_t space_reserve_ = 0;
  int64_t page_size_ = 4096;
  int64_t reserved_bytes_ = 0;  // the database file size ReserveFileGrowth last made sure of
  std::unique_ptr<WaitQueues> waits_;
  std::vector<int64_t> available_;  // queues NoteAvailable named in the open transaction
  std::map<const char*, std::unique_ptr<Statement>> statements_;
  MessageIdNonce message_id_nonce_ = NewMessageIdNonce();
  std::unique_ptr<WalCheckpointer> checkpointer_;  // destroyed before db_ is closed
};

/// A transaction on a Database: Begin() takes the write lock at once for a write transaction.
/// Rolled back on destruction unless committed.
class Transaction {
 public:
  explicit Transaction(Database* db) : db_(db) {}
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  /// Starts the transaction; a write transaction first waits for its turn at the write lock.
  Status Begin(bool write);
  Status Commit();
  void Rollback();

 private:
  void EndTurn();
  Database* db_;
  bool open_ = false;
  bool turn_ = false;  // holds a turn of the shared write lock
};

}  // namespace kqm

#endif  // KQM_STORE_DATABASE_H_
