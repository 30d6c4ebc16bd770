// Whole visits as the command runs them, in process: the built-in tour, and a synthetic day of
// walking (86,400 fixes, one a second, over 5 million frames) that loops the park route. The
// system log goes to /dev/null, as the command's output would to a file.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

#include "cli/visit.h"
#include "routes/builtin_routes.h"
#include "tracks/track.h"
#include "visit/walk_from_track.h"

namespace sitewalk {
namespace {

Track ParkRoute() {
  return *ParseTrack(BuiltinRoute("park"), "park.gpx");
}

// The park loop walked again and again for 24 hours, resampled to one fix a second.
Walk DayOfWalking() {
  Walk park = WalkFromTrack(ParkRoute(), 0, 1);
  Walker walker(park.truePath);
  double loop = walker.endTime();
  Walk day;
  constexpr int kFixes = 86400;
  for (int second = 0; second < kFixes; ++second) {
    double along = second - loop * static_cast<int>(second / loop);
    GeoPoint here = walker.PositionAt(along);
    WalkPoint point = park.truePath.front();
    point.time = second;
    point.timestamp = park.truePath.front().timestamp + second;
    point.latitude = here.latitude;
    point.longitude = here.longitude;
    day.truePath.push_back(point);
  }
  day.fixes = day.truePath;
  return day;
}

VisitOptions Options() {
  VisitOptions options;
  options.presses.push_back({FindPressTarget("ar"), 1.0});
  options.progress = false;
  return options;
}

void RunWalk(benchmark::State& state, const Walk& walk) {
  std::FILE* devNull = std::fopen("/dev/null", "w");
  VisitOptions options = Options();
  int64_t frames = 0;
  for (auto _ : state) {
    Result<VisitSummary> summary = RunVisit(walk, options, devNull, devNull);
    frames = summary ? summary->frames : 0;
    benchmark::DoNotOptimize(frames);
  }
  std::fclose(devNull);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Tour(benchmark::State& state) {
  Walk walk = WalkFromTrack(ParkRoute(), 0, 1);
  RunWalk(state, walk);
}
BENCHMARK(BM_Tour)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_DayOfWalking(benchmark::State& state) {
  Walk walk = DayOfWalking();
  RunWalk(state, walk);
}
BENCHMARK(BM_DayOfWalking)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace sitewalk

BENCHMARK_MAIN();
