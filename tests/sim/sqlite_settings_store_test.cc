/*
 * Checks a settings store that keeps integers under string keys in a SQLite file, using real files
 * in a temporary directory. Reads and writes treat trouble differently: an absent or damaged store
 * reads as zero, while a write creates the file, moves a damaged one aside, or throws
 * SettingsWriteError with the path and the reason. Warnings go to a note sink that fills a vector,
 * and comparing the whole vector catches an unexpected note as well as a missing one. Many tests
 * open a second store on the same directory to see what reached the disk.
 */
#include "hosts/sim/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/sim/settings_location.h"
#include "platform/note_sink.h"

namespace sitewalk {
namespace {

namespace fs = std::filesystem;
using Notes = std::vector<std::string>;

constexpr char kKey[] = "disclaimerAccept";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sink that keeps each note in `notes`.
NoteSink CollectInto(Notes& notes) {
  // The sink holds a reference, so the vector must be declared before the store that uses it and
  // outlive it.
  return [&notes](std::string_view note) { notes.emplace_back(note); };
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The standard fixes the output of mt19937 for a given seed, so the bytes are the same on every
// run and the expected error texts can rely on them.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The ASSERT needs a function returning void, and when it fails it leaves only this helper; the
// calling test goes on.
void ExecSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SqliteSettingsStoreTest : public ::testing::Test {
 protected:
  // ASSERT macros cannot be used in a function that returns a value, so a failure is thrown
  // instead. This runs while the fixture is constructed, once per test, which gives each test a
  // directory of its own.
  static TempDirectory NewTempDirectory() {
    Result<TempDirectory> made = TempDirectory::Create("sitewalk-settings-test-");
    if (!made) throw std::runtime_error(made.error());
    return std::move(made).value();
  }

  // Only builds the path. The "state" level does not exist at first either, so a first write has
  // to create both directories.
  std::string Dir(std::string_view name = "sitewalk") const {
    return temp_.Path() + "/state/" + std::string(name);
  }
  static std::string File(const std::string& dir) { return dir + "/settings.sqlite3"; }

  // A sound store several pages long, as bytes, to damage in different ways.
  std::string SoundStoreBytes() const {
    const std::string dir = Dir("sound");
    {
      // The inner scope ends the store's life before its file is read back as bytes.
      SqliteSettingsStore store(dir);
      // The padded keys are 45 to 47 characters long, about 14,000 bytes in all, which needs more
      // than three pages of 4096 bytes. The cuts and overwrites made later rely on there being
      // pages after the first.
      for (int i = 0; i < 300; ++i)
        store.SetInt("key " + std::to_string(i) + std::string(40, '.'), i);
    }
    return ReadFile(File(dir));
  }

  TempDirectory temp_ = NewTempDirectory();
};

TEST_F(SqliteSettingsStoreTest, AbsentStoreReadsZeroAndCreatesNothing) {
  Notes notes;
  SqliteSettingsStore store(Dir(), CollectInto(notes));
  EXPECT_EQ(store.GetInt(kKey), 0);
  EXPECT_EQ(store.Path(), Dir() + "/settings.sqlite3");
  // Looks at the parent, so that a read which creates just the directories fails as well.
  EXPECT_FALSE(fs::exists(temp_.Path() + "/state"));
  EXPECT_EQ(notes, Notes{});
}

TEST_F(SqliteSettingsStoreTest, WrittenValuesReadBackAndSurviveReopening) {
  struct Row {
    const char* key;
    int value;
  };
  // Covers both ends of the int range, a stored zero, an empty key, a non-ASCII key and one whose
  // quotes would break a statement put together by joining strings.
  constexpr Row kRows[] = {
      {kKey, 1},
      {"negative", -1},
      {"largest", INT_MAX},
      {"smallest", INT_MIN},
      {"zero", 0},
      {"", 3},
      {"it's'; DROP TABLE settings; --", 7},
      {"naïve key", 8},
  };
  Notes notes;
  {
    SqliteSettingsStore store(Dir(), CollectInto(notes));
    for (const Row& row : kRows) store.SetInt(row.key, row.value);
    // Reading starts after all rows are written, so a row that overwrote another would show.
    for (const Row& row : kRows) EXPECT_EQ(store.GetInt(row.key), row.value) << row.key;
    EXPECT_EQ(store.GetInt("never written"), 0);
    store.SetInt("negative", 5);
    EXPECT_EQ(store.GetInt("negative"), 5);
  }
  SqliteSettingsStore reopened(Dir(), CollectInto(notes));
  for (const Row& row : kRows) {
    // Making one side a std::string compares the characters; two plain pointers would compare
    // addresses. The row "negative" was overwritten with 5 above.
    EXPECT_EQ(reopened.GetInt(row.key), row.key == std::string("negative") ? 5 : row.value)
        << row.key;
  }
  EXPECT_EQ(reopened.GetInt("never written"), 0);
  EXPECT_EQ(notes, Notes{});
}

TEST_F(SqliteSettingsStoreTest, WriteThatCannotBeMadeFailsWithTheReason) {
  const std::string file = temp_.Path() + "/file";
  WriteFile(file, "a regular file\n");
  struct Row {
    std::string dir;
    std::string reason;
  };
  // The first two paths run into a regular file, so creating the directory fails. /proc/self is an
  // existing directory in which no file can be created, so the failure comes later, when SQLite
  // opens the database.
  const Row rows[] = {
      {file + "/sub", "cannot create directory " + file + "/sub: Not a directory"},
      {file, "cannot create directory " + file + ": Not a directory"},
      {"/proc/self", "unable to open database file (No such file or directory)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dir);
    Notes notes;
    SqliteSettingsStore store(row.dir, CollectInto(notes));
    // The second attempt must fail with the same text: a failed write may not leave the store in a
    // state that changes the next one.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        store.SetInt(kKey, 1);
        ADD_FAILURE() << "SetInt did not throw";
      } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot write setting \"disclaimerAccept\" to " +
                                                 row.dir + "/settings.sqlite3: " + row.reason);
      }
    }
    EXPECT_EQ(store.GetInt(kKey), 0);
    EXPECT_EQ(notes, Notes{});
  }
  EXPECT_EQ(ReadFile(file), "a regular file\n");
}

TEST_F(SqliteSettingsStoreTest, DamagedStoreReadsAbsentOnceThenIsMovedAsideByAWrite) {
  struct Row {
    const char* name;
    // The damaged file's bytes, made from a sound store's; null for a directory in its place.
    std::string (*damage)(const std::string& sound);
    const char* reason;
  };
  // Lambdas without captures convert to plain function pointers, which lets the table be
  // constexpr. The 100 bytes of "header only" are the length of SQLite's file header, so that file
  // is recognised as a database and fails later, with another reason than random bytes or text.
  static constexpr Row kRows[] = {
      {"random bytes", [](const std::string&) { return RandomBytes(4096, 7); },
       "file is not a database"},
      {"text", [](const std::string&) { return std::string("not a database\n"); },
       "file is not a database"},
      {"header only", [](const std::string& sound) { return sound.substr(0, 100); },
       "database disk image is malformed"},
      {"first page only", [](const std::string& sound) { return sound.substr(0, 4096); },
       "database disk image is malformed"},
      {"truncated in the middle",
       [](const std::string& sound) { return sound.substr(0, sound.size() / 2); },
       "database disk image is malformed"},
      {"pages overwritten",
       [](const std::string& sound) {
         // The first page stays whole and the file keeps its length, so the damage is found only
         // by the integrity check, at page 2. The seed fixes the bytes that the reason below
         // depends on.
         return sound.substr(0, 4096) + RandomBytes(sound.size() - 4096, 11);
       },
       "integrity check failed: *** in database main *** Page 2: btreeInitPage() returns error "
       "code 11"},
      {"directory", nullptr, "not a regular file"},
  };
  const std::string sound = SoundStoreBytes();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string dir = Dir(row.name);
    const std::string file = File(dir);
    const std::string aside = file + ".corrupt-1";
    fs::create_directories(dir);
    std::string damaged;
    if (row.damage != nullptr) {
      damaged = row.damage(sound);
      WriteFile(file, damaged);
    } else {
      fs::create_directory(file);
      // A file inside the directory shows later that the move kept its contents.
      WriteFile(file + "/inside", "kept");
    }

    Notes notes;
    SqliteSettingsStore store(dir, CollectInto(notes));
    EXPECT_EQ(store.GetInt(kKey), 0);
    // The undamaged store held 1 under this key, so 0 shows that nothing is salvaged from a
    // damaged file. This second read must not add a second warning.
    EXPECT_EQ(store.GetInt("key 1" + std::string(40, '.')), 0);
    EXPECT_EQ(notes, Notes{"warning: cannot read settings store " + file + " (" + row.reason +
                           "); settings read as absent"});
    // Cleared so that the comparison after the write sees the write's own warning alone.
    notes.clear();
    store.SetInt(kKey, 1);
    EXPECT_EQ(store.GetInt(kKey), 1);
    EXPECT_EQ(notes, Notes{"warning: settings store " + file + " is damaged (" + row.reason +
                           "); moved it aside to " + aside});
    if (row.damage != nullptr) {
      // The file moved aside must match byte for byte: neither the reads nor the write may have
      // altered it.
      EXPECT_EQ(ReadFile(aside), damaged);
    } else {
      EXPECT_EQ(ReadFile(aside + "/inside"), "kept");
    }
    Notes reopened;
    // A new store on the same directory finds a sound file and has nothing to warn about.
    EXPECT_EQ(SqliteSettingsStore(dir, CollectInto(reopened)).GetInt(kKey), 1);
    EXPECT_EQ(reopened, Notes{});
  }
}

// SQLite itself removes the journals of a file it opens and finds damaged; those of a file it
// cannot open stay, and belong with it.
TEST_F(SqliteSettingsStoreTest, WriteMovesADamagedStoreAsideWithItsJournalsUnderAFreeName) {
  const std::string dir = Dir();
  const std::string file = File(dir);
  // Makes a directory where the database file belongs, which SQLite cannot open, so the two
  // journals written next are still there when the write comes.
  fs::create_directories(file);
  WriteFile(file + "-wal", "stale log");
  WriteFile(file + "-journal", "stale journal");
  // Takes the first name, so the move has to go on to .corrupt-2 and leave this file as it is.
  WriteFile(file + ".corrupt-1", "an earlier damaged store");
  {
    Notes notes;
    SqliteSettingsStore store(dir, CollectInto(notes));
    // With no read beforehand, the write finds the damage itself, and the note about the move is
    // the only one.
    store.SetInt(kKey, 1);
    EXPECT_EQ(notes,
              Notes{"warning: settings store " + file +
                    " is damaged (not a regular file); moved it aside to " + file + ".corrupt-2"});
  }
  EXPECT_EQ(ReadFile(file + ".corrupt-1"), "an earlier damaged store");
  EXPECT_TRUE(fs::is_directory(file + ".corrupt-2"));
  // The suffix follows the new name, so the journals still match the file they belong to by
  // SQLite's naming.
  EXPECT_EQ(ReadFile(file + ".corrupt-2-wal"), "stale log");
  EXPECT_EQ(ReadFile(file + ".corrupt-2-journal"), "stale journal");
  EXPECT_EQ(SqliteSettingsStore(dir).GetInt(kKey), 1);
}

// What a writer killed between creating the file and its first commit leaves behind, and stores
// written by something else: sound files, read as they are and written in place.
TEST_F(SqliteSettingsStoreTest, SoundFilesWithoutOurValuesReadZeroAndAreWrittenInPlace) {
  struct Row {
    const char* name;
    const char* sql;  // run on the file first; null for an empty file
  };
  // 4294967297 is 2^32 + 1, which cut to 32 bits would read as 1; expecting 0 shows that it is
  // rejected and not cut. SQLite keeps 'yes' as text and 1.5 as a real number even in an INTEGER
  // column.
  constexpr Row kRows[] = {
      {"empty file", nullptr},
      {"other tables only", "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x')"},
      {"values that are not 32-bit integers",
       "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
       "INSERT INTO settings VALUES ('other', 'yes'), ('disclaimerAccept', 4294967297),"
       "('fraction', 1.5)"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string dir = Dir(row.name);
    const std::string file = File(dir);
    fs::create_directories(dir);
    if (row.sql != nullptr) {
      ExecSql(file, row.sql);
    } else {
      // SQLite takes a file of zero length for an empty database, so this is not damage.
      WriteFile(file, "");
    }
    Notes notes;
    SqliteSettingsStore store(dir, CollectInto(notes));
    EXPECT_EQ(store.GetInt(kKey), 0);
    EXPECT_EQ(store.GetInt("other"), 0);
    EXPECT_EQ(store.GetInt("fraction"), 0);
    // In the last row the key already exists with the value that is out of range, so this write
    // has to replace it.
    store.SetInt(kKey, 1);
    EXPECT_EQ(SqliteSettingsStore(dir, CollectInto(notes)).GetInt(kKey), 1);
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
    EXPECT_EQ(notes, Notes{});
  }
}

// A small file system of its own, for a full disk or a read-only mount; it needs the right to
// mount, which a test without it skips.
class SmallMount {
 public:
  explicit SmallMount(std::string path) : path_(std::move(path)) {
    fs::create_directories(path_);
    // A failed mount is remembered and not reported, so that a test can ask mounted() and skip.
    // The size is kept small so that Fill finishes quickly.
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallMount() {
    // MNT_DETACH takes the mount out of the tree even while a file on it is still open, where a
    // plain unmount would fail as busy.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same path a second time.
  SmallMount(const SmallMount&) = delete;
  SmallMount& operator=(const SmallMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }
  void MakeReadOnly() {
    ASSERT_EQ(::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
  }
  void Fill() {
    std::ofstream filler(path_ + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Flushing after each block brings a write error out at once; the stream then tests false and
    // the loop ends. At 256k there is room for at most 64 such blocks, and the filler file stays
    // to keep the disk full.
    while (filler.write(block.data(), block.size()).flush()) {
    }
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST_F(SqliteSettingsStoreTest, AStoreOnADiskThatTakesNoMoreWritesStillReads) {
  const struct {
    const char* name;
    // A pointer to the member function that stops further writes, called on the disk of the
    // current case.
    void (SmallMount::*seal)();
    const char* writeError;
  } kCases[] = {
      {"full disk", &SmallMount::Fill, "disk I/O error (No space left on device)"},
      {"read-only mount", &SmallMount::MakeReadOnly,
       "unable to open database file (Read-only file system)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SmallMount disk(temp_.Path() + "/" + c.name);
    // The skip returns from the whole test, so the remaining cases are not tried either.
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system here";
    const std::string dir = disk.path() + "/sitewalk";
    // Must come before the disk is sealed, as this value is what the later reads expect. The
    // unnamed store is gone at the end of the statement.
    SqliteSettingsStore(dir).SetInt(kKey, 1);
    // An ASSERT failing inside MakeReadOnly would return only from that function; this wrapper
    // stops the test too.
    ASSERT_NO_FATAL_FAILURE((disk.*c.seal)());

    Notes notes;
    SqliteSettingsStore store(dir, CollectInto(notes));
    EXPECT_EQ(store.GetInt(kKey), 1);
    EXPECT_EQ(store.GetInt("other"), 0);
    try {
      store.SetInt("other", 1);
      ADD_FAILURE() << "SetInt did not throw";
    } catch (const SettingsWriteError& error) {
      EXPECT_EQ(std::string(error.what()),
                "cannot write setting \"other\" to " + File(dir) + ": " + c.writeError);
    }
    // The failed write must leave the earlier value readable.
    EXPECT_EQ(store.GetInt(kKey), 1);
    EXPECT_EQ(notes, Notes{});
  }
}

TEST_F(SqliteSettingsStoreTest, AWriteToAReadOnlyMountSaysSo) {
  SmallMount disk(temp_.Path() + "/read-only");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system here";
  // The directory is made while the mount is still writable, so the write gets as far as opening
  // the database file, which does not exist yet.
  fs::create_directories(disk.path() + "/sitewalk");
  ASSERT_NO_FATAL_FAILURE(disk.MakeReadOnly());
  const std::string dir = disk.path() + "/sitewalk";
  SqliteSettingsStore store(dir);
  try {
    store.SetInt(kKey, 1);
    ADD_FAILURE() << "SetInt did not throw";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot write setting \"disclaimerAccept\" to " +
                                             File(dir) +
                                             ": unable to open database file (Read-only file "
                                             "system)");
  }
}

TEST_F(SqliteSettingsStoreTest, ConcurrentFirstWritesToAFreshStoreWaitForEachOther) {
  constexpr int kPairs = 150;
  // Whether two writers collide depends on timing, hence the many rounds. A new directory per
  // round makes it a first write again, with the directory and file still to be created.
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE(pair);
    const std::string dir = Dir("pair " + std::to_string(pair));
    std::atomic<int> ready = 0;
    // Each thread writes only its own element, and both are read after the joins, so no lock is
    // needed.
    std::string failures[2];
    auto write = [&](int writer) {
      SqliteSettingsStore store(dir);
      ++ready;
      // Holds each thread until both have built their store, so that the two writes start as close
      // together as possible.
      while (ready < 2) {
      }
      // An exception leaving a thread's function would end the process, so it is kept as text and
      // checked after the joins.
      try {
        store.SetInt(writer == 0 ? kKey : "other", 1);
      } catch (const SettingsWriteError& error) {
        failures[writer] = error.what();
      }
    };
    std::thread first(write, 0);
    std::thread second(write, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    SqliteSettingsStore store(dir);
    // The writers use different keys, so a write lost to the other one would show.
    EXPECT_EQ(store.GetInt(kKey), 1);
    EXPECT_EQ(store.GetInt("other"), 1);
  }
}

}  // namespace
}  // namespace sitewalk
