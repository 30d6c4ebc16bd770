// libFuzzer entry: any bytes as a track file. A crash, a sanitizer report or a slow input is a bug;
// an error result is the expected answer to most inputs. A track the reader returns must keep the
// promises of track.h, before and after its time gaps are shortened, and make a walk that the
// simulated visitor can follow.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "hosts/sim/walker.h"
#include "tracks/track.h"
#include "visit/walk_from_track.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "track_fuzz: broken promise: %s\n", what);
  std::abort();
}

void CheckTrack(const sitewalk::Track& track) {
  Require(!track.points.empty(), "a track has at least one fix");
  const bool timed = track.points.front().time.has_value();
  const sitewalk::TrackPoint* previous = nullptr;
  for (const sitewalk::TrackPoint& point : track.points) {
    Require(std::fabs(point.latitude) <= 90, "latitude within +-90");
    Require(std::fabs(point.longitude) <= 180, "longitude within +-180");
    Require(point.time.has_value() == timed, "every fix timed or none");
    if (point.time) {
      Require(std::isfinite(*point.time), "finite times");
      Require(!previous || *point.time >= *previous->time, "times never decrease");
    }
    previous = &point;
  }
}

// Every gap is at most the limit afterwards, give or take the rounding of epoch-sized times.
void CheckGaps(const sitewalk::Track& track, double limit) {
  CheckTrack(track);
  for (std::size_t i = 1; i < track.points.size(); ++i) {
    if (!track.points[i].time) continue;
    double gap = *track.points[i].time - *track.points[i - 1].time;
    Require(gap <= limit + 1e-6, "no gap longer than the limit");
  }
}

void CheckWalk(const sitewalk::Track& track) {
  const sitewalk::Walk walk = sitewalk::WalkFromTrack(track, 0, 1);
  Require(walk.truePath.size() == track.points.size(), "a fix lost on the way to the walk");
  for (std::size_t i = 0; i < walk.truePath.size(); ++i) {
    Require(std::isfinite(walk.truePath[i].time), "finite walk times");
    Require(i == 0 || walk.truePath[i].time >= walk.truePath[i - 1].time, "walk times in order");
  }
  const sitewalk::Walker walker(walk.truePath);
  for (double time : {-1.0, 0.0, walker.endTime() / 3, walker.endTime(), walker.endTime() + 1}) {
    const sitewalk::GeoPoint position = walker.PositionAt(time);
    Require(std::isfinite(position.latitude) && std::isfinite(position.longitude) &&
                std::isfinite(walker.HeadingAt(time)),
            "the walker is somewhere");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  sitewalk::Result<sitewalk::Track> track = sitewalk::ParseTrack(content, "fuzz");
  if (!track.ok()) return 0;
  CheckTrack(track.value());
  for (double limit : {600.0, 0.0}) {
    sitewalk::Track shortened = track.value();
    sitewalk::ShortenTimeGaps(shortened, limit);
    CheckGaps(shortened, limit);
    CheckWalk(shortened);
  }
  return 0;
}
