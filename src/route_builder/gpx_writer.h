#pragma once

#include <string>
#include <vector>

#include "route_builder/route_path.h"
#include "route_builder/walk_plan.h"

namespace sitewalk {

// The walk's first point is stamped with this time (UTC); the walk must end the same day.
inline constexpr std::string_view kStartDate = "2026-05-16";
inline constexpr int kStartSecondOfDay = 9 * 3600;

// GPX 1.1 text of the walk: one track named after the plan, `description` as its desc, one
// segment, every point with 7-decimal coordinates, the plan's elevation and its time to the
// millisecond.
std::string GpxText(const WalkPlan& plan, std::string_view description,
                    const std::vector<RoutePoint>& points);

}  // namespace sitewalk
