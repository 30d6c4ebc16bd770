#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "visit/visit_recorder.h"

namespace sitewalk {

struct VisitSummary {
  std::vector<PlacementRecord> placements;
  int64_t frames = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  bool quit = false;  // the app asked to quit before the end of the run
  long long logLines = 0;
  // Why the first write to the settings store failed, when one did.
  std::optional<std::string> settingsWriteFailure;
};

// The summary for people: per object shown, then the frames and the time taken.
std::string FormatSummary(const VisitSummary& summary);

}  // namespace sitewalk
