/*
 * Pulls track points out of GPX text by searching for the fixed marks around each value.
 * ReadWrittenRoute finds an opening mark, PointFields cuts out the four fields and moves the
 * position past the point, and the number and time readers convert them. The first point that
 * fails ends the read with an error naming its line.
 */
#include "tracks/written_route.h"

#include <array>
#include <optional>
#include <string>

#include "tracks/decimal.h"
#include "tracks/utc_time.h"

namespace sitewalk {
namespace {

// The text between the marks of a point, in order: lat, lon, ele, time.
constexpr std::array<std::string_view, 5> kMarks = {"<trkpt lat=\"", "\" lon=\"", "\"><ele>",
                                                    "</ele><time>", "</time></trkpt>"};

// The four fields of the point whose opening mark is at `at`, and where the point ends.
std::optional<std::array<std::string_view, 4>> PointFields(std::string_view gpx, size_t& at) {
  // Views into `gpx`, not copies, so they hold only as long as its text does.
  std::array<std::string_view, 4> fields;
  at += kMarks[0].size();
  for (size_t i = 1; i < kMarks.size(); ++i) {
    const size_t end = gpx.find(kMarks[i], at);
    const size_t lineEnd = gpx.find('\n', at);
    // A mark beyond the line end belongs to a later point, so a broken point cannot borrow its
    // values. On a last line without newline `lineEnd` is npos, which no found mark exceeds.
    if (end == std::string_view::npos || end > lineEnd) return std::nullopt;
    fields[i - 1] = gpx.substr(at, end - at);
    at = end + kMarks[i].size();
  }
  return fields;
}

}  // namespace

Result<Track> ReadWrittenRoute(std::string_view gpx, std::string_view sourceName) {
  const auto fail = [&](std::string_view why) {
    return Result<Track>::Error(std::string(sourceName) + ": " + std::string(why));
  };
  Track track;
  track.source = std::string(sourceName);
  int line = 1;
  size_t counted = 0;
  for (size_t at = gpx.find(kMarks[0]); at != std::string_view::npos;
       at = gpx.find(kMarks[0], at)) {
    // Must run before PointFields moves `at`, so that errors name the line of the opening mark.
    // `counted` carries over, so no byte is counted twice.
    for (; counted < at; ++counted) line += gpx[counted] == '\n';
    const std::optional<std::array<std::string_view, 4>> fields = PointFields(gpx, at);
    if (!fields) return fail("line " + std::to_string(line) + ": a point not in the written form");
    TrackPoint point;
    const std::optional<double> latitude = ReadTrackDecimal((*fields)[0]);
    const std::optional<double> longitude = ReadTrackDecimal((*fields)[1]);
    point.elevation = ReadTrackDecimal((*fields)[2]);
    point.time = ParseIsoTime((*fields)[3]);
    if (!latitude || !longitude || !point.elevation || !point.time) {
      return fail("line " + std::to_string(line) + ": a value that does not read");
    }
    point.latitude = *latitude;
    point.longitude = *longitude;
    point.line = line;
    track.points.push_back(point);
  }
  if (track.points.empty()) return fail("no track point");
  return track;
}

}  // namespace sitewalk
