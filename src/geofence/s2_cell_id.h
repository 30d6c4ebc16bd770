#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace sitewalk {

// An S2 cell: the 64-bit id of the published S2 cell hierarchy (quadratic projection, Hilbert
// curve order), identical bit for bit to the ids and tokens other S2 code makes. The id holds the
// cube face in its top 3 bits, the position along the face's Hilbert curve below, and a 1 bit
// whose place gives the level (the lowest set bit sits at bit 2 * (30 - level)).
//
// The default id, 0, is the invalid id; bad input yields it instead of failing.
class S2CellId {
 public:
  static constexpr int kMaxLevel = 30;

  // A position on the sphere in degrees, north and east positive.
  struct LatLon {
    double lat = 0;
    double lon = 0;
  };

  constexpr S2CellId() = default;
  explicit constexpr S2CellId(uint64_t id) : id_(id) {}

  // The leaf cell (level 30) holding the point at latitude `lat` and longitude `lon`, degrees.
  // Finite values outside +-90 / +-180 are not normalised: they name the point on the sphere at
  // those angles. NaN or an infinity in either gives the invalid id.
  static S2CellId FromLatLngDegrees(double lat, double lon);

  // FromLatLngDegrees(lat, lon).parent(level), bit for bit, walking the Hilbert curve only down
  // to `level`. The invalid id also for a level outside 0..30.
  static S2CellId FromLatLngDegrees(double lat, double lon, int level);

  // The id spelled by `token`: 1 to 16 hexadecimal digits (either case), missing trailing digits
  // taken as 0. Anything else ("", "X", other characters, more digits) gives the invalid id. The
  // result need not be a valid cell (check is_valid()); FromToken(id.ToToken()) == id for every id.
  static S2CellId FromToken(std::string_view token);

  constexpr uint64_t id() const { return id_; }

  // True when the id names a cell: face 0..5 and the lowest set bit at an even place.
  bool is_valid() const;

  // 0..5 for a valid id.
  int face() const { return static_cast<int>(id_ >> 61); }

  // 0..30 for a valid id, -1 for an invalid one.
  int level() const;

  // The cell at `level` that contains this one. The invalid id when this id is invalid or `level`
  // is outside 0..level().
  S2CellId parent(int level) const;

  // 16 lowercase hexadecimal digits with every trailing "0" removed; "X" for the id 0.
  std::string ToToken() const;
  // The same token written to `out`, without a heap; returns its length (1 to 16).
  int WriteToken(char (&out)[16]) const;

  // The cell's centre, and its vertex `k` (0..3, counter-clockwise, taken modulo 4), as computed
  // from the cell's unnormalised corner and centre points. NaN for an invalid id.
  LatLon CenterLatLon() const;
  LatLon VertexLatLon(int k) const;

  friend constexpr auto operator<=>(const S2CellId&, const S2CellId&) = default;

 private:
  uint64_t id_ = 0;
};

}  // namespace sitewalk
