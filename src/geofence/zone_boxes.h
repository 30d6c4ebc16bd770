#pragma once

#include <vector>

#include "geofence/s2_cell_id.h"

namespace sitewalk {

// Latitude/longitude boxes around a set of zone cells: a position outside every box cannot be in
// any of the cells, which settles almost every position without any trigonometry. Each box spans
// its cell's vertices plus a margin far wider than both the bulge of a cell edge between its
// vertices (under a millimetre for a level-17 cell) and every rounding error on the way to the
// cell. A cell that straddles longitude 180 or comes near a pole gets no box: every position may
// be in it, as does every position given outside +-90 / +-180.
class ZoneBoxes {
 public:
  // Adds the box of `cell`, a valid cell of level 13 or finer: the edges of larger cells bulge
  // beyond the margin.
  void Add(S2CellId cell);
  // False only when no added cell can hold the position.
  bool MayContain(double lat, double lon) const;

 private:
  struct Box {
    double latMin = 90;
    double latMax = -90;
    double lonMin = 180;
    double lonMax = -180;

    void Add(double lat, double lon);
    void Add(const Box& other);
    bool Contains(double lat, double lon) const;
  };

  std::vector<Box> boxes_;
  Box all_;
  bool unboxed_ = false;  // a cell without a box was added
};

}  // namespace sitewalk
