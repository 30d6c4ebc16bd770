/*
 * Declares the `zones` subcommand and runs it. The checks are computed once and feed both the
 * printed table and the optional map, so the two agree.
 */
#include "cli/zones_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <vector>

#include "cli/exit_status.h"
#include "cli/report_input.h"
#include "cli/zone_check.h"
#include "report/report_html.h"

namespace sitewalk {

CLI::App* AddZonesCommand(CLI::App& app, ZonesArguments& a) {
  CLI::App* zones = app.add_subcommand("zones",
                                       "The site table: each site's zone and whether its "
                                       "coordinates lie in it");
  // The option is bound to `a.report` by reference, so `a` must outlive the parse.
  zones
      ->add_option("--report", a.report,
                   "Also write the zones and sites on a map as one self-contained HTML file")
      ->type_name("FILE.html");
  return zones;
}

int RunZonesCommand(const ZonesArguments& a) {
  std::vector<ZoneCheck> checks = CheckZones();
  std::fputs(FormatZoneTable(checks).c_str(), stdout);
  if (a.report) {
    // The table is already printed here, so a failed write costs only the map and the zero exit
    // status.
    Status written = WriteReport(ZonesReport(checks), *a.report);
    if (!written) return Fail(written.error());
  }
  return 0;
}

}  // namespace sitewalk
