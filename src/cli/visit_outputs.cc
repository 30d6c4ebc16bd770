#include "cli/visit_outputs.h"

#include <cstdio>
#include <fstream>

#include "cli/report_input.h"
#include "report/report_html.h"

namespace sitewalk {

Status WriteVisitOutputs(const Track& track, const Walk& walk, const VisitOptions& options,
                         const VisitSummary& summary) {
  std::fputs(FormatSummary(summary).c_str(), stderr);
  if (options.eventsFile) {
    std::ofstream events(*options.eventsFile, std::ios::binary | std::ios::trunc);
    events << SummaryJson(summary);
    if (!events.flush()) return Status::Error("cannot write events file " + *options.eventsFile);
  }
  if (options.reportFile) {
    Status written = WriteReport(VisitReport(track, walk, options, summary), *options.reportFile);
    if (!written) return written;
  }
  return {};
}

}  // namespace sitewalk
