/*
 * Turns a timed walk into the zones the geofence reports along it and compares them with the plan.
 * ZoneRuns samples the path into merged runs, and CheckRuns reads those runs in order and returns
 * its findings as text, an empty list meaning that the walk passes. SiteOfZone ties zone tokens to
 * sites for both the messages and the rule on gaps between sites.
 */
#include "route_check.h"

#include <fmt/format.h>

#include "geofence/static_locations.h"

namespace sitewalk {
namespace {

// Must be the level of the cell17 tokens in kSites, since the geofence's answers are compared with
// them as text.
constexpr int kZoneLevel = 17;

bool IsZone(const ZoneRun& run) {
  return run.zone != StaticLocations::NO_ZONE;
}

std::string Describe(const ZoneRun& run) {
  return IsZone(run) ? fmt::format("{} ({}) at {:.1f} s", run.zone, SiteOfZone(run.zone), run.from)
                     : fmt::format("no zone at {:.1f} s", run.from);
}

}  // namespace

std::string_view SiteOfZone(std::string_view token) {
  for (const SiteRecord& site : StaticLocations::kSites) {
    // The second cell is tested for being empty first; otherwise an empty token would match a site
    // that has just one cell.
    if (site.cell17 == token || (!site.cell17Second.empty() && site.cell17Second == token)) {
      return site.name;
    }
  }
  return "";
}

// Needs at least one point. The sample at 0 s is taken whenever the walk's end is not negative,
// which gives CheckRuns the non-empty list it relies on.
std::vector<ZoneRun> ZoneRuns(const S2Geofence& geofence, const std::vector<RoutePoint>& points) {
  std::vector<ZoneRun> runs;
  const double end = points.back().seconds;
  for (long k = 0; k * kSampleSeconds <= end; ++k) {
    const double t = static_cast<double>(k) * kSampleSeconds;
    const GeoPosition p = PositionAt(points, t);
    const float lat = static_cast<float>(p.lat);
    const float lon = static_cast<float>(p.lon);
    std::string zone = geofence.AmIinCellId(lat, lon, kZoneLevel);
    if (runs.empty() || runs.back().zone != zone) runs.push_back({std::move(zone), t, 0});
    runs.back().seconds += kSampleSeconds;
  }
  return runs;
}

std::vector<std::string> CheckRuns(const WalkPlan& plan, const std::vector<ZoneRun>& runs) {
  std::vector<std::string> problems;
  if (IsZone(runs.front())) problems.push_back("starts in " + Describe(runs.front()));
  if (IsZone(runs.back())) problems.push_back("ends in " + Describe(runs.back()));

  std::vector<std::string_view> planned;
  for (const Stop& stop : plan.stops) {
    if (stop.kind == Stop::Kind::kZone) planned.push_back(stop.cell);
  }
  size_t next = 0;  // the planned zone to be found next
  const ZoneRun* previousZone = nullptr;
  for (size_t k = 0; k < runs.size(); ++k) {
    const ZoneRun& run = runs[k];
    if (!IsZone(run)) continue;
    // A run that doesn't match leaves next where it is. With A, B planned and A, C, B found, C is
    // reported and B still matches; a zone left and entered again counts as a second, unexpected
    // run.
    if (next < planned.size() && run.zone == planned[next]) {
      ++next;
    } else {
      problems.push_back(fmt::format("finds {}, expected {}", Describe(run),
                                     next < planned.size() ? planned[next] : "no more zones"));
    }
    if (run.seconds < kMinDwellSeconds) {
      problems.push_back(fmt::format("stays only {:.1f} s in {}", run.seconds, Describe(run)));
    }
    if (previousZone && SiteOfZone(previousZone->zone) != SiteOfZone(run.zone)) {
      // previousZone is set, so k is at least 1. Neighbouring runs differ, so the run just before
      // is either the previous zone itself or the whole gap after it.
      const ZoneRun& before = runs[k - 1];
      if (IsZone(before)) {
        problems.push_back(
            fmt::format("walks from {} straight into {}", Describe(before), Describe(run)));
      } else if (before.seconds < kMinGapSeconds) {
        problems.push_back(
            fmt::format("leaves zones for only {:.1f} s before {}", before.seconds, Describe(run)));
      }
    }
    previousZone = &run;
  }
  for (; next < planned.size(); ++next) {
    problems.push_back(
        fmt::format("never finds {} ({})", planned[next], SiteOfZone(planned[next])));
  }
  return problems;
}

}  // namespace sitewalk
