/*
 * Takes a track through a whole visit: resolve the arguments, check the outputs, make the walk,
 * run it and write the results. Each step that can fail ends the function before the next one
 * starts.
 */
#include "cli/visit_replay.h"

#include <cstdio>
#include <utility>

#include "cli/exit_status.h"
#include "cli/visit.h"
#include "cli/visit_outputs.h"
#include "visit/walk_from_track.h"

namespace sitewalk {

int ReplayVisit(Track track, const VisitArguments& arguments,
                std::optional<std::string> defaultSettings, std::vector<NamedFile> inputs) {
  Result<VisitOptions> resolved = ResolveVisitArguments(arguments);
  if (!resolved) return Fail(resolved.error());
  VisitOptions options = std::move(resolved).value();
  // Must come before CheckVisitOutputs, which includes the settings store only when a directory is
  // set. A fresh store leaves it empty.
  if (!options.settingsDirectory && !options.freshSettings)
    options.settingsDirectory = std::move(defaultSettings);
  Status outputs = CheckVisitOutputs(options, std::move(inputs));
  if (!outputs) return Fail(outputs.error());
  for (const std::string& warning : track.warnings) std::fprintf(stderr, "%s\n", warning.c_str());

  Walk walk =
      TakeWalkFromTrack(track, options.gpsNoiseMeters, options.seed, options.gpsNoiseTauSeconds);
  Result<VisitSummary> summary = RunVisit(walk, options, stdout, stderr);
  if (!summary) return Fail(summary.error());
  return FinishVisit(track, walk, options, *summary);
}

}  // namespace sitewalk
