#pragma once

#include <vector>

#include "cli/visit.h"
#include "cli/visit_options.h"
#include "cli/zone_check.h"
#include "report/report.h"
#include "tracks/track.h"
#include "visit/walk_from_track.h"

namespace sitewalk {

// The report of a visit: the site table with what the zone check finds, the walk as far as the
// run went (with the fixes the app saw when noise moved them), each object where it appeared,
// and the summary as tables.
Report VisitReport(const Track& track, const Walk& walk, const VisitOptions& options,
                   const VisitSummary& summary);

// The report of `sitewalk zones`: the site table on the map and the check as a table.
Report ZonesReport(const std::vector<ZoneCheck>& checks);

}  // namespace sitewalk
