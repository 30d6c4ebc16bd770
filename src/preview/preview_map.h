#pragma once

#include <string>
#include <utility>

#include "hosts/sim/walker.h"
#include "report/map_layout.h"
#include "report/report.h"
#include "report/svg_map.h"

namespace sitewalk {

// The map beside the preview's 3D view: the main map of the walk as the map report draws it, the
// site table's zones and sites and the walk's true path, without a legend.
class PreviewMap {
 public:
  PreviewMap(const WalkPoints& path, double maxWidth, double maxHeight);

  const Report& report() const { return report_; }
  const std::string& svg() const { return svg_; }
  // A position in the map's pixels.
  std::pair<double, double> PixelAt(GeoPoint at) const;

 private:
  Report report_;
  MapArea area_;
  MapFrame frame_;
  std::string svg_;
};

}  // namespace sitewalk
