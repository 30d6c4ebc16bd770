// Builds the built-in walks from the zone cells, checks that the geofence finds every planned zone
// along them and that every recognised zone is in some walk, and writes them as DIR/<name>.gpx.
// Nothing is written when a check fails.
//
//   make_route DIR

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "builtin_plans.h"
#include "engine/log.h"
#include "geofence/s2_cell_id.h"
#include "geofence/s2_geofence.h"
#include "geofence/static_locations.h"
#include "route_builder/gpx_writer.h"
#include "route_builder/route_path.h"
#include "route_check.h"

namespace sitewalk {
namespace {

// The geofence announces itself on the engine log; this program's output is its report alone.
class QuietSink : public LogSink {
 public:
  void WriteLine(LogType, std::string_view) override {}
};

// A finished walk held in memory until the checks on all plans are done. The plan pointer refers
// to an element of kWalkPlans, which outlives it.
struct BuiltWalk {
  const WalkPlan* plan;
  std::vector<ZoneRun> runs;
  std::string gpx;
};

// Rounds to whole seconds before splitting, so 119.6 becomes "2 min 00 s" and never "1 min 60 s".
std::string MinutesText(double seconds) {
  const long whole = std::lround(seconds);
  return fmt::format("{} min {:02} s", whole / 60, whole % 60);
}

// Names the sites in walking order. Stretches without a site are skipped before the comparison, so
// two zones of one site are named once even with a gap between them; a site met again after
// another one is named again.
std::string Description(const std::vector<ZoneRun>& runs, const RouteWalk& walk) {
  std::string sites;
  std::string_view last;
  for (const ZoneRun& run : runs) {
    const std::string_view site = SiteOfZone(run.zone);
    if (site.empty() || site == last) continue;
    sites += sites.empty() ? "" : ", ";
    sites += site;
    last = site;
  }
  return fmt::format("Through the zones of {}: {:.0f} m in {} at {} m/s.", sites, walk.lengthMeters,
                     MinutesText(walk.points.back().seconds), kWalkingSpeed);
}

// Prints the walk's zones and returns its problems.
std::vector<std::string> Build(const S2Geofence& geofence, const WalkPlan& plan,
                               std::vector<BuiltWalk>& built) {
  Result<std::vector<GeoPosition>> waypoints = ResolveStops(plan);
  // Stops that can't be resolved give no path to check, so this one problem is returned and the
  // plan adds nothing to built.
  if (!waypoints) return {waypoints.error()};
  const RouteWalk walk = WalkAlong(*waypoints);
  const std::vector<ZoneRun> runs = ZoneRuns(geofence, walk.points);
  std::vector<std::string> problems = CheckRuns(plan, runs);
  const double end = walk.points.back().seconds;
  if (kStartSecondOfDay + end >= 24 * 3600) problems.push_back("does not end on its start day");

  fmt::print("{}: {:.0f} m, {} points, {}\n", plan.name, walk.lengthMeters, walk.points.size(),
             MinutesText(end));
  for (const ZoneRun& run : runs) {
    const std::string_view site = SiteOfZone(run.zone);
    fmt::print("  {:>12}  {:6.1f} s  {}\n", MinutesText(run.from), run.seconds,
               site.empty() ? std::string("no zone") : fmt::format("{} {}", run.zone, site));
  }
  // Added even when there are problems, so that Run's search for unvisited zones still sees these
  // runs; the problems themselves keep the files from being written.
  built.push_back({&plan, runs, GpxText(plan, Description(runs, walk), walk.points)});
  return problems;
}

int Run(const std::string& directory) {
  QuietSink quiet;
  SetLogSink(&quiet);
  const S2Geofence geofence;
  // The sink is a local of this function, so it is taken off the log as soon as the geofence has
  // been constructed.
  SetLogSink(nullptr);
  std::vector<BuiltWalk> built;
  bool failed = false;
  for (const WalkPlan& plan : kWalkPlans) {
    for (const std::string& problem : Build(geofence, plan, built)) {
      fmt::print(stderr, "make_route: {}: {}\n", plan.name, problem);
      failed = true;
    }
  }
  // The reverse of CheckRuns: that one asks whether a walk finds its planned zones, this one
  // whether each recognised zone turns up in at least one walk, whichever it is.
  for (std::string_view zone : StaticLocations::fixedPos2mt) {
    const S2CellId cell = S2CellId::FromToken(zone);
    // Runs are matched by token text, so a token that doesn't come back unchanged from its cell
    // could never equal a run's zone.
    if (!cell.is_valid() || cell.ToToken() != zone) continue;  // a placeholder no walk can enter
    if (!std::any_of(built.begin(), built.end(), [&](const BuiltWalk& walk) {
          return std::any_of(walk.runs.begin(), walk.runs.end(),
                             [&](const ZoneRun& run) { return run.zone == zone; });
        })) {
      fmt::print(stderr, "make_route: no walk finds {} ({})\n", zone, SiteOfZone(zone));
      failed = true;
    }
  }
  if (failed) {
    fmt::print(stderr, "make_route: nothing written\n");
    return 1;
  }
  for (const BuiltWalk& walk : built) {
    const std::string path = fmt::format("{}/{}.gpx", directory, walk.plan->name);
    // Binary mode keeps the line ends as GpxText made them on every platform.
    std::ofstream file(path, std::ios::binary);
    file << walk.gpx;
    // Flushing pushes the buffered text out, so a failed write shows here and not unnoticed in the
    // destructor. A file that could not be opened ends up here too.
    if (!file.flush()) {
      fmt::print(stderr, "make_route: cannot write {}\n", path);
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace sitewalk

// Exits with 2 for wrong usage, 1 for a failed check or write and 0 once all the walks are
// written.
int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: make_route DIR\n");
    return 2;
  }
  return sitewalk::Run(argv[1]);
}
