#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/visit_options.h"
#include "cli/visit_recorder.h"
#include "cli/walk_from_track.h"
#include "platform/result.h"

namespace sitewalk {

class Engine;
class LocationDevice;
class SimDevice;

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

// What a host other than the fully simulated phone changes in a visit.
struct VisitHooks {
  // Replaces the simulated location service (live GPS, say); must outlive the run.
  LocationDevice* location = nullptr;
  // Called before every frame, e.g. to wait for the wall clock or to press what a user typed.
  std::function<void(Engine&, SimDevice&)> beforeFrame;
  // Polled after every frame; true ends the run cleanly at that point.
  std::function<bool()> stopRequested;
};

// Runs the app on a simulated phone carried along `walk`, writing its system log to `log` and
// notes about the run (presses that found no button, the settings store, the engine's) to `notes`,
// each a line "sitewalk: NOTE": the first write to the settings store that fails as "sitewalk:
// the settings store could not be written: WHY", once. Placements are recorded at the fix of the
// location service in use. The error is one line: a settings directory that cannot be made, say.
Result<VisitSummary> RunVisit(const Walk& walk, const VisitOptions& options, std::FILE* log,
                              std::FILE* notes, const VisitHooks& hooks = {});

// The summary for people: per object shown, then the frames and the time taken.
std::string FormatSummary(const VisitSummary& summary);
// The same as one JSON document.
std::string SummaryJson(const VisitSummary& summary);

}  // namespace sitewalk
