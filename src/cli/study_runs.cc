/*
 * Replays a walk many times with noisy fixes and collects when each site's object was shown. A
 * noise-free walk first gives the true visits and the end time that all runs share. Each run then
 * has a task number from which its case, its seed and its place in the result follow, so the
 * outcome does not depend on who computes it. With one job the tasks run in this process;
 * otherwise forked workers send their spans as text lines through pipes, and the parent polls the
 * pipes, files the spans and finally collects the exit statuses.
 */
#include "cli/study_runs.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli/visit.h"
#include "cli/visit_command.h"
#include "cli/walk_from_track.h"

namespace sitewalk {
namespace {

// How long after the walk's last fix each run goes on, as `tour` does by default.
constexpr double kTailSeconds = 10;

// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The spans of one run of `studyCase`, seed `seed`.
Result<SiteSpans> RunOnce(const Track& track, const VisitOptions& defaults,
                          const StudyCase& studyCase, uint64_t seed, double until,
                          std::FILE* discard) {
  VisitOptions options = defaults;
  options.app.zoneHoldSeconds = studyCase.zoneHoldSeconds;
  options.until = until;
  options.progress = false;
  Walk walk = WalkFromTrack(track, studyCase.noiseMeters, seed, studyCase.noiseTauSeconds);
  Result<VisitSummary> summary = RunVisit(walk, options, discard, discard);
  if (!summary) return Result<SiteSpans>::Error(summary.error());
  SiteSpans shows;
  for (const PlacementRecord& p : summary->placements) {
    // An object still in place when the run ends has no removal time; its span is closed at
    // `until`.
    shows[p.site].push_back({p.placedAt, p.removedAt.value_or(until)});
  }
  return shows;
}

// One line per span, then an end line: "T index", "S site start end" (exact, in hexadecimal
// floating point), "E".
void WriteTask(std::FILE* out, size_t index, const SiteSpans& shows) {
  std::fprintf(out, "T %zu\n", index);
  for (const auto& [site, spans] : shows) {
    for (const Span& span : spans)
      std::fprintf(out, "S %s %a %a\n", site.c_str(), span.start, span.end);
  }
  std::fputs("E\n", out);
}

class Progress {
 public:
  // The bar needs a terminal on standard error, so redirected output stays free of control
  // sequences.
  Progress(size_t total, bool wanted) : total_(total), wanted_(wanted && isatty(STDERR_FILENO)) {}
  ~Progress() {
    if (wanted_) std::fputs("\r\033[K", stderr);
  }
  void Done() {
    ++done_;
    if (!wanted_) return;
    constexpr size_t kWidth = 40;
    // Rounds down: 50 of 200 runs fill 10 of the 40 places.
    const size_t filled = done_ * kWidth / total_;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu runs", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), done_, total_);
    std::fflush(stderr);
  }

 private:
  size_t total_;
  bool wanted_;
  size_t done_ = 0;
};

// Reads the lines a worker wrote into `runs`; false on a malformed line.
bool ReadLine(const std::string& line, size_t& task, StudyRuns& runs, size_t perCase,
              Progress& progress) {
  char site[256];
  double start = 0, end = 0;
  // The index is checked here because the "S" lines that follow use it unchecked. `task` belongs
  // to the caller and keeps its value between calls, which ties those lines to their "T" line.
  if (std::sscanf(line.c_str(), "T %zu", &task) == 1) return task < runs.shows.size() * perCase;
  if (std::sscanf(line.c_str(), "S %255s %la %la", site, &start, &end) == 3) {
    runs.shows[task / perCase][task % perCase][site].push_back({start, end});
    return true;
  }
  if (line == "E") {
    progress.Done();
    return true;
  }
  return false;
}

}  // namespace

Result<StudyRuns> RunStudy(const Track& track, const StudyPlan& plan) {
  using R = Result<StudyRuns>;
  Result<VisitOptions> resolved = ResolveVisitArguments(VisitArguments{});
  if (!resolved) return R::Error(resolved.error());
  VisitOptions defaults = std::move(resolved).value();
  defaults.app.controller = plan.controller;
  defaults.device.location.maxAccuracyMeters = plan.maxAccuracyMeters;

  StudyRuns runs;
  const Walk truth = WalkFromTrack(track, 0, plan.firstSeed);
  runs.until = truth.truePath.empty() ? kTailSeconds : truth.truePath.back().time + kTailSeconds;
  runs.trueVisits = TrueVisits(truth.truePath, defaults.framesPerSecond, runs.until);
  // Task 250 with 100 runs per case is run 50 of case 2, with seed firstSeed + 50. Every case
  // therefore goes through the same seeds.
  const size_t perCase = static_cast<size_t>(plan.runs);
  const size_t tasks = plan.cases.size() * perCase;
  runs.shows.assign(plan.cases.size(), std::vector<SiteSpans>(perCase));
  Progress progress(tasks, plan.progress);

  File discard(std::fopen("/dev/null", "w"));
  if (!discard) return R::Error("cannot open /dev/null");
  auto runTask = [&](size_t task) {
    return RunOnce(track, defaults, plan.cases[task / perCase], plan.firstSeed + task % perCase,
                   runs.until, discard.get());
  };

  if (plan.jobs <= 1) {
    for (size_t task = 0; task < tasks; ++task) {
      Result<SiteSpans> shows = runTask(task);
      if (!shows) return R::Error(shows.error());
      runs.shows[task / perCase][task % perCase] = std::move(shows).value();
      progress.Done();
    }
    return runs;
  }

  // fork copies unwritten stdio buffers into each child, so they are emptied first.
  std::fflush(stdout);
  std::fflush(stderr);
  struct Worker {
    pid_t pid;
    int fd;
    std::string pending;
    size_t task = 0;
  };
  std::vector<Worker> workers;
  const size_t jobs = std::min(static_cast<size_t>(plan.jobs), std::max<size_t>(tasks, 1));
  for (size_t job = 0; job < jobs; ++job) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return R::Error(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) return R::Error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
      close(pipeEnds[0]);
      std::FILE* out = fdopen(pipeEnds[1], "w");
      int status = 0;
      // Tasks are dealt out in strides: with 4 jobs and 10 tasks, worker 1 takes 1, 5 and 9. No
      // coordination is needed while running.
      for (size_t task = job; task < tasks && out; task += jobs) {
        Result<SiteSpans> shows = runTask(task);
        if (!shows) {
          status = 1;
          break;
        }
        WriteTask(out, task, *shows);
      }
      // _exit does not flush stdio, so the last lines would be lost without this. It also skips
      // destructors, which keeps a child from clearing the parent's progress bar.
      if (!out || std::fflush(out) != 0) status = 1;
      _exit(status);
    }
    // Must happen before the next fork: a later worker that inherited this write end would hold
    // the pipe open, and the parent would not see its end when this worker finishes.
    close(pipeEnds[1]);
    workers.push_back({pid, pipeEnds[0], {}});
  }

  bool malformed = false;
  std::vector<pollfd> open;
  for (const Worker& worker : workers) open.push_back({worker.fd, POLLIN, 0});
  size_t remaining = workers.size();
  char buffer[1 << 16];
  while (remaining > 0) {
    if (poll(open.data(), open.size(), -1) < 0 && errno != EINTR) break;
    for (size_t i = 0; i < open.size(); ++i) {
      // poll ignores negative descriptors, so setting a finished entry to -1 retires it while the
      // indices still match `workers`.
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      const ssize_t count = read(open[i].fd, buffer, sizeof buffer);
      if (count <= 0) {
        close(open[i].fd);
        open[i].fd = -1;
        --remaining;
        continue;
      }
      Worker& worker = workers[i];
      worker.pending.append(buffer, static_cast<size_t>(count));
      size_t newline = 0;
      // A read can stop in the middle of a line; the rest stays in `pending` until its newline
      // arrives.
      while ((newline = worker.pending.find('\n')) != std::string::npos) {
        // After the first malformed line nothing more is parsed, so a task index out of range is
        // never used. Reading goes on all the same, so that workers do not block on a full pipe.
        malformed = malformed || !ReadLine(worker.pending.substr(0, newline), worker.task, runs,
                                           perCase, progress);
        worker.pending.erase(0, newline + 1);
      }
    }
  }
  bool failed = malformed;
  for (const Worker& worker : workers) {
    int status = 0;
    waitpid(worker.pid, &status, 0);
    // A worker killed by a signal has no exit status and counts as failed too.
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  if (failed) return R::Error("a worker of the study failed; run it with --jobs 1 to see why");
  return runs;
}

}  // namespace sitewalk
