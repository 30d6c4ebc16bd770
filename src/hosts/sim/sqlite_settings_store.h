#pragma once

#include <string>
#include <string_view>

#include "platform/note_sink.h"
#include "platform/settings.h"

struct sqlite3;

namespace sitewalk {

// The settings store of the simulated device: one SQLite file, "settings.sqlite3", in a directory
// of the host's choosing, holding a table of (key, value) integers.
//
// Reads never create anything and never throw: a missing file or key reads 0, and a file that
// cannot be read, or is not a sound store, reads 0 with one warning note for the lifetime of the
// object. Where SQLite cannot set up the shared index of its write-ahead log (a full disk, a
// read-only mount), a store whose log holds nothing is read as the file stands. The note:
//   warning: cannot read settings store <file> (<reason>); settings read as absent
// A write creates the directory and the file as needed and is one transaction, durable unless the
// store is a throw-away one. The first write of a connection switches the file to write-ahead
// logging, waiting like a write for other connections' locks. A damaged file is renamed to
// <file>.corrupt-<N> (the lowest free N, its journal files with it) before a fresh store takes
// its place, with the note:
//   warning: settings store <file> is damaged (<reason>); moved it aside to <file>.corrupt-<N>
// A write that cannot be made durable throws SettingsWriteError with the message
//   cannot write setting "<key>" to <file>: <reason>
// and leaves the stored value as it was.
class SqliteSettingsStore : public SettingsStore {
 public:
  // Whether a write must survive a crash of the machine; a store that is deleted when the run
  // ends need not wait for the disk.
  enum class Durability { kDurable, kThrowAway };

  // Touches no file: the store is opened by the first read or write. Its notes go to `notes`.
  explicit SqliteSettingsStore(std::string directory, NoteSink notes = NoteOnStandardError,
                               Durability durability = Durability::kDurable);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int GetInt(std::string_view key) override;
  void SetInt(std::string_view key, int value) override;

  // The store's file: <directory>/settings.sqlite3.
  const std::string& Path() const { return path_; }

 private:
  struct Access;

  Access Open(bool create);
  Access Damaged(std::string reason);
  void MoveAside(std::string_view key);
  // Reads `key` from the file as it stands, when no write-ahead log holds anything newer.
  bool ReadWithoutIndex(std::string_view key, int* value) const;
  void WarnOnce(const std::string& reason);
  void Close();

  std::string directory_;
  std::string path_;
  NoteSink notes_;
  Durability durability_;
  sqlite3* db_ = nullptr;
  // Why the file at path_ is not a sound store; empty while it is (or is absent).
  std::string damage_;
  bool warned_ = false;
  // Whether the open connection has switched the file to write-ahead logging.
  bool writeAheadLog_ = false;
};

}  // namespace sitewalk
