// Frames of the AR scene on the simulated device, with either placement controller, logging to a
// sink that drops every line. Three kinds of frame: standing in a zone whose object is shown (60 of
// every 61 frames make no geofence check), the 61st frame there (a check that finds the zone), and
// standing outside every zone (a check on every frame), also with a site file's table.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "geofence/s2_cell_id.h"
#include "geofence/static_locations.h"
#include "hosts/sim/sim_device.h"
#include "hosts/sim/walker.h"
#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"
#include "placement/built_in_sites.h"
#include "placement/site_table.h"
#include "platform/settings.h"
#include "scenes/app_scenes.h"

namespace sitewalk {
namespace {

class NullSink : public LogSink {
 public:
  void WriteLine(LogType, std::string_view) override {}
};

class NoSettings : public SettingsStore {
 public:
  int GetInt(std::string_view) override { return 0; }
  void SetInt(std::string_view, int) override {}
};

constexpr int kFramesBetweenChecks = 60;
constexpr std::string_view kArciereZone = "477fd4191c";

WalkPoint StandingAt(double latitude, double longitude) {
  return {.latitude = latitude, .longitude = longitude};
}

// The AR scene with the visitor standing still at `where`, run until its first check is over.
class ArSceneRun {
 public:
  ArSceneRun(PlacementController controller, WalkPoint where)
      : sink_(),
        previousSink_(SetLogSink(&sink_)),
        device_(Walker({where}), Walker({where}), settings_,
                SimDeviceConfig{.location = {.warmupSeconds = 0},
                                .ar = {.planesAfterSeconds = 0},
                                .permissions = {}}),
        engine_(&device_),
        cell_(controller == PlacementController::kPlane ? ARobjPlacement::geoFenceCell
                                                        : ARobjPlacementGPS::geoFenceCell) {
    engine_.RegisterScene("MainARScene", [controller](Engine& engine) {
      BuildMainArScene(engine, {.controller = controller});
    });
    engine_.Boot();
    cell_.clear();
    for (int frame = 0; frame <= kFramesBetweenChecks; ++frame) engine_.Step();
  }
  ~ArSceneRun() { SetLogSink(previousSink_); }

  Engine& engine() { return engine_; }
  // Whether a check ran since the last call.
  bool Checked() {
    const bool checked = !cell_.empty();
    cell_.clear();
    return checked;
  }
  // Steps up to and including the next frame that makes a check.
  void StepThroughNextCheck() {
    const std::string answer = cell_;
    cell_.clear();
    while (cell_ != answer) engine_.Step();
  }

 private:
  NullSink sink_;
  LogSink* previousSink_;
  NoSettings settings_;
  SimDevice device_;
  Engine engine_;
  std::string& cell_;
};

PlacementController ControllerOf(const benchmark::State& state) {
  return state.range(0) == 0 ? PlacementController::kPlane : PlacementController::kCoordinates;
}

WalkPoint InArciereZone() {
  const S2CellId::LatLon centre = S2CellId::FromToken(kArciereZone).CenterLatLon();
  return StandingAt(centre.lat, centre.lon);
}

// Times the 60 frames between two checks in a zone, then steps the check frame untimed. Each
// iteration is those 60 frames; the time reported is their mean, the time of one frame.
void BM_FrameInZoneWithoutCheck(benchmark::State& state) {
  ArSceneRun run(ControllerOf(state), InArciereZone());
  run.StepThroughNextCheck();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFramesBetweenChecks; ++frame) run.engine().Step();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count() /
                           kFramesBetweenChecks);
    run.StepThroughNextCheck();
  }
}

// Times only the check frames in a zone, one per iteration; the 60 frames between are untimed.
void BM_FrameInZoneWithCheck(benchmark::State& state) {
  ArSceneRun run(ControllerOf(state), InArciereZone());
  run.StepThroughNextCheck();
  run.Checked();
  for (auto _ : state) {
    for (int frame = 0; frame < kFramesBetweenChecks; ++frame) run.engine().Step();
    if (run.Checked()) state.SkipWithError("a check ran between the timed frames");
    const auto start = std::chrono::steady_clock::now();
    run.engine().Step();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    if (!run.Checked()) state.SkipWithError("the timed frame made no check");
  }
}

// Outside every zone each frame makes a check.
void BM_FrameOutsideZonesWithCheck(benchmark::State& state) {
  ArSceneRun run(ControllerOf(state),
                 StandingAt(StaticLocations::testgo1Lat, StaticLocations::testgo1Lon));
  for (auto _ : state) run.engine().Step();
}

// The same with the built-in sites read as a site file's table.
void BM_FrameOutsideZonesWithCheckFromASiteFile(benchmark::State& state) {
  UseSiteTable(SiteTable::From(BuiltInSites()).value());
  {
    ArSceneRun run(ControllerOf(state),
                   StandingAt(StaticLocations::testgo1Lat, StaticLocations::testgo1Lon));
    for (auto _ : state) run.engine().Step();
  }
  UseSiteTable(nullptr);
}

// The timed part of an iteration is a small share of what it steps: bound the timed total.
BENCHMARK(BM_FrameInZoneWithoutCheck)
    ->ArgName("gps")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->MinTime(0.02);
BENCHMARK(BM_FrameInZoneWithCheck)->ArgName("gps")->Arg(0)->Arg(1)->UseManualTime()->MinTime(0.002);
BENCHMARK(BM_FrameOutsideZonesWithCheck)->ArgName("gps")->Arg(0)->Arg(1);
BENCHMARK(BM_FrameOutsideZonesWithCheckFromASiteFile)->ArgName("gps")->Arg(0)->Arg(1);

}  // namespace
}  // namespace sitewalk

BENCHMARK_MAIN();
