#include "study/worker_pool.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace sitewalk {
namespace {

// Every line on a worker's pipe starts with one of these, so that a worker's own failure cannot be
// mistaken for what its work sent.
constexpr char kLine = '+';
constexpr char kFailure = '!';

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;
  std::optional<std::string> failure;  // the failure line the worker sent
  int status = 0;
  bool reaped = false;
};

// The children started so far; whatever is still running when it goes is killed and reaped.
class Workers {
 public:
  ~Workers() {
    for (Worker& worker : workers_) {
      if (worker.fd >= 0) close(worker.fd);
      if (worker.reaped) continue;
      kill(worker.pid, SIGKILL);
      Reap(worker);
    }
  }
  std::vector<Worker>& all() { return workers_; }

  static void Reap(Worker& worker) {
    while (waitpid(worker.pid, &worker.status, 0) < 0 && errno == EINTR) {
    }
    worker.reaped = true;
  }

 private:
  std::vector<Worker> workers_;
};

Status SystemError(const char* call) {
  return Status::Error(fmt::format("{}: {}", call, std::strerror(errno)));
}

[[noreturn]] void RunChild(size_t job, int fd,
                           const std::function<Status(size_t, const SendLine&)>& work) {
  std::FILE* out = fdopen(fd, "w");
  if (!out) _exit(1);
  auto write = [out](char kind, std::string_view text) {
    std::fputc(kind, out);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
  };
  Status done = work(job, [&](std::string_view line) { write(kLine, line); });
  if (!done) write(kFailure, done.error());
  _exit(std::fflush(out) == 0 && done ? 0 : 1);
}

// How a worker that sent no failure line of its own ended, when that was not success.
std::string Ending(size_t job, int status) {
  if (WIFSIGNALED(status)) {
    return fmt::format("worker {} of the study was ended by signal {} ({})", job, WTERMSIG(status),
                       strsignal(WTERMSIG(status)));
  }
  return fmt::format("worker {} of the study exited with status {}", job, WEXITSTATUS(status));
}

// Hands the complete lines of `worker.pending` on; a failure line is kept as the worker's.
Status TakeLines(size_t job, Worker& worker,
                 const std::function<Status(size_t, std::string_view)>& take) {
  size_t begin = 0, newline = 0;
  Status taken;
  while (taken && (newline = worker.pending.find('\n', begin)) != std::string::npos) {
    const std::string_view line(worker.pending.data() + begin, newline - begin);
    begin = newline + 1;
    if (!line.empty() && line.front() == kFailure) {
      worker.failure = std::string(line.substr(1));
    } else if (!line.empty() && line.front() == kLine) {
      taken = take(job, line.substr(1));
    } else {
      taken = Status::Error(fmt::format("worker {} of the study sent a malformed line", job));
    }
  }
  worker.pending.erase(0, begin);
  return taken;
}

}  // namespace

Status RunWorkers(size_t jobs, const std::function<Status(size_t, const SendLine&)>& work,
                  const std::function<Status(size_t, std::string_view)>& take) {
  // What this process has buffered would otherwise be written again by every child.
  std::fflush(stdout);
  std::fflush(stderr);
  Workers pool;
  std::vector<Worker>& workers = pool.all();
  workers.reserve(jobs);
  for (size_t job = 0; job < jobs; ++job) {
    int ends[2];
    if (pipe(ends) != 0) return SystemError("pipe");
    const pid_t pid = fork();
    if (pid < 0) {
      const Status failed = SystemError("fork");
      close(ends[0]);
      close(ends[1]);
      return failed;
    }
    if (pid == 0) {
      close(ends[0]);
      for (const Worker& started : workers) close(started.fd);
      RunChild(job, ends[1], work);
    }
    close(ends[1]);
    Worker& added = workers.emplace_back();
    added.pid = pid;
    added.fd = ends[0];
  }

  std::vector<pollfd> open;
  for (const Worker& worker : workers) open.push_back({worker.fd, POLLIN, 0});
  size_t remaining = workers.size();
  char buffer[1 << 16];
  while (remaining > 0) {
    if (poll(open.data(), open.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return SystemError("poll");
    }
    for (size_t job = 0; job < open.size(); ++job) {
      if (open[job].fd < 0 || open[job].revents == 0) continue;
      Worker& worker = workers[job];
      const ssize_t count = read(worker.fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        close(worker.fd);
        worker.fd = open[job].fd = -1;
        --remaining;
        Workers::Reap(worker);
        if (worker.failure) return Status::Error(*worker.failure);
        if (!WIFEXITED(worker.status) || WEXITSTATUS(worker.status) != 0)
          return Status::Error(Ending(job, worker.status));
        continue;
      }
      worker.pending.append(buffer, static_cast<size_t>(count));
      Status taken = TakeLines(job, worker, take);
      if (!taken) return taken;
    }
  }
  return {};
}

}  // namespace sitewalk
