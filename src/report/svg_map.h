#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "report/map_layout.h"
#include "report/report.h"

namespace sitewalk {

// The most room a map may take, in pixels, and whether the legend goes below it.
struct MapFrame {
  double maxWidth = 1000;
  double maxHeight = 760;
  bool legend = true;
};

// One map of `report` as an inline <svg> element: the zone cells (class "zone"), the walk
// (classes "path" and "fixes"), the sites' coordinates (class "site"), the placements (class
// "placement", numbered in the report's order), labels, a scale bar and a north arrow. Details
// are in each element's <title>, which browsers show on hover.
std::string RenderMap(const Report& report, const MapArea& area, const MapFrame& frame);

// The style sheet of the maps' classes, for the page that shows one.
std::string_view MapStyle();
// Where a position lies on the map RenderMap draws of the same area and frame, in its pixels
// (x east, y down from the top left corner).
std::pair<double, double> MapPixelAt(const MapArea& area, const MapFrame& frame, double latitude,
                                     double longitude);
// The colour of a site's marks: one per site of the report, grey for a name it does not list.
std::string_view SiteColour(const Report& report, std::string_view site);

// Seconds since the app started as the report shows them on the map: "m:ss", or "h:mm:ss" from an
// hour on.
std::string ClockTime(double seconds);

// A distance as "N m", or "N.N km" from a kilometre on.
std::string ShortDistance(double meters);

// The length of the scale bar of a map with `metersPerPixel`, at most `maxPixels` long: 1, 2 or
// 5 times a power of ten metres.
double ScaleBarMeters(double metersPerPixel, double maxPixels);

}  // namespace sitewalk
