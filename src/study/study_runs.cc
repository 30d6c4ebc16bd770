/*
 * Runs a simulated visit for every combination of case and seed and collects when each site's
 * object was shown. RunStudy first derives the true visits and the common end time from a walk
 * without noise, then numbers the runs as tasks. With one job the tasks run here in turn;
 * otherwise worker processes run them and send the spans back as text lines, which ReadLine puts
 * in the slot of their task. Both ways fill the same table, so the order in which tasks finish
 * does not matter.
 */
#include "study/study_runs.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/visit.h"
#include "study/worker_pool.h"
#include "visit/visit_defaults.h"
#include "visit/walk_from_track.h"

namespace sitewalk {
namespace {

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
    // An object still placed when the run ends has no removal time, so its span closes at `until`.
    shows[p.site].push_back({p.placedAt, p.removedAt.value_or(until)});
  }
  return shows;
}

// A site's name as hexadecimal digits, two per byte: any name, spaces, quotes and all, is one word
// of a worker's line.
std::string NameAsHex(std::string_view name) {
  std::string hex;
  for (unsigned char byte : name) hex += fmt::format("{:02x}", byte);
  return hex;
}

// Reverses NameAsHex; an odd number of digits or a character that is no hexadecimal digit gives
// nullopt.
std::optional<std::string> NameFromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string name;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned char byte = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
    // from_chars reports no error for "4g", it just stops after the 4, so the end pointer must be
    // checked as well.
    if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    name += static_cast<char>(byte);
  }
  return name;
}

// One line per span, then an end line: "T index", "S site start end" (the site's name in
// hexadecimal, the times exact, in hexadecimal floating point), "E".
void SendTask(const SendLine& send, size_t index, const SiteSpans& shows) {
  send(fmt::format("T {}", index));
  // Hexadecimal floating point loses no bits, so spans read back from a worker equal those a run
  // in this process would store.
  for (const auto& [site, spans] : shows) {
    for (const Span& span : spans)
      send(fmt::format("S {} {:a} {:a}", NameAsHex(site), span.start, span.end));
  }
  send("E");
}

// Draws the bar over itself on one line and erases it when destroyed, so early returns leave no
// remnant. Done is called once per finished task.
class Progress {
 public:
  Progress(size_t total, bool wanted) : total_(total), wanted_(wanted && isatty(STDERR_FILENO)) {}
  ~Progress() {
    if (wanted_) std::fputs("\r\033[K", stderr);
  }
  void Done() {
    ++done_;
    if (!wanted_) return;
    constexpr size_t kWidth = 40;
    // Integer division rounds down, so the bar is full only at the last task: 75 of 300 runs fill
    // 10 of the 40 places.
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

// Reads one line a worker sent into `runs`; false on a malformed line.
bool ReadLine(const std::string& line, size_t& task, StudyRuns& runs, size_t perCase,
              Progress& progress) {
  // As long as the whole line plus its terminator, so the unbounded %s below cannot overrun it.
  std::vector<char> hex(line.size() + 1);
  double start = 0, end = 0;
  // `task` belongs to the caller and lasts between calls: a T line sets it and the S lines after
  // it are stored under it, so a worker must send T first. An index beyond the table is refused
  // here, before it is used.
  if (std::sscanf(line.c_str(), "T %zu", &task) == 1) return task < runs.shows.size() * perCase;
  if (std::sscanf(line.c_str(), "S %s %la %la", hex.data(), &start, &end) == 3) {
    std::optional<std::string> site = NameFromHex(hex.data());
    if (!site) return false;
    runs.shows[task / perCase][task % perCase][*site].push_back({start, end});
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
  StudyRuns runs;
  const Walk truth = WalkFromTrack(track, 0, plan.firstSeed);
  // Every run ends at this same time, kTailSeconds after the last point of the true path.
  runs.until = truth.truePath.empty() ? kTailSeconds : truth.truePath.back().time + kTailSeconds;
  runs.trueVisits = TrueVisits(truth.truePath, plan.visit.framesPerSecond, runs.until);
  if (runs.trueVisits.empty()) {
    return R::Error("the walk enters no zone of the site table, so there is nothing to study");
  }
  const size_t perCase = static_cast<size_t>(plan.runs);
  const size_t tasks = plan.cases.size() * perCase;
  // All slots exist before any task runs, so results can be stored by index in whatever order they
  // arrive.
  runs.shows.assign(plan.cases.size(), std::vector<SiteSpans>(perCase));
  Progress progress(tasks, plan.progress);

  File discard(std::fopen("/dev/null", "w"));
  if (!discard) return R::Error("cannot open /dev/null");
  auto runTask = [&](size_t task) {
    // With 100 runs per case, task 250 is run 50 of case 2 and uses seed firstSeed + 50, as run 50
    // of every other case does.
    return RunOnce(track, plan.visit, plan.cases[task / perCase], plan.firstSeed + task % perCase,
                   runs.until, discard.get());
  };

  // Zero and negative job counts also end here, before the cast to size_t below could turn a
  // negative one into a huge number.
  if (plan.jobs <= 1) {
    for (size_t task = 0; task < tasks; ++task) {
      Result<SiteSpans> shows = runTask(task);
      if (!shows) return R::Error(shows.error());
      runs.shows[task / perCase][task % perCase] = std::move(shows).value();
      progress.Done();
    }
    return runs;
  }

  // No more workers than tasks, but at least one: 8 jobs for 5 tasks become 5.
  const size_t jobs = std::min(static_cast<size_t>(plan.jobs), std::max<size_t>(tasks, 1));
  // One current task per worker, because lines of different workers may arrive interleaved.
  std::vector<size_t> taskOfJob(jobs);
  Status done = RunWorkers(
      jobs,
      [&](size_t job, const SendLine& send) -> Status {
        // Workers take tasks in strides, which needs no coordination: with 3 jobs and 8 tasks, job
        // 0 runs 0, 3 and 6, job 1 runs 1, 4 and 7, and job 2 runs 2 and 5.
        for (size_t task = job; task < tasks; task += jobs) {
          Result<SiteSpans> shows = runTask(task);
          if (!shows) return shows.status();
          SendTask(send, task, *shows);
        }
        return {};
      },
      [&](size_t job, std::string_view line) -> Status {
        if (ReadLine(std::string(line), taskOfJob[job], runs, perCase, progress)) return {};
        return Status::Error(fmt::format("worker {} of the study sent a malformed line", job));
      });
  // One failed worker or malformed line fails the whole study; the runs already collected are
  // dropped.
  if (!done) return R::Error(done.error());
  return runs;
}

}  // namespace sitewalk
