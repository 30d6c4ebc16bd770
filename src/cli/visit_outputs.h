#pragma once

#include <vector>

#include "cli/output_files.h"
#include "cli/visit.h"
#include "cli/visit_options.h"
#include "platform/result.h"
#include "tracks/track.h"
#include "visit/walk_from_track.h"

namespace sitewalk {

// Before a visit: CheckOutputFiles for the events file and the map report the options ask for,
// against `inputs` and the settings store in the options' directory.
Status CheckVisitOutputs(const VisitOptions& options, std::vector<NamedFile> inputs);

// What a visit leaves behind once it has run: the summary on standard error, then the events file
// and the map report when the options ask for them, each tried even when another fails, with one
// line on standard error per file not written. Returns the exit status: kUsageError when a file
// could not be written, else kSettingsNotWritten when the settings store took no write, else 0.
int FinishVisit(const Track& track, const Walk& walk, const VisitOptions& options,
                const VisitSummary& summary);

}  // namespace sitewalk
