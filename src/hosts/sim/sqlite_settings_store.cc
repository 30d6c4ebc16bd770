#include "hosts/sim/sqlite_settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace sitewalk {

namespace {

namespace fs = std::filesystem;

constexpr char kFileName[] = "settings.sqlite3";
constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyRetryMs = 10;
// SQLite keeps these beside a database; they are part of it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// EXTRA, unlike FULL, also syncs the directory after a rollback journal is unlinked, so a commit
// stays durable on a file system where write-ahead logging is not available.
constexpr char kConnectionSetup[] = "PRAGMA synchronous = EXTRA";
constexpr char kThrowAwaySetup[] = "PRAGMA synchronous = OFF";
constexpr char kJournalMode[] = "PRAGMA journal_mode";
constexpr char kJournalSetup[] = "PRAGMA journal_mode = WAL";
// A store read without the shared memory index of write-ahead logging, which a full disk or a
// read-only mount cannot hold: the file as it stands, with no locks taken.
constexpr char kImmutableQuery[] = "?immutable=1";
constexpr char kQuickCheck[] = "PRAGMA quick_check(1)";
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr char kHasTable[] =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'";
constexpr char kSelect[] = "SELECT value FROM settings WHERE key = ?1";
constexpr char kUpsert[] =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql)
      : prepared_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, std::string_view text) {
    if (stmt_ != nullptr) {
      sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  void Bind(int index, int value) {
    if (stmt_ != nullptr) sqlite3_bind_int(stmt_, index, value);
  }
  // SQLITE_ROW, SQLITE_DONE, or the error of the preparation or of the step.
  int Step() { return prepared_ == SQLITE_OK ? sqlite3_step(stmt_) : prepared_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepared_;
};

// The outcome of a series of SQLite calls: SQLITE_OK, or the failing code and SQLite's reason.
struct SqlOutcome {
  int code = SQLITE_OK;
  std::string reason;
  bool ok() const { return code == SQLITE_OK; }
};

SqlOutcome Failure(sqlite3* db, int code) {
  std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int primary = code & 0xff;
  // The OS error is only meaningful after a failed OS call; otherwise it may be a stale one.
  if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && db != nullptr &&
      sqlite3_system_errno(db) != 0) {
    reason += " (" + std::string(std::strerror(sqlite3_system_errno(db))) + ")";
  }
  return {code, std::move(reason)};
}

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Creates `directory` with its missing parents and makes their entries durable: SQLite syncs only
// the directory that holds the store's files.
std::error_code CreateDirectories(const fs::path& directory) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path p = directory; !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
    missing.push_back(p);
  }
  fs::create_directories(directory, error);
  if (error) return error;
  for (const fs::path& p : missing) SyncDirectory(p.parent_path());
  return {};
}

SqlOutcome QuickCheck(sqlite3* db) {
  Statement check(db, kQuickCheck);
  const int rc = check.Step();
  if (rc != SQLITE_ROW) return Failure(db, rc);
  const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  const std::string verdict = row != nullptr ? row : "";
  if (verdict == "ok") return {};
  return {SQLITE_CORRUPT, "integrity check failed: " + OneLine(verdict)};
}

// Anything but a 32-bit integer under the key was not written by this store and reads as absent.
SqlOutcome ReadValue(sqlite3* db, std::string_view key, int* value) {
  *value = 0;
  Statement hasTable(db, kHasTable);
  int rc = hasTable.Step();
  if (rc != SQLITE_ROW) return Failure(db, rc);
  if (sqlite3_column_int(hasTable.get(), 0) == 0) return {};
  Statement select(db, kSelect);
  select.Bind(1, key);
  rc = select.Step();
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) return Failure(db, rc);
  if (sqlite3_column_type(select.get(), 0) == SQLITE_INTEGER) {
    const std::int64_t stored = sqlite3_column_int64(select.get(), 0);
    if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
      *value = static_cast<int>(stored);
    }
  }
  return {};
}

// One transaction: it is either wholly on disk when this returns success, or not at all.
SqlOutcome Write(sqlite3* db, std::string_view key, int value) {
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failure(db, rc);
  rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    Statement upsert(db, kUpsert);
    upsert.Bind(1, key);
    upsert.Bind(2, value);
    rc = upsert.Step();
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  SqlOutcome failure = Failure(db, rc);
  // Harmless when the failed COMMIT has already ended the transaction.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return failure;
}

std::string JournalMode(sqlite3* db, const char* sql, int* rc) {
  Statement pragma(db, sql);
  *rc = pragma.Step();
  if (*rc != SQLITE_ROW) return "";
  *rc = SQLITE_OK;
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(pragma.get(), 0));
  return mode != nullptr ? mode : "";
}

// Switches the file to write-ahead logging unless it is there already. SQLite answers a switch
// that meets another connection's lock with "busy" at once, without its busy handler, so the
// timeout is waited out here.
SqlOutcome UseWriteAheadLog(sqlite3* db) {
  int rc = SQLITE_OK;
  if (JournalMode(db, kJournalMode, &rc) == "wal") return {};
  for (int waited = 0; rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY; waited += kBusyRetryMs) {
    if (JournalMode(db, kJournalSetup, &rc) == "wal") return {};
    if (waited >= kBusyTimeoutMs) break;
    sqlite3_sleep(kBusyRetryMs);
  }
  return rc == SQLITE_OK ? SqlOutcome{SQLITE_ERROR, "cannot use write-ahead logging"}
                         : Failure(db, rc);
}

// Whether a write-ahead log beside `path` may hold commits that the file itself does not.
bool LogMayHoldCommits(const std::string& path) {
  struct stat info;
  return ::stat((path + "-wal").c_str(), &info) == 0 && info.st_size > 0;
}

// `path` as a URI that SQLite reads back letter for letter, whatever the path holds.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[byte >> 4], kHex[byte & 0xf]};
    }
  }
  return uri;
}

SqlOutcome ReadAsItStands(const std::string& path, std::string_view key, int* value) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2((FileUri(path) + kImmutableQuery).c_str(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  SqlOutcome read = rc == SQLITE_OK ? ReadValue(db, key, value) : Failure(db, rc);
  sqlite3_close(db);
  return read;
}

SettingsWriteError WriteError(std::string_view key, const std::string& path,
                              const std::string& reason) {
  return SettingsWriteError("cannot write setting \"" + std::string(key) + "\" to " + path + ": " +
                            reason);
}

// Why no new file can be made in `directory`, or 0 when one can. SQLite reports the error of its
// read-only second try, "No such file or directory", where its first one met a read-only mount.
int CreateError(const std::string& directory) {
  std::string probe = (fs::path(directory) / ".settings-probe-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return 0;
}

bool AnyExists(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) return true;
  for (const char* suffix : kCompanionSuffixes) {
    if (::lstat((path + suffix).c_str(), &info) == 0) return true;
  }
  return false;
}

}  // namespace

struct SqliteSettingsStore::Access {
  enum Kind { kOpen, kAbsent, kDamaged, kFailed };
  Kind kind;
  std::string reason;
};

SqliteSettingsStore::SqliteSettingsStore(std::string directory, NoteSink notes,
                                         Durability durability)
    : directory_(std::move(directory)),
      path_((fs::path(directory_) / kFileName).string()),
      notes_(std::move(notes)),
      durability_(durability) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  Close();
}

int SqliteSettingsStore::GetInt(std::string_view key) {
  const Access access = Open(/*create=*/false);
  if (access.kind == Access::kAbsent) return 0;
  int value = 0;
  if (access.kind == Access::kFailed && ReadWithoutIndex(key, &value)) return value;
  if (access.kind != Access::kOpen) {
    WarnOnce(access.reason);
    return 0;
  }
  const SqlOutcome read = ReadValue(db_, key, &value);
  if (read.ok()) return value;
  Close();
  if (IsDamage(read.code)) damage_ = read.reason;
  if (!IsDamage(read.code) && ReadWithoutIndex(key, &value)) return value;
  WarnOnce(read.reason);
  return 0;
}

bool SqliteSettingsStore::ReadWithoutIndex(std::string_view key, int* value) const {
  if (LogMayHoldCommits(path_)) return false;
  return ReadAsItStands(path_, key, value).ok();
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
  Access access = Open(/*create=*/true);
  if (access.kind == Access::kDamaged) {
    MoveAside(key);
    access = Open(/*create=*/true);
  }
  if (access.kind != Access::kOpen) throw WriteError(key, path_, access.reason);
  if (!writeAheadLog_) {
    const SqlOutcome journal = UseWriteAheadLog(db_);
    if (!journal.ok()) {
      Close();
      throw WriteError(key, path_, journal.reason);
    }
    writeAheadLog_ = true;
  }
  const SqlOutcome write = Write(db_, key, value);
  if (write.ok()) return;
  Close();
  if (IsDamage(write.code)) damage_ = write.reason;
  throw WriteError(key, path_, write.reason);
}

SqliteSettingsStore::Access SqliteSettingsStore::Open(bool create) {
  if (db_ != nullptr) return {Access::kOpen, {}};
  if (!damage_.empty()) return {Access::kDamaged, damage_};
  struct stat info;
  if (::stat(path_.c_str(), &info) != 0) {
    const int error = errno;
    if (error != ENOENT && error != ENOTDIR) return {Access::kFailed, std::strerror(error)};
    if (!create) return {Access::kAbsent, {}};
    if (const std::error_code created = CreateDirectories(directory_)) {
      return {Access::kFailed, "cannot create directory " + directory_ + ": " + created.message()};
    }
  } else if (!S_ISREG(info.st_mode)) {
    return Damaged("not a regular file");
  }
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (rc == SQLITE_OK) {
    const char* setup = durability_ == Durability::kDurable ? kConnectionSetup : kThrowAwaySetup;
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
  }
  SqlOutcome opened = rc == SQLITE_OK ? QuickCheck(db_) : Failure(db_, rc);
  if (opened.ok()) return {Access::kOpen, {}};
  if ((opened.code & 0xff) == SQLITE_CANTOPEN && create) {
    if (const int error = CreateError(directory_)) {
      opened.reason =
          std::string(sqlite3_errstr(SQLITE_CANTOPEN)) + " (" + std::strerror(error) + ")";
    }
  }
  Close();
  if (IsDamage(opened.code)) return Damaged(std::move(opened.reason));
  return {Access::kFailed, std::move(opened.reason)};
}

SqliteSettingsStore::Access SqliteSettingsStore::Damaged(std::string reason) {
  damage_ = std::move(reason);
  return {Access::kDamaged, damage_};
}

void SqliteSettingsStore::MoveAside(std::string_view key) {
  Close();
  std::string target;
  for (int n = 1; target.empty() || AnyExists(target); ++n) {
    target = path_ + ".corrupt-" + std::to_string(n);
  }
  // Journals still beside the file belong to it and go with it.
  for (const char* suffix : kCompanionSuffixes) {
    if (std::rename((path_ + suffix).c_str(), (target + suffix).c_str()) != 0 && errno != ENOENT) {
      const std::string reason = std::strerror(errno);
      throw WriteError(key, path_, "cannot move damaged " + path_ + suffix + " aside: " + reason);
    }
  }
  if (std::rename(path_.c_str(), target.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    throw WriteError(key, path_, "cannot move the damaged file aside: " + reason);
  }
  if (notes_) {
    notes_("warning: settings store " + path_ + " is damaged (" + damage_ +
           "); moved it aside to " + target);
  }
  damage_.clear();
}

void SqliteSettingsStore::WarnOnce(const std::string& reason) {
  if (warned_) return;
  warned_ = true;
  if (notes_) {
    notes_("warning: cannot read settings store " + path_ + " (" + reason +
           "); settings read as absent");
  }
}

void SqliteSettingsStore::Close() {
  sqlite3_close(db_);
  db_ = nullptr;
  writeAheadLog_ = false;
}

}  // namespace sitewalk
