#include "report/label_placer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sitewalk {
namespace {

// The gap between a label and what it names, and between stacked labels, pixels.
constexpr double kGap = 3;
constexpr double kRowGap = 1;

// The places a label may take, in the order tried: a column of rows on the right of the anchor
// and one on its left (row 0 level with the anchor's middle, negative rows above), and the
// places just above (column 0, row -1) and just below (row 1) it. Nearer rows come first.
struct Slot {
  int column;
  int row;
};
constexpr std::array<Slot, 16> kSlots = {{
    {1, 0},
    {-1, 0},
    {1, -1},
    {1, 1},
    {-1, -1},
    {-1, 1},
    {0, -1},
    {0, 1},
    {1, -2},
    {1, 2},
    {-1, -2},
    {-1, 2},
    {1, -3},
    {1, 3},
    {-1, -3},
    {-1, 3},
}};

double Overlap(const Box& a, const Box& b) {
  double width = std::min(a.right, b.right) - std::max(a.left, b.left);
  double height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// How much of `line` lies inside `box`, in pixels (Liang and Barsky's clipping).
double LengthInside(const Segment& line, const Box& box) {
  // Most of a long walk is nowhere near a given label.
  if (std::max(line.x1, line.x2) <= box.left || std::min(line.x1, line.x2) >= box.right ||
      std::max(line.y1, line.y2) <= box.top || std::min(line.y1, line.y2) >= box.bottom) {
    return 0;
  }
  const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
  double enter = 0, leave = 1;
  const std::array<std::array<double, 2>, 4> edges = {{{-dx, line.x1 - box.left},
                                                       {dx, box.right - line.x1},
                                                       {-dy, line.y1 - box.top},
                                                       {dy, box.bottom - line.y1}}};
  for (const auto& [toward, room] : edges) {
    if (toward == 0) {
      if (room < 0) return 0;
      continue;
    }
    const double t = room / toward;
    if (toward < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  return leave > enter ? (leave - enter) * std::hypot(dx, dy) : 0;
}

Box InSlot(const Box& anchor, Slot slot, double width, double height) {
  Box box;
  if (slot.column == 0) {
    box.left = (anchor.left + anchor.right - width) / 2;
    box.top = slot.row < 0 ? anchor.top - kGap - height : anchor.bottom + kGap;
  } else {
    box.left = slot.column > 0 ? anchor.right + kGap : anchor.left - kGap - width;
    box.top = (anchor.top + anchor.bottom - height) / 2 + slot.row * (height + kRowGap);
  }
  box.right = box.left + width;
  box.bottom = box.top + height;
  return box;
}

}  // namespace

double LabelPlacer::Cost(const Box& box) const {
  // Covering another label hides words; covering a marker only part of a shape; a line across a
  // label strikes through the letters along all of its length; leaving the map loses the words
  // altogether.
  double cost = 0;
  for (const Box& label : labels_) cost += 4 * Overlap(box, label);
  for (const Box& obstacle : obstacles_) cost += Overlap(box, obstacle);
  for (const Segment& line : lines_) cost += 16 * LengthInside(line, box);
  double area = (box.right - box.left) * (box.bottom - box.top);
  cost += 8 * (area - Overlap(box, bounds_));
  return cost;
}

Box LabelPlacer::Place(Box anchor, double width, double height) {
  Box best;
  double bestCost = -1;
  for (const Slot& slot : kSlots) {
    Box box = InSlot(anchor, slot, width, height);
    double cost = Cost(box);
    if (bestCost < 0 || cost < bestCost) {
      best = box;
      bestCost = cost;
    }
    if (cost == 0) break;
  }
  labels_.push_back(best);
  return best;
}

}  // namespace sitewalk
