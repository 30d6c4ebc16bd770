#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "geofence/s2_cell_id.h"

// The reference S2 library behind plain functions, so that only one test file sees its headers
// (its S2CellId shares our class's name).
namespace sitewalk::reference {

// The leaf cell id the library gives for the point at these angles, degrees. Finite input only;
// the library's complaint about angles beyond +-90 / +-180 is kept off the test output.
uint64_t LeafId(double lat, double lon);
uint64_t Parent(uint64_t id, int level);
std::string Token(uint64_t id);
uint64_t FromToken(std::string_view token);
S2CellId::LatLon Center(uint64_t id);
S2CellId::LatLon Vertex(uint64_t id, int k);
std::array<uint64_t, 4> EdgeNeighbors(uint64_t id);

}  // namespace sitewalk::reference
