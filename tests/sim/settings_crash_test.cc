// Writers of the settings store are killed with SIGKILL at random moments; after each kill a new
// store object must open the file cleanly and read the acceptance as 0 or 1, and no write the
// writer reported as done may be lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/sim/settings_location.h"
#include "hosts/sim/sqlite_settings_store.h"

extern char** environ;

namespace sitewalk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kWriter[] = SITEWALK_SETTINGS_WRITER;
constexpr char kKey[] = "disclaimerAccept";
constexpr unsigned kSeed = 20240611;
constexpr int kRuns = 1000;
constexpr int kWritesPerRun = 10;
// About one run in this many starts from no store at all, so that kills also land while the
// directory and the file are being created.
constexpr unsigned kFreshStoreOneIn = 8;
constexpr int kCalibrationRuns = 5;

struct Child {
  pid_t pid;
  int output;  // read end of the pipe on the child's standard output
};

Child Spawn(std::vector<std::string> args) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    throw std::system_error(rc, std::generic_category(), kWriter);
  }
  return {pid, fds[0]};
}

struct Ended {
  int status;
  std::string output;
};

Ended Reap(const Child& child) {
  Ended ended{0, {}};
  ::waitpid(child.pid, &ended.status, 0);
  char buffer[4096];
  for (ssize_t n; (n = ::read(child.output, buffer, sizeof buffer)) > 0;)
    ended.output.append(buffer, n);
  ::close(child.output);
  return ended;
}

// The last value of each key that the writer announced as written.
struct Announced {
  bool accepted = false;
  std::optional<int> writes;
};

Announced Parse(const std::string& output) {
  Announced announced;
  std::istringstream lines(output);
  std::string key;
  int value = 0;
  while (lines >> key >> value) {
    if (key == kKey) announced.accepted = value == 1;
    if (key == "writes") announced.writes = value;
  }
  return announced;
}

// SQLite's own full check, independent of the store's.
std::string IntegrityCheck(const std::string& file) {
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (sqlite3_step(check) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
  } else {
    verdict = sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return verdict;
}

int FilesMovedAside(const std::string& dir) {
  std::error_code error;
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
  }
  return count;
}

// How long one writer on an existing store lives on this machine, unkilled, from the return of
// its start to its exit: the kills are spread over this span, so that the test keeps its meaning
// on a slower or faster machine.
Clock::duration WriterLifetime(const std::string& dir) {
  std::vector<Clock::duration> lifetimes;
  for (int run = 0; run < kCalibrationRuns; ++run) {
    const Child child = Spawn({kWriter, dir, "1", std::to_string(kWritesPerRun)});
    const Clock::time_point start = Clock::now();
    const Ended ended = Reap(child);
    lifetimes.push_back(Clock::now() - start);
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0);
  }
  std::sort(lifetimes.begin(), lifetimes.end());
  return lifetimes[lifetimes.size() / 2];
}

TEST(SettingsCrashTest, StoreSurvivesWritersKilledAtRandomMoments) {
  Result<TempDirectory> temp = TempDirectory::Create("sitewalk-crash-test-");
  ASSERT_TRUE(temp.ok()) << temp.error();
  const std::string dir = temp->Path() + "/state/sitewalk";
  const std::string file = dir + "/settings.sqlite3";

  const auto lifetime = std::chrono::duration_cast<std::chrono::microseconds>(
      WriterLifetime(temp->Path() + "/calibration"));
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<long> delayMicroseconds(0, lifetime.count());

  int accepted = 0;  // as read back after the previous run
  int writes = 0;
  int freshStores = 0;
  int killedBeforeAcceptance = 0;
  int killedWhileWriting = 0;
  int finished = 0;
  const Clock::time_point start = Clock::now();
  int runs = 0;
  for (; runs < kRuns && !HasFailure(); ++runs) {
    SCOPED_TRACE("run " + std::to_string(runs));
    if (random() % kFreshStoreOneIn == 0) {
      fs::remove_all(dir);
      accepted = 0;
      writes = 0;
      ++freshStores;
    }
    const Child child =
        Spawn({kWriter, dir, std::to_string(writes + 1), std::to_string(kWritesPerRun)});
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child.pid, SIGKILL);
    const Ended ended = Reap(child);
    const Announced announced = Parse(ended.output);
    if (WIFEXITED(ended.status)) {
      ASSERT_EQ(WEXITSTATUS(ended.status), 0);
      ++finished;
    } else {
      ASSERT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == SIGKILL);
      ++(announced.accepted ? killedWhileWriting : killedBeforeAcceptance);
    }

    int nowAccepted = 0;
    int nowWrites = 0;
    {
      std::vector<std::string> notes;
      SqliteSettingsStore store(dir, [&notes](std::string_view note) { notes.emplace_back(note); });
      nowAccepted = store.GetInt(kKey);
      nowWrites = store.GetInt("writes");
      EXPECT_EQ(notes, std::vector<std::string>{});
    }
    EXPECT_TRUE(nowAccepted == 0 || nowAccepted == 1) << nowAccepted;
    EXPECT_GE(nowAccepted, announced.accepted ? 1 : accepted);
    // The kill may fall between a commit and its announcement, never before an announced commit.
    const int lastAnnounced = announced.writes.value_or(writes);
    EXPECT_TRUE(nowWrites == lastAnnounced || nowWrites == lastAnnounced + 1)
        << nowWrites << " read, " << lastAnnounced << " announced";
    if (fs::exists(file)) {
      EXPECT_EQ(IntegrityCheck(file), "ok");
    }
    EXPECT_EQ(FilesMovedAside(dir), 0);
    accepted = nowAccepted;
    writes = nowWrites;
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  std::cout << runs << " writers in " << elapsed << " ms, each killed 0-" << lifetime.count()
            << " us after its start: " << killedBeforeAcceptance
            << " before announcing the acceptance, " << killedWhileWriting << " after, " << finished
            << " finished first; " << freshStores << " runs began without a store\n";
  EXPECT_GT(killedBeforeAcceptance, 0);
  EXPECT_GT(killedWhileWriting, 0);
}

}  // namespace
}  // namespace sitewalk
