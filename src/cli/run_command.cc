/*
 * Declares the `run` subcommand and carries it out: the recorded track is read, its long gaps are
 * shortened and the walk goes to ReplayVisit.
 */
#include "cli/run_command.h"

#include <CLI/CLI.hpp>

#include "cli/exit_status.h"
#include "cli/numbers.h"
#include "cli/visit_replay.h"
#include "hosts/sim/settings_location.h"

namespace sitewalk {

CLI::App* AddRunCommand(CLI::App& app, RunArguments& a) {
  CLI::App* run = app.add_subcommand("run", "The same visit along a recorded walk (GPX or NMEA)");
  run->add_option("--track", a.trackFile, "The recorded walk: GPX 1.0/1.1 or an NMEA 0183 log")
      ->required()
      ->type_name("FILE");
  // default_str only sets what the help shows. The value used comes from the initializer in
  // RunArguments, so the two must be changed together.
  run->add_option("--max-gap", a.maxGap,
                  "Shorten every gap between fixes longer than this many seconds to it")
      ->default_str("600")
      ->type_name("SECONDS");
  AddVisitArguments(*run, a.visit);
  return run;
}

int RunRunCommand(const RunArguments& a) {
  Result<double> gap = ParseNumber(a.maxGap, "--max-gap");
  // Checked before the track is read, so a bad option is reported first. Zero is accepted.
  if (!gap || *gap < 0) return Fail(gap ? "--max-gap must not be negative" : gap.error());
  Result<Track> track = ReadTrackFile(a.trackFile);
  if (!track) return Fail(track.error());
  Track walk = std::move(track).value();
  ShortenTimeGaps(walk, *gap);
  return ReplayVisit(std::move(walk), a.visit, DefaultSettingsDirectory(),
                     {{"input track", a.trackFile}});
}

}  // namespace sitewalk
