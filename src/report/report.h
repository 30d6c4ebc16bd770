#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sitewalk {

// What a report shows, in plain values: the report knows nothing of the visit or the site table
// it was made from. Every text may come from outside the program; the report escapes all of it.

// A site's declared coordinates. Coordinates 0/0 mark a placeholder: listed, never drawn.
struct ReportSite {
  std::string name;
  double latitude = 0;   // degrees north
  double longitude = 0;  // degrees east
};

// One zone of a site, as the zone check found it.
struct ReportZone {
  std::string site;
  std::string token;  // drawn when it names an S2 cell; otherwise listed only
  bool coordinatesInside = false;
  double distanceMeters = 0;  // from the site's coordinates to the zone, when outside
};

// A point of a walk.
struct ReportPoint {
  double time = 0;  // seconds since the app started
  double latitude = 0;
  double longitude = 0;
};

// A site object that appeared, drawn where the visitor stood at that moment.
struct ReportPlacement {
  std::string site;
  std::string zone;
  double placedAt = 0;  // seconds since the app started
  std::optional<double> removedAt;
  double latitude = 0;
  double longitude = 0;
};

// A table below the maps. Rows may link to the map: with kPlacements row i belongs to
// Report::placements[i], with kZones to Report::zones[i]; hovering one marks the other.
struct ReportTable {
  enum class Links { kNone, kPlacements, kZones };
  std::string caption;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::string emptyText;   // shown instead of an empty table
  bool collapsed = false;  // folded away until opened
  Links links = Links::kNone;
};

struct Report {
  std::string title;
  std::vector<std::pair<std::string, std::string>> facts;  // name, value; shown under the title
  std::vector<ReportSite> sites;                           // in the order of their colours
  std::vector<ReportZone> zones;
  std::vector<ReportPoint> path;   // where the visitor walked, in time order; may be empty
  std::vector<ReportPoint> fixes;  // the positions the app saw, when they differ from the path
  std::vector<ReportPlacement> placements;
  std::vector<ReportTable> tables;
};

}  // namespace sitewalk
