// Writes the recorded walks that the whole-process figures are measured on: the park route walked
// again and again, one fix a second, as an NMEA 0183 log (RMC, GGA and GSA each second) or as GPX
// 1.1 (trkpt with ele, time and hdop). The same arguments always give the same bytes.
//
//   make_track_log nmea|gpx HOURS > FILE

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "hosts/sim/walker.h"
#include "routes/builtin_routes.h"
#include "tracks/track.h"
#include "tracks/utc_time.h"
#include "visit/walk_from_track.h"

namespace sitewalk {
namespace {

constexpr double kStartEpoch = 1778918400;  // 2026-05-16T08:00:00Z
constexpr double kSecondsPerDay = 86400;

struct Fix {
  double time;
  double latitude;
  double longitude;
  double elevation;
  double hdop;
};

// The hdop and the elevation wander a little, so that no two fixes read alike.
Fix FixAt(const Walker& park, int second) {
  double loop = park.endTime();
  double along = second - loop * static_cast<int>(second / loop);
  GeoPoint here = park.PositionAt(along);
  return {kStartEpoch + second, here.latitude, here.longitude, 95.0 + (second % 50) * 0.1,
          0.8 + (second % 7) * 0.1};
}

std::string WithChecksum(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return fmt::format("${}*{:02X}\r\n", body, sum);
}

// Degrees as NMEA's dddmm.mmmm with its hemisphere letter.
std::string Angle(double degrees, int degreeDigits, char positive, char negative) {
  double magnitude = degrees < 0 ? -degrees : degrees;
  int whole = static_cast<int>(magnitude);
  return fmt::format("{:0{}d}{:07.4f},{}", whole, degreeDigits, (magnitude - whole) * 60,
                     degrees < 0 ? negative : positive);
}

void WriteNmea(const Fix& fix) {
  auto seconds = static_cast<long long>(fix.time);
  long long ofDay = seconds % static_cast<long long>(kSecondsPerDay);
  std::string clock =
      fmt::format("{:02d}{:02d}{:02d}.00", ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
  std::string iso = FormatIsoTime(fix.time);  // YYYY-MM-DDThh:mm:ssZ
  std::string date = iso.substr(8, 2) + iso.substr(5, 2) + iso.substr(2, 2);
  std::string latitude = Angle(fix.latitude, 2, 'N', 'S');
  std::string longitude = Angle(fix.longitude, 3, 'E', 'W');
  std::fputs(WithChecksum(
                 fmt::format("GPRMC,{},A,{},{},1.4,45.0,{},,,A", clock, latitude, longitude, date))
                 .c_str(),
             stdout);
  std::fputs(WithChecksum(fmt::format("GPGGA,{},{},{},1,09,{:.1f},{:.1f},M,45.1,M,,", clock,
                                      latitude, longitude, fix.hdop, fix.elevation))
                 .c_str(),
             stdout);
  std::fputs(
      WithChecksum(fmt::format("GPGSA,A,3,02,05,12,15,18,24,25,29,31,,,,1.6,{:.1f},1.3", fix.hdop))
          .c_str(),
      stdout);
}

void WriteGpxPoint(const Fix& fix) {
  std::fputs(
      fmt::format("<trkpt lat=\"{:.7f}\" lon=\"{:.7f}\"><ele>{:.1f}</ele><time>{}</time>"
                  "<hdop>{:.1f}</hdop></trkpt>\n",
                  fix.latitude, fix.longitude, fix.elevation, FormatIsoTime(fix.time), fix.hdop)
          .c_str(),
      stdout);
}

int Main(int argc, char** argv) {
  std::string_view format = argc == 3 ? argv[1] : "";
  int hours = argc == 3 ? std::atoi(argv[2]) : 0;
  if ((format != "nmea" && format != "gpx") || hours <= 0) {
    std::fputs("usage: make_track_log nmea|gpx HOURS > FILE\n", stderr);
    return 2;
  }
  Walker park(WalkFromTrack(*ParseTrack(BuiltinRoute("park"), "park.gpx"), 0, 1).truePath);
  bool gpx = format == "gpx";
  if (gpx) {
    std::fputs(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"make_track_log\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "<trk><name>Park, again and again</name><trkseg>\n",
        stdout);
  }
  for (int second = 0; second < hours * 3600; ++second) {
    Fix fix = FixAt(park, second);
    if (gpx) {
      WriteGpxPoint(fix);
    } else {
      WriteNmea(fix);
    }
  }
  if (gpx) std::fputs("</trkseg></trk>\n</gpx>\n", stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace sitewalk

int main(int argc, char** argv) {
  return sitewalk::Main(argc, argv);
}
