// The cell geofence against the reference S2 library's pipeline for the same question, on the
// same million single-precision positions: mostly around the park, some anywhere on Earth.

#include <benchmark/benchmark.h>
#include <s2/s2cell_id.h>
#include <s2/s2latlng.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "geofence/s2_geofence.h"
#include "geofence/static_locations.h"

namespace {

struct Position {
  double lat;
  double lon;
};

// Within about 4 km of the park (44.50, 11.285), and one in twenty uniform over the sphere.
const std::vector<Position>& Positions() {
  static const std::vector<Position> positions = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<float> parkLat(44.465f, 44.535f);
    std::uniform_real_distribution<float> parkLon(11.235f, 11.335f);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<float> anyLon(-180, 180);
    std::vector<Position> result;
    result.reserve(1000000);
    for (int n = 0; n < 1000000; ++n) {
      if (n % 20 == 0) {
        const auto lat = static_cast<float>(std::asin(unit(rng)) * 180 / std::numbers::pi);
        result.push_back({lat, anyLon(rng)});
      } else {
        result.push_back({parkLat(rng), parkLon(rng)});
      }
    }
    return result;
  }();
  return positions;
}

template <typename Answer>
void RunOverPositions(benchmark::State& state, Answer answer) {
  const std::vector<Position>& positions = Positions();
  size_t next = 0;
  for (auto _ : state) {
    const Position& p = positions[next];
    benchmark::DoNotOptimize(answer(p.lat, p.lon));
    if (++next == positions.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CellIdFromCoord(benchmark::State& state) {
  RunOverPositions(state, [](double lat, double lon) {
    return sitewalk::S2Geofence::CellIdFromCoord(lat, lon, 17);
  });
}

// Keeps the geofence's "Start" line out of the benchmark's report.
class DroppedLines : public sitewalk::LogSink {
 public:
  void WriteLine(sitewalk::LogType, std::string_view) override {}
};

void BM_AmIinCellId(benchmark::State& state) {
  DroppedLines dropped;
  sitewalk::LogSink* previous = sitewalk::SetLogSink(&dropped);
  const sitewalk::S2Geofence geofence;
  sitewalk::SetLogSink(previous);
  RunOverPositions(
      state, [&geofence](double lat, double lon) { return geofence.AmIinCellId(lat, lon, 17); });
}

// The token alone through the reference library: leaf cell, parent, token.
void BM_ReferenceCellToken(benchmark::State& state) {
  RunOverPositions(state, [](double lat, double lon) {
    return S2CellId(S2LatLng::FromDegrees(lat, lon)).parent(17).ToToken();
  });
}

// What the same answer costs through the reference library: leaf cell, parent, token, and a scan
// of the zone tokens.
void BM_ReferencePipeline(benchmark::State& state) {
  const std::vector<std::string> zones(sitewalk::StaticLocations::fixedPos2mt.begin(),
                                       sitewalk::StaticLocations::fixedPos2mt.end());
  const std::string noZone(sitewalk::StaticLocations::NO_ZONE);
  RunOverPositions(state, [&zones, &noZone](double lat, double lon) {
    std::string token = S2CellId(S2LatLng::FromDegrees(lat, lon)).parent(17).ToToken();
    return std::find(zones.begin(), zones.end(), token) != zones.end() ? token : noZone;
  });
}

}  // namespace

BENCHMARK(BM_CellIdFromCoord);
BENCHMARK(BM_ReferenceCellToken);
BENCHMARK(BM_AmIinCellId);
BENCHMARK(BM_ReferencePipeline);

BENCHMARK_MAIN();
