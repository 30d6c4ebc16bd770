/*
 * Closes up long pauses in one pass over the points, keeping a running total of the time removed
 * and subtracting it from each timed point.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "tracks/track.h"

namespace sitewalk {

void ShortenTimeGaps(Track& track, double maxGapSeconds) {
  if (std::isnan(maxGapSeconds)) return;
  maxGapSeconds = std::max(0.0, maxGapSeconds);
  double shift = 0;
  int shortened = 0;
  int firstLine = 0;
  std::optional<double> previous;  // as recorded
  for (TrackPoint& point : track.points) {
    if (!point.time) continue;
    double recorded = *point.time;
    if (previous && recorded - *previous > maxGapSeconds) {
      // With a limit of 600, recorded times 0, 1000 and 1100 become 0, 600 and 700: the first gap
      // adds 400 to the shift, the second leaves it alone.
      shift += recorded - *previous - maxGapSeconds;
      if (shortened++ == 0) firstLine = point.line;
    }
    // Gaps are measured between recorded times; against the shifted time, every cut made so far
    // would count again as a gap.
    previous = recorded;
    *point.time = recorded - shift;
  }
  if (shortened == 0) return;
  std::string gaps =
      shortened == 1 ? fmt::format("1 time gap longer than {0} s shortened to {0} s", maxGapSeconds)
                     : fmt::format("{0} time gaps longer than {1} s shortened to {1} s each",
                                   shortened, maxGapSeconds);
  if (firstLine > 0) {
    gaps += fmt::format("{} before line {}", shortened == 1 ? "," : ", the first", firstLine);
  }
  constexpr double kMillisecondsPerSecond = 1000;
  double skipped = std::round(shift * kMillisecondsPerSecond) / kMillisecondsPerSecond;
  track.warnings.push_back(fmt::format("{}: warning: {}; {} s of recorded time not replayed",
                                       track.source, gaps, skipped));
}

}  // namespace sitewalk
