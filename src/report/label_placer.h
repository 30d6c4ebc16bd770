#pragma once

#include <vector>

namespace sitewalk {

// A rectangle in the pixels of a map, y down.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// A straight line between two points of a map, in its pixels.
struct Segment {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// Puts labels next to what they name, one after the other, each where it covers the least of the
// labels before it, of the marks and lines on the map and of the space outside the map.
class LabelPlacer {
 public:
  explicit LabelPlacer(Box bounds) : bounds_(bounds) {}

  // Something a label should not cover: a marker, say.
  void AddObstacle(Box box) { obstacles_.push_back(box); }
  // A straight line a label should not lie across: a piece of the walked path, say.
  void AddLine(Segment segment) { lines_.push_back(segment); }

  // The box of a label `width` x `height` placed beside `anchor`: on its right when that is free,
  // else on its left, then a row higher or lower on either side, just above or below it, then
  // farther rows; where nothing is free, where it covers least. The box becomes an obstacle to
  // the labels placed after it.
  Box Place(Box anchor, double width, double height);

 private:
  double Cost(const Box& box) const;
  Box bounds_;
  std::vector<Box> obstacles_;
  std::vector<Segment> lines_;
  std::vector<Box> labels_;
};

}  // namespace sitewalk
