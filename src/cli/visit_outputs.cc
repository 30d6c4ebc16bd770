/*
 * Handles the files around a visit: CheckVisitOutputs compares the requested outputs with the
 * inputs before the run, and FinishVisit writes them after it and works out the exit status.
 */
#include "cli/visit_outputs.h"

#include <cstdio>

#include "cli/exit_status.h"
#include "cli/report_input.h"
#include "hosts/sim/sqlite_settings_store.h"
#include "report/report_html.h"

namespace sitewalk {

Status CheckVisitOutputs(const VisitOptions& options, std::vector<NamedFile> inputs) {
  // The settings directory must be final by now, since the store's file is checked along with the
  // inputs.
  if (options.settingsDirectory) {
    inputs.push_back({"settings store", SqliteSettingsStore(*options.settingsDirectory).Path()});
  }
  std::vector<NamedFile> outputs;
  if (options.eventsFile) outputs.push_back({"--events", *options.eventsFile});
  if (options.reportFile) outputs.push_back({"--report", *options.reportFile});
  return CheckOutputFiles(inputs, outputs);
}

int FinishVisit(const Track& track, const Walk& walk, const VisitOptions& options,
                const VisitSummary& summary) {
  std::fputs(FormatSummary(summary).c_str(), stderr);
  // The weakest failure is set first; a file that cannot be written replaces this status below,
  // and a successful write leaves it alone.
  int status = summary.settingsWriteFailure ? kSettingsNotWritten : 0;
  if (options.eventsFile) {
    Status written = WriteOutputFile("events file", *options.eventsFile, SummaryJson(summary));
    if (!written) status = Fail(written.error());
  }
  if (options.reportFile) {
    Status written = WriteOutputFile("report", *options.reportFile,
                                     RenderReport(VisitReport(track, walk, options, summary)));
    if (!written) status = Fail(written.error());
  }
  return status;
}

}  // namespace sitewalk
