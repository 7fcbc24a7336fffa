// SQLite connection, statements and transactions for the store.
#include "kqm/store/database.h"

#include <cmqc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>

#include "kqm/store/error_log.h"

namespace kqm {
namespace {

// How long a call waits for another process's write lock before giving up with 2102. Every
// transaction is short, so this is only reached when something is badly wrong.
constexpr int kBusyTimeoutMs = 30000;

int64_t NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// While a kqm writer has its turn (wait_queues.h), the lock it meets is held only by a short
// checkpoint or by a program outside kqm: look again often instead of SQLite's sleeps that back
// off to 100 ms, up to the busy timeout.
int BusyHandler(void*, int count) {
  thread_local int64_t started = 0;
  int64_t now = NowMs();
  if (count == 0) started = now;
  if (now - started >= kBusyTimeoutMs) return 0;
  struct timespec ts = {0, count < 20 ? 100000L : 1000000L};
  nanosleep(&ts, nullptr);
  return 1;
}

// A WAL frame is a page and a 24-byte header.
constexpr int64_t kWalFrameHeader = 24;
// Besides the WAL and the checkpoint: the error logs (at most about 4 MiB, error_log.h) and the
// -shm index (32 KiB per 4096 WAL frames).
constexpr int64_t kSpaceMargin = 5 << 20;
// The frames of the WAL's reserve beyond the bound: the transaction that reaches the bound.
constexpr int64_t kWalSlackFrames = 64;
// What the reserve counts of a bound set far away (benchmarks that measure the WAL without
// checkpoints): about 270 MB of WAL.
constexpr int64_t kMaxReservedWalFrames = 65536;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives the WAL file at `wal_path` the blocks for `bytes` without changing its size, so that
// writes up to the bound need no new space (gets on a full disk). SQLite holds no lock on the WAL
// file itself (its locks are on the database and -shm files), so a descriptor of our own may be
// opened and closed. Best effort: a file system without fallocate keeps SQLite's own growth.
void ReserveWalBlocks(const std::string& wal_path, int64_t bytes) {
  int fd = open(wal_path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_blocks * 512 < bytes) {
    (void)fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes);
  }
  close(fd);
}

}  // namespace

Statement& Statement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::BindText(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindBlob(int index, const void* data, size_t size) {
  static const char kEmpty = 0;
  sqlite3_bind_blob(stmt_, index, size ? data : &kEmpty, static_cast<int>(size), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

int Statement::Step() { return sqlite3_step(stmt_); }

std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string_view Statement::Blob(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  if (!data || size <= 0) return std::string_view();
  return std::string_view(static_cast<const char*>(data), static_cast<size_t>(size));
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Status Database::Open(const std::string& path, bool create, std::unique_ptr<Database>* out) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_close(raw);
    if (!create && (rc == SQLITE_CANTOPEN)) {
      return Status::Error(MQRC_Q_MGR_NAME_ERROR, "queue manager database not found: " + path);
    }
    Status s = Status::Error(ReasonFor(rc), "cannot open " + path + ": " + text);
    RecordStoreError(path, s.reason(), s.text());
    return s;
  }
  std::unique_ptr<Database> db(new Database(raw, path));
  sqlite3_busy_handler(raw, BusyHandler, nullptr);
  sqlite3_extended_result_codes(raw, 0);
  // The -wal and -shm files stay when the last connection closes (the WAL checkpointed, at the
  // size it had): opening the queue manager again then needs no new space on a full disk, and
  // the WAL's space is there for the gets that free some.
  ConfigureStoreFile(raw);
  Status s = db->Exec("PRAGMA journal_mode=WAL");
  if (s.ok()) s = db->Exec("PRAGMA synchronous=NORMAL");
  if (s.ok()) s = db->Exec("PRAGMA foreign_keys=OFF");
  if (!s.ok()) return s;
  db->waits_ = WaitQueues::Open(path);
  WalCheckpointSettings settings = GetWalCheckpointSettings();
  db->QueryInt("PRAGMA page_size", 0, &db->page_size_);
  db->folder_ = FolderOf(path);
  int64_t wal_frames = std::min(WalBoundFrames(settings), kMaxReservedWalFrames) + kWalSlackFrames;
  int64_t wal_bytes = wal_frames * (db->page_size_ + kWalFrameHeader);
  db->space_reserve_ = 2 * wal_bytes + kSpaceMargin;
  // (The WAL exists once the database has been read in WAL mode, as the pragma above did.)
  ReserveWalBlocks(path + "-wal", wal_bytes);
  if (settings.mode != WalCheckpointMode::kSqliteAutomatic) {
    // The full path, so that the thread opens the same file after a chdir().
    const char* file = sqlite3_db_filename(raw, "main");
    db->checkpointer_ = std::make_unique<WalCheckpointer>(file ? file : path, settings);
    db->checkpointer_->Attach(raw);
  }
  *out = std::move(db);
  return Status::OK();
}

Database::~Database() {
  statements_.clear();
  if (checkpointer_) {
    sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();
  }
  sqlite3_close(db_);
}

WalCheckpointStats Database::wal_stats() const {
  return checkpointer_ ? checkpointer_->stats() : WalCheckpointStats();
}

Status Database::Exec(const char* sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc == SQLITE_OK) return Status::OK();
  std::string text = msg ? msg : sqlite3_errstr(rc);
  sqlite3_free(msg);
  return Record(Status::Error(ReasonFor(rc), std::string("database error: ") + text));
}

Status Database::ExecCached(const char* sql) {
  Status s;
  Statement* st = Prepare(sql, &s);
  if (!st) return s;
  int rc = st->Step();
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    s = Error(sql);
    st->Reset();
    return s;
  }
  st->Reset();
  return Status::OK();
}

Status Database::QueryInt(const char* sql, int64_t param, int64_t* value) {
  Status s;
  Statement* st = Prepare(sql, &s);
  if (!st) return s;
  st->Bind(1, param);
  int rc = st->Step();
  *value = rc == SQLITE_ROW ? st->Int(0) : 0;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) s = Error(sql);
  st->Reset();
  return s;
}

Statement* Database::Prepare(const char* sql, Status* status) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) {
    it->second->Reset();
    return it->second.get();
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *status = Error("prepare");
    sqlite3_finalize(stmt);
    return nullptr;
  }
  Statement* result = new Statement(stmt);
  statements_[sql].reset(result);
  return result;
}

Status Database::Error(const char* what) const {
  int rc = sqlite3_errcode(db_);
  return Record(Status::Error(ReasonFor(rc), std::string("database error (") + what + "): " +
                                                 sqlite3_errmsg(db_)));
}

Status Database::Record(Status status) const {
  RecordStoreError(path_, status.reason(), status.text());
  return status;
}

Status Database::CheckPutSpace() {
  struct statvfs fs;
  if (statvfs(folder_.c_str(), &fs) != 0) return Status::OK();  // cannot tell: SQLite will
  int64_t free_bytes = static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
  if (free_bytes >= space_reserve_) return Status::OK();
  // The pages that gets freed are reused by puts before the file grows.
  int64_t free_pages = 0;
  if (QueryInt("PRAGMA freelist_count", 0, &free_pages).ok()) free_bytes += free_pages * page_size_;
  if (free_bytes >= space_reserve_) return Status::OK();
  return Record(Status::Error(
      MQRC_Q_SPACE_NOT_AVAILABLE,
      "file system full: " + std::to_string(free_bytes) + " bytes free in " + folder_ +
          ", puts leave " + std::to_string(space_reserve_) +
          " bytes for gets, backouts and checkpoints"));
}

Status Database::ReserveFileGrowth() {
  int64_t pages = 0;
  Status s = QueryInt("PRAGMA page_count", 0, &pages);
  if (!s.ok()) return s;
  sqlite3_int64 bytes = pages * page_size_;
  if (bytes <= reserved_bytes_) return Status::OK();
  int rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_SIZE_HINT, &bytes);
  if (rc != SQLITE_OK && rc != SQLITE_NOTFOUND) {
    return Record(Status::Error(MQRC_Q_SPACE_NOT_AVAILABLE,
                                "file system full: cannot extend " + path_ + " to " +
                                    std::to_string(bytes) + " bytes"));
  }
  reserved_bytes_ = bytes;
  return Status::OK();
}

int32_t Database::ReasonFor(int sqlite_code) {
  switch (sqlite_code & 0xff) {
    case SQLITE_FULL:
      return MQRC_Q_SPACE_NOT_AVAILABLE;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return MQRC_OBJECT_DAMAGED;
    case SQLITE_NOMEM:
      return MQRC_STORAGE_NOT_AVAILABLE;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return MQRC_RESOURCE_PROBLEM;
    default:
      return MQRC_UNEXPECTED_ERROR;
  }
}

int64_t Database::DataVersion() {
  Status s;
  Statement* st = Prepare("PRAGMA data_version", &s);
  if (!st) return -1;
  int64_t v = st->Step() == SQLITE_ROW ? st->Int(0) : -1;
  st->Reset();
  return v;
}

Status Database::SetSynchronousFull(bool full) {
  if (full == synchronous_full_) return Status::OK();
  Status s = ExecCached(full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  if (s.ok()) synchronous_full_ = full;
  return s;
}

void Database::ResetStatements() {
  for (auto& entry : statements_) sqlite3_reset(entry.second->raw());
}

void Database::NoteAvailable(int64_t queue) {
  if (waits_ && std::find(available_.begin(), available_.end(), queue) == available_.end()) {
    available_.push_back(queue);
  }
}

Transaction::~Transaction() { Rollback(); }

Status Transaction::Begin(bool write) {
  db_->available_.clear();
  if (write && db_->waits_) turn_ = db_->waits_->AcquireWriteTurn(kBusyTimeoutMs);
  Status s = db_->ExecCached(write ? "BEGIN IMMEDIATE" : "BEGIN");
  open_ = s.ok();
  if (!open_) EndTurn();
  return s;
}

Status Transaction::Commit() {
  if (!open_) return Status::OK();
  db_->ResetStatements();
  if (WaitQueues* waits = db_->waits_.get()) {
    for (int64_t queue : db_->available_) waits->MarkDue(queue);
  }
  Status s = db_->ExecCached("COMMIT");
  if (!s.ok()) return s;
  open_ = false;
  EndTurn();
  if (WaitQueues* waits = db_->waits_.get()) {
    for (int64_t queue : db_->available_) {
      if (queue < 0) {
        waits->SignalAllQueues();
      } else {
        waits->SignalGetters(queue);
      }
    }
  }
  db_->available_.clear();
  return s;
}

void Transaction::Rollback() {
  if (!open_) return;
  open_ = false;
  db_->ResetStatements();
  if (!sqlite3_get_autocommit(db_->raw())) db_->ExecCached("ROLLBACK");
  db_->available_.clear();
  EndTurn();
}

void Transaction::EndTurn() {
  if (!turn_) return;
  turn_ = false;
  db_->waits_->ReleaseWriteTurn();
}

}  // namespace kqm
