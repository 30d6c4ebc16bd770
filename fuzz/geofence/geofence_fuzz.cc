// libFuzzer entry: the geofence and the cell ids under arbitrary bit patterns. The first byte picks
// the level (-1..31, so that both ends of 0..30 are crossed); the next 16 bytes, zero-padded, are
// read as two doubles, as two floats widened the way the app widens its coordinates, and as a raw
// 64-bit cell id. Every finite position must give the reference library's cell bit for bit, the
// zone test must agree with the plain cell lookup that its fast path stands in for, and any id
// must survive its token.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "geofence/s2_cell_id.h"
#include "geofence/s2_geofence.h"
#include "geofence/static_locations.h"
#include "reference_s2.h"

namespace sitewalk {
namespace {

class DiscardSink : public LogSink {
 public:
  void WriteLine(LogType, std::string_view) override {}
};

void Require(bool condition, const char* what, double lat, double lon, int level) {
  if (condition) return;
  std::fprintf(stderr, "geofence_fuzz: %s at lat %.17g lon %.17g level %d\n", what, lat, lon,
               level);
  std::abort();
}

void RequireOfId(bool condition, const char* what, uint64_t id, int level) {
  if (condition) return;
  std::fprintf(stderr, "geofence_fuzz: %s for id %016llx level %d\n", what,
               static_cast<unsigned long long>(id), level);
  std::abort();
}

const S2Geofence& Geofence() {
  static DiscardSink sink;
  static const S2Geofence* geofence = [] {
    SetLogSink(&sink);  // its "Start" line would only clutter the fuzzer's output
    return new S2Geofence();
  }();
  return *geofence;
}

bool IsZone(const std::string& token) {
  const auto& zones = StaticLocations::fixedPos2mt;
  return std::find(zones.begin(), zones.end(), token) != zones.end();
}

void CheckPosition(double lat, double lon, int level) {
  const std::string token = S2Geofence::CellIdFromCoord(lat, lon, level);
  const bool meaningful =
      std::isfinite(lat) && std::isfinite(lon) && level >= 0 && level <= S2CellId::kMaxLevel;
  if (meaningful) {
    const uint64_t expected = reference::Parent(reference::LeafId(lat, lon), level);
    Require(token == reference::Token(expected), "cell differs from the reference", lat, lon,
            level);
  } else {
    Require(token == "X", "no cell expected", lat, lon, level);
  }
  const std::string zone = Geofence().AmIinCellId(lat, lon, level);
  const std::string expectedZone = IsZone(token) ? token : std::string(StaticLocations::NO_ZONE);
  Require(zone == expectedZone, "zone test disagrees with the cell", lat, lon, level);
}

void CheckId(uint64_t bits, int level) {
  const S2CellId id(bits);
  RequireOfId(S2CellId::FromToken(id.ToToken()) == id, "token does not round-trip", bits, level);
  RequireOfId(id.ToToken() == reference::Token(bits), "token differs from the reference", bits,
              level);
  const S2CellId::LatLon center = id.CenterLatLon();
  if (!id.is_valid()) {
    RequireOfId(id.level() == -1 && std::isnan(center.lat) && std::isnan(center.lon),
                "an invalid id has a level or a centre", bits, level);
    RequireOfId(id.parent(std::max(level, 0)) == S2CellId(), "an invalid id has a parent", bits,
                level);
    return;
  }
  RequireOfId(id.level() >= 0 && id.level() <= S2CellId::kMaxLevel, "level out of range", bits,
              level);
  const S2CellId::LatLon expectedCenter = reference::Center(bits);
  RequireOfId(center.lat == expectedCenter.lat && center.lon == expectedCenter.lon,
              "centre differs from the reference", bits, level);
  const S2CellId::LatLon vertex = id.VertexLatLon(level);
  const S2CellId::LatLon expectedVertex = reference::Vertex(bits, ((level % 4) + 4) % 4);
  RequireOfId(vertex.lat == expectedVertex.lat && vertex.lon == expectedVertex.lon,
              "vertex differs from the reference", bits, level);
  RequireOfId(S2CellId::FromLatLngDegrees(center.lat, center.lon).parent(id.level()) == id,
              "the centre lies outside its cell", bits, level);
  if (level >= 0 && level <= id.level()) {
    RequireOfId(id.parent(level).id() == reference::Parent(bits, level),
                "parent differs from the reference", bits, level);
  } else {
    RequireOfId(id.parent(level) == S2CellId(), "a parent below the cell's level", bits, level);
  }
}

}  // namespace
}  // namespace sitewalk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int level = data[0] % 33 - 1;
  unsigned char bits[16] = {};
  std::memcpy(bits, data + 1, std::min<std::size_t>(size - 1, sizeof bits));

  double wide[2];
  std::memcpy(wide, bits, sizeof wide);
  sitewalk::CheckPosition(wide[0], wide[1], level);

  float narrow[2];
  std::memcpy(narrow, bits, sizeof narrow);
  sitewalk::CheckPosition(static_cast<double>(narrow[0]), static_cast<double>(narrow[1]), level);

  std::uint64_t id;
  std::memcpy(&id, bits, sizeof id);
  sitewalk::CheckId(id, level);
  return 0;
}
