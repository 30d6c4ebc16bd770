/*
 * Checks where LabelPlacer puts label boxes: within the bounds, clear of markers and lines, and
 * clear of the labels placed before. Each test tells a placer its obstacles and lines first, then
 * asks for labels and compares the returned boxes with two small geometry helpers.
 */
#include "report/label_placer.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitewalk {
namespace {

// The comparisons are strict, so boxes that merely share an edge do not overlap. Top is the
// smaller number: y grows downwards.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const Box& box, const Box& bounds) {
  return box.left >= bounds.left && box.right <= bounds.right && box.top >= bounds.top &&
         box.bottom <= bounds.bottom;
}

TEST(LabelPlacer, CrowdedLabelsNeitherCoverEachOtherNorTheirMarkersNorLeaveTheMap) {
  const Box bounds{0, 0, 600, 400};
  LabelPlacer placer(bounds);
  const Box marker{295, 195, 305, 205};
  placer.AddObstacle(marker);
  std::vector<Box> placed;
  // Twelve labels ask for the same marker, so each call has to reckon with the boxes returned
  // before it.
  for (int i = 0; i < 12; ++i) placed.push_back(placer.Place(marker, 90, 15));
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Inside(placed[i], bounds));
    EXPECT_FALSE(Overlap(placed[i], marker));
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(placed[i], placed[j])) << j;
  }
  // The first takes the right side.
  EXPECT_GT(placed[0].left, marker.right);
  // The marker ends at 305, so the label starts between 305 and 311.
  EXPECT_LT(placed[0].left, marker.right + 6);
}

// A path through a zone leaves it on the side where its label would go first; the label moves off
// the line, whichever way the line runs.
TEST(LabelPlacer, ALabelDoesNotLieAcrossALine) {
  const Box zone{280, 190, 320, 210};
  const Segment lines[] = {{300, 200, 600, 200}, {300, 200, 600, 170}, {360, 0, 360, 400}};
  for (const Segment& line : lines) {
    // The sums 800, 770 and 760 tell the three lines apart in a failure.
    SCOPED_TRACE(line.x2 + line.y2);
    LabelPlacer placer({0, 0, 600, 400});
    placer.AddObstacle(zone);
    placer.AddLine(line);
    const Box label = placer.Place(zone, 80, 15);
    EXPECT_FALSE(Overlap(label, zone));
    // Points along the line, none inside the label.
    for (double t = 0; t <= 1; t += 0.01) {
      // A hundredth of a line is at most 4 units here, less than the label's height of 15, so a
      // line through its middle cannot slip between two points.
      const double x = line.x1 + t * (line.x2 - line.x1), y = line.y1 + t * (line.y2 - line.y1);
      EXPECT_FALSE(x > label.left && x < label.right && y > label.top && y < label.bottom) << t;
    }
  }
}

TEST(LabelPlacer, AtTheMapsEdgeALabelTurnsInwards) {
  const Box bounds{0, 0, 300, 200};
  const struct Case {
    const char* where;
    Box marker;
  } cases[] = {
      {"right edge", {290, 100, 298, 108}},
      {"top right corner", {290, 1, 298, 9}},
      {"bottom left corner", {2, 190, 10, 198}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    LabelPlacer placer(bounds);
    // The marker is not added as an obstacle: Place must keep off it by itself. At the right edge
    // 2 units remain beside the marker, far too few for a label 80 wide.
    Box label = placer.Place(c.marker, 80, 15);
    EXPECT_TRUE(Inside(label, bounds));
    EXPECT_FALSE(Overlap(label, c.marker));
  }
}

}  // namespace
}  // namespace sitewalk
