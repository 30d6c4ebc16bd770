#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/visit_options.h"
#include "platform/result.h"
#include "visit/visit_recorder.h"
#include "visit/visit_summary.h"
#include "visit/walk_from_track.h"

namespace sitewalk {

class Engine;
class LocationDevice;
class SimDevice;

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

// The summary as one JSON document.
std::string SummaryJson(const VisitSummary& summary);

}  // namespace sitewalk
