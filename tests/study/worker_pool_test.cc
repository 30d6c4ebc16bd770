#include "study/worker_pool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

namespace sitewalk {
namespace {

// True when this process has no child left, running or unreaped.
bool NoChildLeft() {
  return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(WorkerPool, HandsOnEveryLineOfEveryWorkerInItsOrder) {
  std::vector<std::vector<std::string>> taken(3);
  Status done = RunWorkers(
      3,
      [](size_t job, const SendLine& send) {
        for (int i = 0; i < 1000; ++i) send(std::to_string(job) + " " + std::to_string(i));
        return Status();
      },
      [&](size_t job, std::string_view line) {
        taken[job].emplace_back(line);
        return Status();
      });
  ASSERT_TRUE(done) << done.error();
  for (size_t job = 0; job < taken.size(); ++job) {
    ASSERT_EQ(taken[job].size(), 1000u);
    EXPECT_EQ(taken[job].front(), std::to_string(job) + " 0");
    EXPECT_EQ(taken[job].back(), std::to_string(job) + " 999");
  }
  EXPECT_TRUE(NoChildLeft());
}

// In each case one worker goes wrong while the other waits for ever: the pool answers with the
// failure at once and leaves no child behind.
TEST(WorkerPool, AFailureEndsEveryWorkerAndSaysWhatWentWrong) {
  enum class Fault { kWorkFails, kWorkerDies, kWorkerKilled, kTakeFails };
  struct Case {
    Fault fault;
    std::string error;
  };
  const Case cases[] = {
      {Fault::kWorkFails, "site \"Bow Bridge\": no such model"},
      {Fault::kWorkerDies, "worker 1 of the study exited with status 3"},
      {Fault::kWorkerKilled, "worker 1 of the study was ended by signal 15 (Terminated)"},
      {Fault::kTakeFails, "a line from worker 1 refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Status done = RunWorkers(
        2,
        [&](size_t job, const SendLine& send) {
          if (job == 0) pause();
          send("a line");
          switch (c.fault) {
            case Fault::kWorkFails:
              return Status::Error(c.error);
            case Fault::kWorkerDies:
              _exit(3);
            case Fault::kWorkerKilled:
              raise(SIGTERM);
              break;
            case Fault::kTakeFails:
              // Enough to reach the parent through the pipe's buffering, and more.
              for (;;) send("a line");
          }
          return Status();
        },
        [&](size_t, std::string_view) {
          if (c.fault == Fault::kTakeFails) return Status::Error("a line from worker 1 refused");
          return Status();
        });
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), c.error);
    EXPECT_TRUE(NoChildLeft());
  }
}

}  // namespace
}  // namespace sitewalk
