/*
 * Passes each call on to the S2 library, with cell ids as plain 64-bit integers and angles in
 * degrees. The leading "::" selects the library's S2CellId, since the bare name here means the
 * project's own class.
 */
#include "reference_s2.h"

#include <s2/s2cell.h>
#include <s2/s2cell_id.h>
#include <s2/s2latlng.h>

#include <iostream>

namespace sitewalk::reference {

uint64_t LeafId(double lat, double lon) {
  const S2LatLng latLng = S2LatLng::FromDegrees(lat, lon);
  if (latLng.is_valid()) return ::S2CellId(latLng).id();
  // A null buffer makes std::cerr discard what is written; putting the old buffer back also clears
  // the error state this set. The stream is shared by the whole process.
  std::streambuf* const previous = std::cerr.rdbuf(nullptr);
  const uint64_t id = ::S2CellId(latLng).id();
  std::cerr.rdbuf(previous);
  return id;
}

uint64_t Parent(uint64_t id, int level) {
  return ::S2CellId(id).parent(level).id();
}

std::string Token(uint64_t id) {
  return ::S2CellId(id).ToToken();
}

uint64_t FromToken(std::string_view token) {
  return ::S2CellId::FromToken(absl::string_view(token.data(), token.size())).id();
}

S2CellId::LatLon Center(uint64_t id) {
  const S2LatLng center = ::S2CellId(id).ToLatLng();
  return {center.lat().degrees(), center.lng().degrees()};
}

S2CellId::LatLon Vertex(uint64_t id, int k) {
  // The raw vertex is not of unit length. That does no harm, as the angles depend only on its
  // direction.
  const S2LatLng vertex(S2Cell(::S2CellId(id)).GetVertexRaw(k));
  return {vertex.lat().degrees(), vertex.lng().degrees()};
}

std::array<uint64_t, 4> EdgeNeighbors(uint64_t id) {
  ::S2CellId neighbors[4];
  ::S2CellId(id).GetEdgeNeighbors(neighbors);
  return {neighbors[0].id(), neighbors[1].id(), neighbors[2].id(), neighbors[3].id()};
}

}  // namespace sitewalk::reference
