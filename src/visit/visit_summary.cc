/*
 * Renders a finished visit as text for people: a count, one line per placement in recorded order,
 * and a closing line of totals.
 */
#include "visit/visit_summary.h"

#include <fmt/format.h>

namespace sitewalk {

std::string FormatSummary(const VisitSummary& summary) {
  std::string out = fmt::format("{} object{} shown\n", summary.placements.size(),
                                summary.placements.size() == 1 ? "" : "s");
  for (const PlacementRecord& p : summary.placements) {
    // Only the x scale is printed, so a clone scaled unevenly shows just that axis. A placement
    // without `removedAt` counts as still shown.
    out += fmt::format(
        "  {:<16} zone {:<10}  placed {:>8.2f} s at ({:.1f}, {:.1f}, {:.1f}) turned {:.0f} deg "
        "scale {}  {}\n",
        p.site, p.zone, p.placedAt, p.position.x, p.position.y, p.position.z, p.rotationY,
        p.scale.x,
        p.removedAt ? fmt::format("removed {:.2f} s", *p.removedAt) : std::string("still shown"));
  }
  out += fmt::format("{} frames, {:.2f} s simulated{}, {:.3f} s wall time\n", summary.frames,
                     summary.simulatedSeconds, summary.quit ? " (the app quit)" : "",
                     summary.wallSeconds);
  return out;
}

}  // namespace sitewalk
