#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/output_files.h"
#include "cli/visit_command.h"
#include "tracks/track.h"

namespace sitewalk {

// Runs a visit along `track`, read from `inputs` (none for a built-in route), with the settings
// store in `defaultSettings` unless the arguments name one or ask for a fresh one, and writes its
// summary and outputs. Returns the exit status as FinishVisit does, or kUsageError with one line
// on standard error for bad options or outputs. The track's points go as the walk is made from
// them: the visit needs only the walk, and a days-long track would otherwise be held twice.
int ReplayVisit(Track track, const VisitArguments& arguments,
                std::optional<std::string> defaultSettings, std::vector<NamedFile> inputs);

}  // namespace sitewalk
