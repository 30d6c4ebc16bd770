/*
 * Draws one map of a report as an SVG string. A Canvas turns latitudes and longitudes into pixels,
 * and MapDrawing uses it to append zones, walk, sites, walk ends and placements to one shared
 * output string. SVG paints in document order, so the order of those steps decides what covers
 * what. Along the way the steps register obstacles with a label placer and queue labels, which is
 * why the labels have to come after the shapes. RenderMap runs the steps and adds the grid, scale
 * bar, north arrow and legend around them.
 */
#include "report/svg_map.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

#include "report/html_text.h"
#include "report/label_placer.h"

namespace sitewalk {
namespace {

// One colour per site, in the report's order, distinct on white and from the warning red; they
// repeat after twelve sites. The order keeps neighbouring sites of the park walk apart in hue.
constexpr std::array<std::string_view, 12> kSiteColours = {
    "#1f6fb4", "#e06c00", "#2a9138", "#8a4fc4", "#0e8f9e", "#b8860b",
    "#d03f95", "#8c564b", "#3b45a8", "#6b8e23", "#a0522d", "#c2185b",
};
// The legend's symbols use it too, since they stand for a kind of mark and not for one site.
constexpr std::string_view kUnknownSiteColour = "#6b6b6b";

constexpr double kMargin = 34;          // pixels between what the map shows and its edge
constexpr double kMinimumExtent = 240;  // metres: a lone zone still shows its surroundings
// Share of the area's longer side that is added on each of the four sides: 100 m by 60 m gains 4 m
// all round.
constexpr double kPaddingFraction = 0.04;

// Label sizes in pixels and the width of an average character in ems, to keep labels apart.
constexpr double kLabelSize = 13;
// This and kLabelSize have to agree with the font sizes of .label and .label.small in MapStyle,
// because LabelWidth estimates the room for a text from them and nothing measures the real text.
constexpr double kSmallSize = 11;
constexpr double kBoldEm = 0.66;
constexpr double kRegularEm = 0.58;
constexpr double kLineHeight = 1.2;

constexpr double kPlacementRadius = 9;
constexpr double kSiteHalf = 6.5;
constexpr double kLegendRow = 22;

// Appends to `out`, so a drawing grows in place, and checks the format string against the argument
// types at compile time.
template <typename... T>
void Put(std::string& out, fmt::format_string<T...> format, T&&... args) {
  fmt::format_to(std::back_inserter(out), format, std::forward<T>(args)...);
}

struct Pixel {
  double x = 0;
  double y = 0;
};

// From the map's metres to its pixels, y down, with the margin around.
class Canvas {
 public:
  // Pads the area, widens it to the minimum extent, then picks the scale; the order matters
  // because the scale depends on the final extent. An area of 100 m by 60 m is padded to 108 by 68
  // and widened to 240 by 240. In a frame of 1000 by 760 the scale is the smaller of 932 / 240 and
  // 692 / 240, about 2.88 pixels per metre.
  Canvas(const MapArea& area, const MapFrame& frame)
      : projection_(area.centreLatitude, area.centreLongitude) {
    double west = area.west, east = area.east, south = area.south, north = area.north;
    double pad = kPaddingFraction * std::max(east - west, north - south);
    west -= pad, east += pad, south -= pad, north += pad;
    // Growing by half the shortfall on each side keeps the area centred. It also keeps the
    // divisions below away from zero when the area is a single point.
    if (east - west < kMinimumExtent) {
      double grow = (kMinimumExtent - (east - west)) / 2;
      west -= grow, east += grow;
    }
    if (north - south < kMinimumExtent) {
      double grow = (kMinimumExtent - (north - south)) / 2;
      south -= grow, north += grow;
    }
    // One scale for both axes keeps shapes undistorted, and the smaller one makes both directions
    // fit. The frame has to exceed two margins, 68 pixels, each way for the scale to be positive.
    scale_ = std::min((frame.maxWidth - 2 * kMargin) / (east - west),
                      (frame.maxHeight - 2 * kMargin) / (north - south));
    west_ = west;
    north_ = north;
    // The image takes the shape of the area and not of the frame: the 240 m square above comes out
    // 760 by 760, not 1000 by 760.
    width_ = std::round((east - west) * scale_ + 2 * kMargin);
    height_ = std::round((north - south) * scale_ + 2 * kMargin);
  }

  Pixel At(double latitude, double longitude) const {
    Planar p = projection_.Forward(latitude, longitude);
    return {kMargin + (p.x - west_) * scale_, kMargin + (north_ - p.y) * scale_};
  }
  // The metres of the map at a pixel, for the grid.
  double MetresEastAt(double x) const { return west_ + (x - kMargin) / scale_; }
  double MetresNorthAt(double y) const { return north_ - (y - kMargin) / scale_; }
  double XOfMetresEast(double east) const { return kMargin + (east - west_) * scale_; }
  double YOfMetresNorth(double north) const { return kMargin + (north_ - north) * scale_; }

  double width() const { return width_; }
  double height() const { return height_; }
  double metersPerPixel() const { return 1 / scale_; }

 private:
  LocalProjection projection_;
  double scale_ = 1;  // pixels per metre
  // West and north edges of the padded area in projected metres; they lie kMargin pixels inside
  // the image, not on its border.
  double west_ = 0;
  double north_ = 0;
  double width_ = 0;
  double height_ = 0;
};

// What the zone check says of a site's coordinates: inside one of its cells, or how far from
// the nearest one.
struct SiteStanding {
  bool hasCell = false;
  bool inside = false;
  // The smallest distance among the site's cells, meaningful only when hasCell is true.
  double distance = 0;
};

// A site may have several zones. One that holds the coordinates is enough for `inside`, and
// distances of 120 and 45 leave 45. Zones without a valid cell don't count, so a site that has no
// others keeps hasCell false.
SiteStanding Standing(const Report& report, std::string_view site) {
  SiteStanding standing;
  for (const ReportZone& zone : report.zones) {
    if (zone.site != site || !ZoneCell(zone).is_valid()) continue;
    standing.distance =
        standing.hasCell ? std::min(standing.distance, zone.distanceMeters) : zone.distanceMeters;
    standing.hasCell = true;
    standing.inside = standing.inside || zone.coordinatesInside;
  }
  return standing;
}

// The corners keep the cell's vertex order, which goes round the cell, so neighbours in the array
// share an edge. The polygon in Zones and the edge walk in NearestOnOutline both rely on that.
std::array<Pixel, 4> ZoneCorners(const Canvas& canvas, const ReportZone& zone) {
  S2CellId cell = ZoneCell(zone);
  std::array<Pixel, 4> corners;
  for (int k = 0; k < 4; ++k) {
    S2CellId::LatLon vertex = cell.VertexLatLon(k);
    corners[k] = canvas.At(vertex.lat, vertex.lon);
  }
  return corners;
}

Box BoxAround(const std::array<Pixel, 4>& corners) {
  Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Pixel& p : corners) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

Box BoxAround(Pixel p, double half) {
  return {p.x - half, p.y - half, p.x + half, p.y + half};
}

// Projects the point on each edge and keeps the closest result. For the edge (0,0) to (10,0) and
// the point (4,3), t is 40 / 100, which gives (4,0) at distance 3. Clamping t keeps the result on
// the edge instead of on its extension.
Pixel NearestOnOutline(Pixel p, const std::array<Pixel, 4>& corners) {
  Pixel best = corners[0];
  double bestDistance = INFINITY;
  for (int k = 0; k < 4; ++k) {
    Pixel a = corners[k], b = corners[(k + 1) % 4];
    double dx = b.x - a.x, dy = b.y - a.y;
    // The squared length, which is what the projection has to be divided by. It is zero for an
    // edge whose ends coincide, and t then stays 0.
    double length = dx * dx + dy * dy;
    double t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
    Pixel q{a.x + t * dx, a.y + t * dy};
    double distance = std::hypot(q.x - p.x, q.y - p.y);
    if (distance < bestDistance) {
      best = q;
      bestDistance = distance;
    }
  }
  return best;
}

// A label in two parts: the name, bold in the site's colour, and an optional remark after it.
struct Label {
  Box anchor;
  std::string name;
  std::string remark;
  // A view, as remarkClass is, so the text behind it has to outlive the label; the labels made
  // here use entries of the colour constants and string literals.
  std::string_view colour;
  double size = kLabelSize;
  bool bold = true;
  std::string_view remarkClass = "warn";
};

// An estimate from the number of bytes: a bold four-letter name at 13 pixels gets 13 * 0.66 * 4,
// about 34 pixels. The remark is counted at the regular width because .warn resets the weight.
double LabelWidth(const Label& label) {
  double em = label.bold ? kBoldEm : kRegularEm;
  return label.size * (em * label.name.size() + kRegularEm * label.remark.size());
}

// The placer works with the top left corner of a box, while SVG positions text by its baseline.
// Going down 0.92 of the size puts the baseline of a 13-pixel label about 12 pixels below the top
// of its 15.6-pixel box.
void DrawLabel(std::string& out, LabelPlacer& placer, const Label& label) {
  Box box = placer.Place(label.anchor, LabelWidth(label), label.size * kLineHeight);
  Put(out, R"(<text class="{}" x="{:.1f}" y="{:.1f}" fill="{}">{})",
      label.bold ? "label" : "label small", box.left, box.top + label.size * 0.92, label.colour,
      Escaped(label.name));
  if (!label.remark.empty()) {
    Put(out, R"(<tspan class="{}">{}</tspan>)", label.remarkClass, Escaped(label.remark));
  }
  out += "</text>\n";
}

// `last` is included, unlike in the usual half-open range.
std::string PointList(const Canvas& canvas, const std::vector<ReportPoint>& points, size_t first,
                      size_t last) {
  std::string list;
  for (size_t i = first; i <= last; ++i) {
    Pixel p = canvas.At(points[i].latitude, points[i].longitude);
    Put(list, "{}{:.1f},{:.1f}", i == first ? "" : " ", p.x, p.y);
  }
  return list;
}

// The walk's points of this map as polylines, one per run of consecutive points.
void DrawTrack(std::string& out, const Canvas& canvas, const std::vector<ReportPoint>& points,
               const std::vector<size_t>& indices, std::string_view cssClass,
               std::string_view title) {
  for (size_t start = 0; start < indices.size();) {
    size_t end = start;
    while (end + 1 < indices.size() && indices[end + 1] == indices[end] + 1) ++end;
    Put(out, R"(<polyline class="{}" points="{}"><title>{}</title></polyline>)", cssClass,
        PointList(canvas, points, indices[start], indices[end]), title);
    out += "\n";
    start = end + 1;
  }
}

// Lines fall on whole multiples of `step` in projected metres, starting at the first one inside
// the image. With the left edge at -130 and a step of 50, ceil(-2.6) * 50 starts at -100. The step
// has to be positive or the loops never end.
void DrawGrid(std::string& out, const Canvas& canvas, double step) {
  out += R"(<g class="grid">)";
  double east = std::ceil(canvas.MetresEastAt(0) / step) * step;
  for (; canvas.XOfMetresEast(east) < canvas.width(); east += step) {
    double x = canvas.XOfMetresEast(east);
    Put(out, R"(<line x1="{:.1f}" y1="0" x2="{:.1f}" y2="{:.0f}"/>)", x, x, canvas.height());
  }
  double north = std::floor(canvas.MetresNorthAt(0) / step) * step;
  for (; canvas.YOfMetresNorth(north) < canvas.height(); north -= step) {
    double y = canvas.YOfMetresNorth(north);
    Put(out, R"(<line x1="0" y1="{:.1f}" x2="{:.0f}" y2="{:.1f}"/>)", y, canvas.width(), y);
  }
  out += "</g>\n";
}

// The scale bar sits in the bottom left corner, the north arrow in the top right one.
constexpr double kScaleBarX = 14;
constexpr double kScaleBarBottom = 16;
constexpr double kNorthArrowRight = 20;
constexpr double kNorthArrowTop = 12;

// Covers the bar and the text above it. The width is at least 44 pixels, since the text can be
// longer than a short bar. It has to follow DrawScaleBar when that changes, as labels avoid this
// box and not the drawing itself.
Box ScaleBarBox(const Canvas& canvas, double meters) {
  double length = meters / canvas.metersPerPixel();
  return {kScaleBarX, canvas.height() - kScaleBarBottom - 5 - kSmallSize,
          kScaleBarX + std::max(length, 4 * kSmallSize), canvas.height() - kScaleBarBottom + 6};
}

// Covers the arrow and the N below it as DrawNorthArrow places them, with the letter's baseline
// two pixels above the box's lower edge.
Box NorthArrowBox(const Canvas& canvas) {
  double x = canvas.width() - kNorthArrowRight;
  return {x - 8, kNorthArrowTop, x + 8, kNorthArrowTop + 32};
}

// A white bar of the full length with a dark one over its left half, so the bar also shows half
// the distance: 144 pixels for 50 m has its dark part end at 72, or 25 m.
void DrawScaleBar(std::string& out, const Canvas& canvas, double meters) {
  double length = meters / canvas.metersPerPixel();
  double x = kScaleBarX, y = canvas.height() - kScaleBarBottom;
  Put(out,
      R"(<g class="scale"><rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="6" fill="#fff"/>)"
      R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="6" fill="#222"/>)"
      R"(<text class="label small" x="{:.1f}" y="{:.1f}" fill="#222">{}</text></g>)",
      x, y, length, x, y, length / 2, x, y - 5, ShortDistance(meters));
  out += "\n";
}

void DrawNorthArrow(std::string& out, const Canvas& canvas) {
  double x = canvas.width() - kNorthArrowRight, y = kNorthArrowTop;
  Put(out,
      R"(<g class="north"><path d="M{:.1f},{:.1f} l7,18 -7,-5 -7,5 z" fill="#222"/>)"
      R"(<text class="label small" x="{:.1f}" y="{:.1f}" text-anchor="middle" fill="#222">N</text>)"
      R"(</g>)",
      x, y, x, y + 30);
  out += "\n";
}

// A diamond centred on `p`: the path starts at the top corner and goes right, down and left in
// relative steps, and z closes it.
void DrawSiteMarker(std::string& out, Pixel p, std::string_view colour) {
  Put(out, R"(<path d="M{:.1f},{:.1f} l{},{} l-{},{} l-{},-{} z" fill="{}"/>)", p.x,
      p.y - kSiteHalf, kSiteHalf, kSiteHalf, kSiteHalf, kSiteHalf, kSiteHalf, kSiteHalf, colour);
}

// The number's baseline lies 3.6 pixels below the centre, which puts digits of the 10.5-pixel
// .number font in the middle of the disc.
void DrawPlacementMarker(std::string& out, Pixel p, std::string_view colour,
                         std::string_view number) {
  Put(out,
      R"(<circle cx="{:.1f}" cy="{:.1f}" r="{}" fill="{}"/>)"
      R"(<text class="number" x="{:.1f}" y="{:.1f}">{}</text>)",
      p.x, p.y, kPlacementRadius, colour, p.x, p.y + 3.6, number);
}

// The legend's entries, each drawn only when the report has that kind of thing.
enum class Symbol { kZone, kSite, kOutside, kPath, kFixes, kStartEnd, kPlacement };

struct LegendEntry {
  Symbol symbol;
  std::string_view text;
};

// `x` is the left end of the symbol and `y` its middle height. The symbols take about 20 pixels,
// which has to stay below the 28 that DrawLegend leaves before the text. The site and placement
// marks come from the map's own functions, so the two can't drift apart.
void DrawSymbol(std::string& out, Symbol symbol, double x, double y) {
  switch (symbol) {
    case Symbol::kZone:
      Put(out, R"(<rect class="swatch" x="{:.1f}" y="{:.1f}" width="20" height="14"/>)", x, y - 7);
      break;
    case Symbol::kSite:
      DrawSiteMarker(out, {x + 10, y}, kUnknownSiteColour);
      break;
    case Symbol::kOutside:
      Put(out, R"(<line class="key-connector" x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}"/>)",
          x, y, x + 20, y);
      Put(out, R"(<circle class="key-ring" cx="{:.1f}" cy="{:.1f}" r="9"/>)", x + 4, y);
      DrawSiteMarker(out, {x + 4, y}, kUnknownSiteColour);
      break;
    case Symbol::kPath:
      Put(out, R"(<polyline class="key-path" points="{:.1f},{:.1f} {:.1f},{:.1f}"/>)", x, y, x + 20,
          y);
      break;
    case Symbol::kFixes:
      Put(out,
          R"(<polyline class="key-fixes" points="{:.1f},{:.1f} {:.1f},{:.1f} {:.1f},{:.1f}"/>)", x,
          y + 2, x + 10, y - 3, x + 20, y + 2);
      break;
    case Symbol::kStartEnd:
      Put(out, R"(<circle class="key-start" cx="{:.1f}" cy="{:.1f}" r="5"/>)", x + 4, y);
      Put(out, R"(<rect class="key-end" x="{:.1f}" y="{:.1f}" width="9" height="9"/>)", x + 12,
          y - 4.5);
      break;
    case Symbol::kPlacement:
      DrawPlacementMarker(out, {x + 10, y}, kUnknownSiteColour, "1");
      break;
  }
}

// Looks at the whole report and not at one area, so the legend also explains marks that appear
// only on another map of the same report.
std::vector<LegendEntry> LegendEntries(const Report& report) {
  std::vector<LegendEntry> entries;
  bool anyCell = false, anyOutside = false;
  for (const ReportZone& zone : report.zones) {
    if (!ZoneCell(zone).is_valid()) continue;
    anyCell = true;
    // Asks for the site's standing and not for this zone's own flag: a site held by one cell isn't
    // outside because a second cell misses it.
    anyOutside = anyOutside || !Standing(report, zone.site).inside;
  }
  if (anyCell) entries.push_back({Symbol::kZone, "zone cell, in its site's colour"});
  if (!report.sites.empty()) entries.push_back({Symbol::kSite, "site's coordinates"});
  if (anyOutside) {
    entries.push_back({Symbol::kOutside, "coordinates outside the site's zone"});
  }
  if (!report.path.empty()) {
    entries.push_back({Symbol::kPath, report.fixes.empty() ? "walked path" : "true path"});
    entries.push_back({Symbol::kStartEnd, "start, end of the walk"});
  }
  if (!report.fixes.empty()) entries.push_back({Symbol::kFixes, "fixes the app saw"});
  if (!report.placements.empty()) {
    entries.push_back(
        {Symbol::kPlacement, "object appeared where the visitor stood (number, time since start)"});
  }
  return entries;
}

// Lays the entries out in rows across `width`; returns the height they take.
double DrawLegend(std::string& out, const std::vector<LegendEntry>& entries, double top,
                  double width, bool draw) {
  // The middle of the first row, 17 pixels below `top`.
  double x = 14, y = top + kLegendRow / 2 + 6;
  if (draw) out += R"(<g class="legend">)";
  for (const LegendEntry& entry : entries) {
    // Symbol and gap, estimated text width, then space before the next entry. "site's coordinates"
    // has 18 characters and takes 28 + 114.84 + 22, about 165 pixels.
    double entryWidth = 28 + kSmallSize * kRegularEm * entry.text.size() + 22;
    // The test for x > 14 keeps an entry wider than the map on the row it starts, instead of
    // leaving an empty row above it.
    if (x > 14 && x + entryWidth > width) {
      x = 14;
      y += kLegendRow;
    }
    if (draw) {
      DrawSymbol(out, entry.symbol, x, y);
      Put(out, R"(<text class="label small" x="{:.1f}" y="{:.1f}" fill="#333">{}</text>)", x + 28,
          y + 4, entry.text);
    }
    x += entryWidth;
  }
  if (draw) out += "</g>\n";
  // One row takes 32 pixels and two take 54. The layout is the same whether or not `draw` is set,
  // so a first call can measure what a second one draws.
  return entries.empty() ? 0 : y - top + kLegendRow / 2 + 4;
}

}  // namespace

// The colour follows the site's position in the report, so it is the same on every map of that
// report. The thirteenth site gets the first colour again.
std::string_view SiteColour(const Report& report, std::string_view site) {
  for (size_t i = 0; i < report.sites.size(); ++i) {
    if (report.sites[i].name == site) return kSiteColours[i % kSiteColours.size()];
  }
  return kUnknownSiteColour;
}

// Drops the fraction instead of rounding, and shows negative times as 0:00. 3725.9 seconds gives
// 1:02:05.
std::string ClockTime(double seconds) {
  long long whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  if (whole < 3600) return fmt::format("{}:{:02}", whole / 60, whole % 60);
  return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

std::string ShortDistance(double meters) {
  if (meters < 999.5) return fmt::format("{:.0f} m", meters);
  std::string km = fmt::format("{:.1f}", meters / 1000);
  if (km.ends_with(".0")) km.resize(km.size() - 2);
  return km + " km";
}

// Takes the largest of 5, 2 and 1 times the power of ten that still fits. At 0.347 metres per
// pixel and 190 pixels, the longest bar is about 65.9 m, the power is 10 and the result is 50.
// Both arguments have to be positive for the logarithm.
double ScaleBarMeters(double metersPerPixel, double maxPixels) {
  double longest = metersPerPixel * maxPixels;
  double power = std::pow(10.0, std::floor(std::log10(longest)));
  for (double factor : {5.0, 2.0, 1.0}) {
    if (factor * power <= longest) return factor * power;
  }
  // Reached only if rounding in log10 and pow leaves the power slightly above `longest`.
  return power;
}

namespace {

// One map being drawn: the shapes in the order they stack, then the labels on top of them all,
// each placed clear of the shapes and of the labels before it.
class MapDrawing {
 public:
  MapDrawing(const Report& report, const MapArea& area, const Canvas& canvas, double scaleMeters,
             std::string& out)
      : report_(report),
        area_(area),
        canvas_(canvas),
        out_(out),
        placer_({0, 0, canvas.width(), canvas.height()}) {
    // The arrow and the scale bar are drawn last, but their places have to be reserved before the
    // first label is placed.
    placer_.AddObstacle(NorthArrowBox(canvas));
    placer_.AddObstacle(ScaleBarBox(canvas, scaleMeters));
  }

  void Zones() {
    for (size_t i : area_.zones) {
      const ReportZone& zone = report_.zones[i];
      std::array<Pixel, 4> corners = ZoneCorners(canvas_, zone);
      std::string_view colour = SiteColour(report_, zone.site);
      std::string points;
      for (const Pixel& p : corners) {
        Put(points, "{}{:.1f},{:.1f}", points.empty() ? "" : " ", p.x, p.y);
      }
      // This zone's own distance, while the label below uses it only if no zone of the site holds
      // the coordinates. The hover title goes by this zone alone.
      std::string off = ShortDistance(zone.distanceMeters);
      Put(out_,
          R"(<polygon class="zone" data-link="zone-{}" points="{}" fill="{}" stroke="{}">)"
          R"(<title>{}: zone {} ({})</title></polygon>)",
          i, points, colour, colour, Escaped(zone.site), Escaped(zone.token),
          zone.coordinatesInside ? "holds the site's coordinates"
                                 : "the site's coordinates lie " + off + " outside");
      out_ += "\n";
      // Reserves the upright box around the cell, which is larger than the cell when that lies
      // tilted on the map.
      Box box = BoxAround(corners);
      placer_.AddObstacle(box);
      labels_.push_back({box, zone.site,
                         Standing(report_, zone.site).inside ? "" : " site " + off + " outside",
                         colour});
    }
  }

  void Walk() {
    if (!area_.fixPoints.empty()) {
      DrawTrack(out_, canvas_, report_.fixes, area_.fixPoints, "fixes",
                fmt::format("fixes the app saw: {}", report_.fixes.size()));
    }
    if (area_.pathPoints.empty()) return;
    for (size_t i = 1; i < area_.pathPoints.size(); ++i) {
      const size_t from = area_.pathPoints[i - 1], to = area_.pathPoints[i];
      // Skips the same gaps at which DrawTrack breaks its line, so labels may use the space where
      // no path is drawn.
      if (to != from + 1) continue;
      const Pixel a = canvas_.At(report_.path[from].latitude, report_.path[from].longitude);
      const Pixel b = canvas_.At(report_.path[to].latitude, report_.path[to].longitude);
      placer_.AddLine({a.x, a.y, b.x, b.y});
    }
    // The title describes the whole path of the report, even where the area shows only some of its
    // points.
    DrawTrack(
        out_, canvas_, report_.path, area_.pathPoints, "path",
        fmt::format("{}: {} points, {} to {}", report_.fixes.empty() ? "walked path" : "true path",
                    report_.path.size(), ClockTime(report_.path.front().time),
                    ClockTime(report_.path.back().time)));
  }

  void Sites() {
    for (size_t i : area_.sites) {
      const ReportSite& site = report_.sites[i];
      // Judged over all zones of the report, whereas zoneHere below asks only for those on this
      // map. A site can thus be inside its zone and still need a label of its own here.
      SiteStanding standing = Standing(report_, site.name);
      Pixel p = canvas_.At(site.latitude, site.longitude);
      bool outside = standing.hasCell && !standing.inside;
      bool zoneHere = false;
      for (size_t z : area_.zones) {
        const ReportZone& zone = report_.zones[z];
        if (zone.site != site.name) continue;
        zoneHere = true;
        // Ties a zone that misses the coordinates to them, unless another zone holds them: the
        // cells around a site are its zone too.
        if (standing.inside) continue;
        Pixel q = NearestOnOutline(p, ZoneCorners(canvas_, zone));
        Put(out_, R"(<line class="connector" x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}"/>)",
            p.x, p.y, q.x, q.y);
      }
      // Comes after the connectors and before the marker, so that the ring covers the line's end
      // and the marker stays on top.
      if (outside) Put(out_, R"(<circle class="ring" cx="{:.1f}" cy="{:.1f}" r="10"/>)", p.x, p.y);
      std::string away = ShortDistance(standing.distance);
      Put(out_, R"(<g class="site"><title>{}: {:.6f}, {:.6f}{}</title>)", Escaped(site.name),
          site.latitude, site.longitude, outside ? ", " + away + " outside its zone" : "");
      DrawSiteMarker(out_, p, SiteColour(report_, site.name));
      out_ += "</g>\n";
      // Half of 10 matches the ring's radius; without a ring the diamond alone is reserved.
      placer_.AddObstacle(BoxAround(p, outside ? 10 : kSiteHalf));
      // A zone's label names the site that lies by it; a site far from its zones needs its own.
      if (!zoneHere) {
        siteLabels_.push_back({BoxAround(p, 10), site.name,
                               outside ? " zone " + away + " away" : "",
                               SiteColour(report_, site.name)});
      }
    }
  }

  void WalkEnds() {
    if (area_.pathPoints.empty()) return;
    const ReportPoint& first = report_.path[area_.pathPoints.front()];
    const ReportPoint& last = report_.path[area_.pathPoints.back()];
    Pixel start = canvas_.At(first.latitude, first.longitude);
    Pixel end = canvas_.At(last.latitude, last.longitude);
    // The circle is placed by its centre but the square by its corner, hence the 4.5 that centres
    // it on the last point.
    Put(out_,
        R"(<circle class="start" cx="{:.1f}" cy="{:.1f}" r="5"><title>start, {}</title></circle>)"
        R"(<rect class="end" x="{:.1f}" y="{:.1f}" width="9" height="9">)"
        R"(<title>end, {}</title></rect>)",
        start.x, start.y, ClockTime(first.time), end.x - 4.5, end.y - 4.5, ClockTime(last.time));
    out_ += "\n";
    placer_.AddObstacle(BoxAround(start, 5));
    placer_.AddObstacle(BoxAround(end, 5));
  }

  void Placements() {
    // `i` is the index in the report, so an object keeps its number on whichever map shows it. The
    // data-link value counts from 0 and the visible number from 1: placement-0 shows a 1.
    for (size_t i : area_.placements) {
      const ReportPlacement& placement = report_.placements[i];
      Pixel p = canvas_.At(placement.latitude, placement.longitude);
      Put(out_,
          R"(<g class="placement" data-link="placement-{}"><title>#{} {} appeared at {} )"
          R"(({:.2f} s) in zone {}, {}; the visitor stood at {:.6f}, {:.6f}</title>)",
          i, i + 1, Escaped(placement.site), ClockTime(placement.placedAt), placement.placedAt,
          Escaped(placement.zone),
          placement.removedAt ? "removed at " + ClockTime(*placement.removedAt)
                              : "still shown at the end",
          placement.latitude, placement.longitude);
      DrawPlacementMarker(out_, p, SiteColour(report_, placement.site), fmt::format("{}", i + 1));
      out_ += "</g>\n";
      Box marker = BoxAround(p, kPlacementRadius);
      placer_.AddObstacle(marker);
      // The values follow the order of Label's fields. The empty remark makes DrawLabel leave out
      // the second part.
      labels_.push_back({marker, ClockTime(placement.placedAt), "", "#333", kSmallSize, false});
    }
  }

  // Run this after the steps that draw shapes: a shape added later would be unknown to the placer
  // and would be painted over the labels.
  void Labels() {
    for (const Label& label : siteLabels_) DrawLabel(out_, placer_, label);
    for (const Label& label : labels_) DrawLabel(out_, placer_, label);
  }

 private:
  // The object keeps references to the report, area, canvas and output, so all four have to
  // outlive it.
  const Report& report_;
  const MapArea& area_;
  const Canvas& canvas_;
  std::string& out_;
  LabelPlacer placer_;
  std::vector<Label> siteLabels_;  // the few that stand alone go first
  std::vector<Label> labels_;
};

}  // namespace

// The key- classes share their rules with the map's own, so the legend's lines look like those
// they explain. .label paints its white stroke behind the letters, which keeps text readable over
// shapes.
std::string_view MapStyle() {
  return R"(
svg.map { display: block; max-width: 100%; height: auto; }
.ground { fill: #f1f4ec; }
.grid line { stroke: #dfe4d8; stroke-width: 1; }
.zone { fill-opacity: 0.25; stroke-width: 1.8; }
.zone:hover, .zone.linked { fill-opacity: 0.5; stroke-width: 3; }
.path, .key-path { fill: none; stroke: #34425e; stroke-width: 2.4; stroke-linejoin: round;
                   stroke-linecap: round; stroke-opacity: 0.75; }
.fixes, .key-fixes { fill: none; stroke: #ef7d1a; stroke-width: 1.4; stroke-dasharray: 3 2;
         stroke-linejoin: round; }
.start, .key-start { fill: #fff; stroke: #34425e; stroke-width: 2.4; }
.end, .key-end { fill: #34425e; }
.site path { stroke: #222; stroke-width: 1.2; }
.ring, .key-ring { fill: #fff; fill-opacity: 0.6; stroke: #c62828; stroke-width: 2; }
.connector, .key-connector { stroke: #c62828; stroke-width: 1.8; stroke-dasharray: 4 3; }
.placement circle { stroke: #fff; stroke-width: 2; }
.placement:hover circle, .placement.linked circle { stroke: #222; stroke-width: 3; }
.number { font-size: 10.5px; font-weight: 700; fill: #fff; text-anchor: middle; }
.label { font-size: 13px; font-weight: 700; paint-order: stroke; stroke: #fff; stroke-width: 3.5px;
         stroke-linejoin: round; }
.label.small { font-size: 11px; font-weight: 400; }
.warn { fill: #c62828; font-weight: 400; }
.legend .swatch { fill: #9aa0a6; fill-opacity: 0.3; stroke: #6b6b6b; stroke-width: 1.5; }
)";
}

// Builds the same Canvas as RenderMap, so the two agree for equal arguments. The legend has no
// effect because it is added below the map.
std::pair<double, double> MapPixelAt(const MapArea& area, const MapFrame& frame, double latitude,
                                     double longitude) {
  const Pixel p = Canvas(area, frame).At(latitude, longitude);
  return {p.x, p.y};
}

std::string RenderMap(const Report& report, const MapArea& area, const MapFrame& frame) {
  Canvas canvas(area, frame);
  std::vector<LegendEntry> legend;
  if (frame.legend) legend = LegendEntries(report);
  std::string ignored;
  // A measuring pass: the <svg> tag needs the total height before anything is drawn, and the text
  // goes to a string that is thrown away. The legend's height comes on top of the canvas, so the
  // image can exceed frame.maxHeight.
  double legendHeight = DrawLegend(ignored, legend, canvas.height(), canvas.width(), false);
  // At most a quarter of the map's width. The same value sets the grid's step, the reserved box
  // and the bar, so one grid square is as wide as the bar.
  double scaleMeters = ScaleBarMeters(canvas.metersPerPixel(), canvas.width() / 4);

  std::string out;
  Put(out,
      R"(<svg class="map" viewBox="0 0 {0:.0f} {1:.0f}" width="{0:.0f}" height="{1:.0f}" )"
      R"(role="img" aria-label="Map of the zones, sites and walk">)",
      canvas.width(), canvas.height() + legendHeight);
  Put(out, "\n<rect class=\"ground\" width=\"{:.0f}\" height=\"{:.0f}\"/>\n", canvas.width(),
      canvas.height());
  DrawGrid(out, canvas, scaleMeters);
  MapDrawing drawing(report, area, canvas, scaleMeters, out);
  drawing.Zones();
  drawing.Walk();
  drawing.Sites();
  drawing.WalkEnds();
  drawing.Placements();
  drawing.Labels();
  DrawScaleBar(out, canvas, scaleMeters);
  DrawNorthArrow(out, canvas);
  DrawLegend(out, legend, canvas.height(), canvas.width(), true);
  out += "</svg>";
  return out;
}

}  // namespace sitewalk
