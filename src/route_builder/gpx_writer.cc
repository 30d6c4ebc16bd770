/*
 * Turns a planned walk into GPX text, stamping each point with the fixed start date and the start
 * time plus the point's seconds.
 */
#include "route_builder/gpx_writer.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

namespace sitewalk {
namespace {

std::string TimeText(double seconds) {
  const long millisecond = kStartSecondOfDay * 1000L + std::lround(seconds * 1000);
  const long second = millisecond / 1000;
  return fmt::format("{}T{:02}:{:02}:{:02}.{:03}Z", kStartDate, second / 3600, second / 60 % 60,
                     second % 60, millisecond % 1000);
}

}  // namespace

std::string GpxText(const WalkPlan& plan, std::string_view description,
                    const std::vector<RoutePoint>& points) {
  std::string text;
  auto out = std::back_inserter(text);
  fmt::format_to(out,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<gpx version=\"1.1\" creator=\"sitewalk make_route\" "
                 "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                 "  <metadata>\n"
                 "    <name>{0}</name>\n"
                 "    <time>{1}</time>\n"
                 "  </metadata>\n"
                 "  <trk>\n"
                 "    <name>{0}</name>\n"
                 "    <desc>{2}</desc>\n"
                 "    <trkseg>\n",
                 plan.title, TimeText(0), description);
  // No points leave an empty segment.
  for (const RoutePoint& point : points) {
    fmt::format_to(out,
                   "      <trkpt lat=\"{:.7f}\" lon=\"{:.7f}\"><ele>{:.1f}</ele>"
                   "<time>{}</time></trkpt>\n",
                   point.position.lat, point.position.lon, plan.elevation, TimeText(point.seconds));
  }
  text += "    </trkseg>\n  </trk>\n</gpx>\n";
  return text;
}

}  // namespace sitewalk
