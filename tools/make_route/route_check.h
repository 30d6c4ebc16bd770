#pragma once

#include <string>
#include <vector>

#include "geofence/s2_geofence.h"
#include "route_builder/route_path.h"
#include "route_builder/walk_plan.h"

namespace sitewalk {

// How finely the walk is checked, and what it must give the app's once-a-frame geofence check,
// which sees a fix refreshed only every 2 seconds.
inline constexpr double kSampleSeconds = 0.5;
inline constexpr double kMinDwellSeconds = 15;  // inside each zone
inline constexpr double kMinGapSeconds = 6;     // in no zone, between two sites

// A stretch of the walk over which the geofence gives one answer.
struct ZoneRun {
  std::string zone;    // a zone token or NO_ZONE
  double from = 0;     // seconds, the first sample with this answer
  double seconds = 0;  // samples × kSampleSeconds
};

// The geofence's answer at level 17 every kSampleSeconds along the walk, for the position held in
// single precision as the app holds it, with equal answers in a row merged.
std::vector<ZoneRun> ZoneRuns(const S2Geofence& geofence, const std::vector<RoutePoint>& points);

// One line per way in which the runs fail the plan: the zones of its kZone stops found in that
// order and no others, each for kMinDwellSeconds, starting and ending in no zone, and no zone for
// kMinGapSeconds between two sites (two zones of one site may follow one another directly).
std::vector<std::string> CheckRuns(const WalkPlan& plan, const std::vector<ZoneRun>& runs);

// The site whose zone `token` is, or "" for none.
std::string_view SiteOfZone(std::string_view token);

}  // namespace sitewalk
