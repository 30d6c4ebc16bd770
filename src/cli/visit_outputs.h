#pragma once

#include "cli/visit.h"
#include "cli/visit_options.h"
#include "cli/walk_from_track.h"
#include "platform/result.h"
#include "tracks/track.h"

namespace sitewalk {

// What a visit leaves behind once it has run: the summary on standard error, then the events file
// and the map report when the options ask for them. The error names the file that could not be
// written.
Status WriteVisitOutputs(const Track& track, const Walk& walk, const VisitOptions& options,
                         const VisitSummary& summary);

}  // namespace sitewalk
