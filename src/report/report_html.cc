/*
 * Builds a report as one HTML page and writes it to a file. RenderReport appends to a single
 * string in page order: head and styles, facts, maps, a note of what was left out, tables, script.
 * Report text is escaped before it is put into markup here, because Put inserts its arguments as
 * they are. Linked table rows carry a data-link value, and the script in the page marks together
 * the elements that share one.
 */
#include "report/report_html.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "report/html_text.h"
#include "report/map_layout.h"
#include "report/svg_map.h"

namespace sitewalk {
namespace {

constexpr MapFrame kMainMap{1000, 780, true};
constexpr MapFrame kInsetMap{360, 300, false};
// An inset with more than this many sites and zones gets the room of a crowded one.
constexpr size_t kInsetMarks = 6;
constexpr MapFrame kCrowdedInsetMap{640, 560, false};

// Index 0 is the main map, as LayOutMaps orders them. For the others only sites and zones count:
// six together still get the small frame, seven the crowded one.
const MapFrame& FrameOf(const std::vector<MapArea>& areas, size_t which) {
  if (which == 0) return kMainMap;
  const MapArea& area = areas[which];
  return area.sites.size() + area.zones.size() > kInsetMarks ? kCrowdedInsetMap : kInsetMap;
}

// The caption's zero width with a minimum near 100% makes it wrap at the width of its map instead
// of widening the figure. The class `linked` is set by the script below.
constexpr std::string_view kStyle = R"(
body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; margin: 24px; color: #222;
       background: #f7f7f4; }
h1 { font-size: 22px; margin: 0 0 8px; }
h2 { font-size: 16px; margin: 22px 0 6px; }
.facts { display: flex; flex-wrap: wrap; gap: 4px 24px; margin: 0 0 16px; font-size: 13px; }
.facts div { display: flex; gap: 6px; }
.facts dt { color: #666; }
.facts dd { margin: 0; font-weight: 600; }
.maps { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; }
.insets { display: flex; flex-direction: column; gap: 16px; }
figure { margin: 0; background: #fff; border: 1px solid #cfd3d8; border-radius: 4px; padding: 6px;
         width: fit-content; }
figcaption { font-size: 12px; color: #555; margin: 6px 2px 0; width: 0; min-width: calc(100% - 4px); }
.note { font-size: 13px; color: #555; }
table { border-collapse: collapse; font-size: 13px; margin: 4px 0 12px; background: #fff;
        font-variant-numeric: tabular-nums; }
th, td { border: 1px solid #d5d8dd; padding: 3px 8px; text-align: left; white-space: nowrap; }
th { background: #eceff3; }
tr.linked td { background: #fff3bf; }
span.dot { display: inline-block; width: 10px; height: 10px; border-radius: 50%;
           margin-right: 6px; vertical-align: -1px; }
details { margin: 14px 0; }
summary { font-size: 16px; font-weight: 700; cursor: pointer; }
)";

// Marks a map's element and its table row together while either is under the pointer. Kept free
// of the characters that XML would need escaped, so that the document stays well-formed XML too.
constexpr std::string_view kScript = R"(
(function () {
  document.documentElement.classList.add("scripted");
  function mark(link, on) {
    document.querySelectorAll('[data-link="' + link + '"]').forEach(function (element) {
      element.classList.toggle("linked", on);
    });
  }
  document.querySelectorAll("[data-link]").forEach(function (element) {
    var link = element.getAttribute("data-link");
    element.addEventListener("mouseenter", function () { mark(link, true); });
    element.addEventListener("mouseleave", function () { mark(link, false); });
  });
})();
)";

// Clockwise from north in steps of 45 degrees; Caption() uses the step number as the index.
constexpr std::array<std::string_view, 8> kCompass = {"north", "north-east", "east", "south-east",
                                                      "south", "south-west", "west", "north-west"};

template <typename... T>
void Put(std::string& out, fmt::format_string<T...> format, T&&... args) {
  // Braces inside an argument are not read as format fields, so the style sheet and the script can
  // be passed as arguments without doubling theirs.
  fmt::format_to(std::back_inserter(out), format, std::forward<T>(args)...);
}

// The names of the sites that have something on the map, in the report's order.
std::vector<std::string_view> NamesOn(const Report& report, const MapArea& area) {
  // The views point into `report`, which must outlive them.
  std::vector<std::string_view> names;
  for (const ReportSite& site : report.sites) {
    bool shown = false;
    for (size_t i : area.sites) shown = shown || report.sites[i].name == site.name;
    // Matching is by name, so a placeholder site is still named on a map that shows one of its
    // zones or placements.
    for (size_t i : area.zones) shown = shown || report.zones[i].site == site.name;
    for (size_t i : area.placements) shown = shown || report.placements[i].site == site.name;
    if (shown) names.push_back(site.name);
  }
  return names;
}

std::string Caption(const Report& report, const std::vector<MapArea>& areas, size_t which) {
  const MapArea& area = areas[which];
  std::string names;
  for (std::string_view name : NamesOn(report, area)) {
    if (!names.empty()) names += ", ";
    // Escaped here, once; the caption returned is markup and goes into the page unchanged.
    AppendEscaped(names, name);
  }
  if (names.empty()) names = "The walk";
  if (which == 0) {
    return fmt::format("{}. Centre {:.5f}, {:.5f}; north up.", names, area.centreLatitude,
                       area.centreLongitude);
  }
  const MapArea& main = areas[0];
  Planar offset = LocalProjection(main.centreLatitude, main.centreLongitude)
                      .Forward(area.centreLatitude, area.centreLongitude);
  // East comes first and north second, so the angle runs clockwise from north: an offset due east
  // gives 90, one due west -90.
  double bearing = std::atan2(offset.x, offset.y) * 180 / M_PI;
  // A bearing of -10 becomes 350, and 350 / 45 rounds to 8, one past the last name; the remainder
  // brings it back to 0, north.
  size_t sector = static_cast<size_t>(std::lround((bearing < 0 ? bearing + 360 : bearing) / 45)) %
                  kCompass.size();
  return fmt::format("{}: {} {} of the main map.", names,
                     ShortDistance(std::hypot(offset.x, offset.y)), kCompass[sector]);
}

void RenderMaps(std::string& out, const Report& report) {
  std::vector<MapArea> areas = LayOutMaps(report);
  if (areas.empty()) {
    out += "<p class=\"note\">Nothing to draw: no site, zone or walk.</p>\n";
    return;
  }
  out += "<div class=\"maps\">\n";
  for (size_t i = 0; i < areas.size(); ++i) {
    // Opened at the second map, so a single map gets no empty column. The closing tag after the
    // loop depends on the same count and must change with this.
    if (i == 1) out += "<div class=\"insets\">\n";
    Put(out, "<figure class=\"{}\">\n{}\n<figcaption>{}</figcaption>\n</figure>\n",
        i == 0 ? "main" : "inset", RenderMap(report, areas[i], FrameOf(areas, i)),
        Caption(report, areas, i));
  }
  if (areas.size() > 1) out += "</div>\n";
  out += "</div>\n";
}

void RenderLeftOut(std::string& out, const Report& report) {
  std::string items;
  for (const ReportSite& site : report.sites) {
    // This test and the one for zones below are those the layout uses to skip sites and zones, so
    // the note agrees with the maps.
    if (!IsPlaceholder(site)) continue;
    Put(items, "{}the site {} (coordinates 0/0, a placeholder)", items.empty() ? "" : "; ",
        Escaped(site.name));
  }
  for (const ReportZone& zone : report.zones) {
    if (ZoneCell(zone).is_valid()) continue;
    Put(items, "{}the zone &#8220;{}&#8221; of {} (it names no cell)", items.empty() ? "" : "; ",
        Escaped(zone.token), Escaped(zone.site));
  }
  // `items` is already escaped markup; escaping it again would show the references as text.
  if (!items.empty()) Put(out, "<p class=\"note\">Not on the map: {}.</p>\n", items);
}

void RenderTable(std::string& out, const Report& report, const ReportTable& table) {
  if (table.collapsed) {
    Put(out, "<details>\n<summary>{}</summary>\n", Escaped(table.caption));
  } else {
    Put(out, "<h2>{}</h2>\n", Escaped(table.caption));
  }
  // Without rows the header is dropped too, and only the empty text is shown.
  if (table.rows.empty()) {
    Put(out, "<p class=\"note\">{}</p>\n", Escaped(table.emptyText));
  } else {
    bool linked = table.links != ReportTable::Links::kNone;
    out += "<table>\n<thead><tr>";
    // Linked tables get an extra first column for the colour dot, which `header` and `rows` do not
    // contain.
    if (table.links == ReportTable::Links::kPlacements) out += "<th>#</th>";
    if (table.links == ReportTable::Links::kZones) out += "<th></th>";
    for (const std::string& heading : table.header) Put(out, "<th>{}</th>", Escaped(heading));
    out += "</tr></thead>\n<tbody>\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
      std::string_view site;
      // The bound covers a table with more rows than there are placements: the extra rows fall to
      // the last branch, which gives them an empty first cell to keep the columns aligned.
      if (table.links == ReportTable::Links::kPlacements && r < report.placements.size()) {
        site = report.placements[r].site;
        // The link counts from 0, as the index in the report does, while the number shown counts
        // from 1: the first row is placement-0 and reads 1.
        Put(out, "<tr data-link=\"placement-{}\"><td>", r);
        Put(out, "<span class=\"dot\" style=\"background:{}\"></span>{}</td>",
            SiteColour(report, site), r + 1);
      } else if (table.links == ReportTable::Links::kZones && r < report.zones.size()) {
        site = report.zones[r].site;
        Put(out, "<tr data-link=\"zone-{}\"><td>", r);
        Put(out, "<span class=\"dot\" style=\"background:{}\"></span></td>",
            SiteColour(report, site));
      } else {
        out += linked ? "<tr><td></td>" : "<tr>";
      }
      for (const std::string& cell : table.rows[r]) Put(out, "<td>{}</td>", Escaped(cell));
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  if (table.collapsed) out += "</details>\n";
}

}  // namespace

std::string RenderReport(const Report& report) {
  std::string out;
  std::string title = Escaped(report.title);
  // The policy in the head allows inline styles and scripts and no other source, so an image, font
  // or script added by address would not load. The dots' style attributes rely on it too.
  Put(out,
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; script-src 'unsafe-inline'\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
      "<title>{}</title>\n<style>{}{}</style>\n</head>\n<body>\n<h1>{}</h1>\n",
      title, kStyle, MapStyle(), title);
  if (!report.facts.empty()) {
    out += "<dl class=\"facts\">\n";
    for (const auto& [name, value] : report.facts) {
      Put(out, "<div><dt>{}</dt><dd>{}</dd></div>\n", Escaped(name), Escaped(value));
    }
    out += "</dl>\n";
  }
  RenderMaps(out, report);
  RenderLeftOut(out, report);
  for (const ReportTable& table : report.tables) RenderTable(out, report, table);
  // Stays at the end of the body: the script runs as soon as it is parsed and attaches its
  // handlers only to elements that already exist.
  Put(out, "<script>{}</script>\n</body>\n</html>\n", kScript);
  return out;
}

Status WriteReport(const Report& report, const std::string& path) {
  // Rendered before the file is opened, because opening with "wb" empties an existing file.
  std::string html = RenderReport(report);
  auto failed = [&path](int error) {
    return Status::Error("cannot write report " + path + ": " + std::strerror(error));
  };
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return failed(errno);
  bool written = std::fwrite(html.data(), 1, html.size(), file) == html.size();
  // Saved at once, since fclose() may change errno.
  int error = errno;
  // fclose() writes out what is still buffered, so a full disk may show only here. It stands first
  // in the condition so that the file is closed after a failed write too; in that case the earlier
  // error is the one reported.
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) return failed(error);
  return Status();
}

}  // namespace sitewalk
