/*
 * Turns the typed options of `study` into a plan, has it run and writes out the figures.
 * AddStudyCommand only binds the options to the fields of StudyArguments; RunStudyCommand parses
 * them later, one after another, and the first bad value ends the command through Fail before a
 * run has started. The plan holds one case per combination of noise, correlation time and hold,
 * and RunStudy answers in the order of those cases, which is how the figures find their case
 * again. The table goes to standard output first, then the optional JSON and HTML files are
 * written.
 */
#include "cli/study_command.h"

#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <sstream>
#include <vector>

#include "cli/chosen_route.h"
#include "cli/exit_status.h"
#include "cli/numbers.h"
#include "cli/output_files.h"
#include "cli/study_output.h"
#include "cli/terminal_text.h"
#include "cli/visit_command.h"
#include "sites/site_file.h"
#include "study/study_runs.h"

namespace sitewalk {
namespace {

// Inclusive upper bounds for ParseList: the first for --gps-noise, the second for both
// --gps-noise-tau and --zone-hold.
constexpr double kMaxNoiseMeters = 10000;
constexpr double kMaxSeconds = 86400;

// A comma list of values in [0, max]; the error names the option.
Result<std::vector<double>> ParseList(const std::string& text, std::string_view option,
                                      double max) {
  using R = Result<std::vector<double>>;
  std::vector<double> values;
  std::stringstream items(text);
  std::string item;
  // An empty text gives no items at all and is caught after the loop. In "5,,10" the middle item
  // is empty and still goes to ParseNumber, while the comma at the end of "5," adds no item.
  while (std::getline(items, item, ',')) {
    Result<double> value = ParseNumber(item, option);
    if (!value) return R::Error(value.error());
    if (*value < 0 || *value > max) {
      return R::Error(
          fmt::format("{} {} must be from 0 to {:g}", option, QuotedForTerminal(item), max));
    }
    values.push_back(*value);
  }
  if (values.empty()) return R::Error(std::string(option) + " needs at least one value");
  return values;
}

// A recorded track wins over --route and the site file; without one, ChosenRoute settles which of
// the two the walk comes from.
Result<Track> StudyTrack(const StudyArguments& a, const std::optional<std::string>& sitesFile) {
  return a.track ? ReadTrackFile(*a.track) : ChosenRoute(a.route, sitesFile);
}

}  // namespace

// CLI11 writes into `a` when the command line is parsed, so `a` must live at least that long. The
// default_str texts only feed the help: the defaults in force are the member initialisers of
// StudyArguments, and the two have to be changed together.
CLI::App* AddStudyCommand(CLI::App& app, StudyArguments& a) {
  CLI::App* study = app.add_subcommand(
      "study",
      "Runs the visit many times with GPS noise and reports, per site and in total, how the "
      "objects shown compare with the true path");
  study
      ->add_option("--route", a.route,
                   "Built-in route: park or town; with --sites and neither --route nor --track, "
                   "the walk made from the file, as tour walks it")
      ->default_str(kDefaultRoute)
      ->type_name("park|town");
  study->add_option("--track", a.track, "A recorded walk (GPX or NMEA) instead of a route")
      ->type_name("FILE");
  study->add_option("--runs", a.runs, "Runs per combination, one seed each, 1 to 100000")
      ->default_str("100")
      ->type_name("N");
  study->add_option("--seed", a.seed, "Seed of the first run; run i uses seed + i")
      ->default_str("1")
      ->type_name("N");
  study
      ->add_option("--gps-noise", a.gpsNoise,
                   "Horizontal noise of the fixes, metres (standard deviation per axis); one "
                   "value or a comma list")
      ->default_str("5")
      ->type_name("METRES[,...]");
  study
      ->add_option("--gps-noise-tau", a.gpsNoiseTau,
                   "Correlation time of the noise, seconds (0: independent fixes); one value or "
                   "a comma list")
      ->default_str("0")
      ->type_name("SECONDS[,...]");
  study
      ->add_option("--zone-hold", a.zoneHold,
                   "How long the object outlasts checks that find no zone, seconds; one value or "
                   "a comma list")
      ->default_str("0")
      ->type_name("SECONDS[,...]");
  study
      ->add_option("--max-accuracy", a.maxAccuracy,
                   "Fixes that report a horizontal accuracy coarser than this many metres are not "
                   "taken (default: every fix)")
      ->type_name("METRES");
  study->add_option("--controller", a.controller, "Placement controller: plane or coordinates")
      ->default_str("plane")
      ->type_name("plane|coordinates");
  study
      ->add_option("--jobs", a.jobs,
                   "Worker processes, 1 to 256 (default: the number of cores); the figures do not "
                   "depend on it")
      ->type_name("N");
  study->add_option("--json", a.json, "Also write the figures as JSON to this file")
      ->type_name("FILE");
  study
      ->add_option("--report", a.report,
                   "Also write a chart of shows per visit against noise, per hold, and the table "
                   "as one self-contained HTML file")
      ->type_name("FILE.html");
  study->add_flag("--no-progress", a.noProgress,
                  "No progress bar on standard error, even on a terminal");
  return study;
}

int RunStudyCommand(const StudyArguments& a, const std::optional<std::string>& sitesFile) {
  StudyPlan plan;
  // Resolving untouched VisitArguments gives the settings of a plain visit, which the options
  // below then adjust.
  Result<VisitOptions> visit = ResolveVisitArguments(VisitArguments{});
  if (!visit) return Fail(visit.error());
  plan.visit = std::move(visit).value();
  Result<long long> runs = ParseInteger(a.runs, "--runs", 1, 100000);
  if (!runs) return Fail(runs.error());
  plan.runs = static_cast<int>(*runs);
  // Run i uses seed + i, so the bound of 2^62 leaves ample room: even with 100000 runs the last
  // seed fits in 64 bits.
  Result<long long> seed = ParseInteger(a.seed, "--seed", 0, (1LL << 62));
  if (!seed) return Fail(seed.error());
  plan.firstSeed = static_cast<uint64_t>(*seed);
  // sysconf returns -1 when it cannot tell the number of cores; one worker is used then.
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  Result<long long> jobs =
      a.jobs ? ParseInteger(*a.jobs, "--jobs", 1, 256) : Result<long long>(cores > 0 ? cores : 1);
  if (!jobs) return Fail(jobs.error());
  plan.jobs = static_cast<int>(*jobs);
  plan.progress = !a.noProgress;
  if (a.maxAccuracy) {
    Result<double> meters = ParseNumber(*a.maxAccuracy, "--max-accuracy");
    if (!meters) return Fail(meters.error());
    // Stated as "not inside the range" so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(*meters >= 0 && *meters <= kMaxAccuracyMeters)) {
      return Fail(fmt::format("--max-accuracy must be from 0 to {:g}", kMaxAccuracyMeters));
    }
    plan.visit.device.location.maxAccuracyMeters = static_cast<float>(*meters);
  }
  // "plane" assigns nothing: the controller stays as ResolveVisitArguments left it.
  if (a.controller == "coordinates") {
    plan.visit.app.controller = PlacementController::kCoordinates;
  } else if (a.controller != "plane") {
    return Fail("--controller: " + QuotedForTerminal(a.controller) +
                " is not one of plane|coordinates");
  }
  Result<std::vector<double>> noises = ParseList(a.gpsNoise, "--gps-noise", kMaxNoiseMeters);
  if (!noises) return Fail(noises.error());
  Result<std::vector<double>> taus = ParseList(a.gpsNoiseTau, "--gps-noise-tau", kMaxSeconds);
  if (!taus) return Fail(taus.error());
  Result<std::vector<double>> holds = ParseList(a.zoneHold, "--zone-hold", kMaxSeconds);
  if (!holds) return Fail(holds.error());
  // Noise varies fastest, then hold, then tau. With noises 5,10 and holds 0,3 at tau 0 the cases
  // are (5,0,0), (10,0,0), (5,0,3), (10,0,3) as noise, tau, hold. A value typed twice gives its
  // cases twice.
  for (double tau : *taus) {
    for (double hold : *holds) {
      for (double noise : *noises) plan.cases.push_back({noise, tau, hold});
    }
  }

  std::vector<NamedFile> inputs, outputs;
  if (a.track) inputs.push_back({"input track", *a.track});
  if (a.json) outputs.push_back({"--json", *a.json});
  if (a.report) outputs.push_back({"--report", *a.report});
  // Done before the track is read and the runs begin, so that a refused output file does not cost
  // a whole study.
  Status checked = CheckOutputFiles(inputs, outputs);
  if (!checked) return Fail(checked.error());
  Result<Track> read = StudyTrack(a, sitesFile);
  if (!read) return Fail(read.error());
  Track track = std::move(read).value();
  if (a.track) ShortenTimeGaps(track);

  Result<StudyRuns> done = RunStudy(track, plan);
  if (!done) return Fail(done.error());
  std::vector<CaseFigures> cases;
  // Every case is measured against the same true visits and the same end time, so differences
  // between rows come from the case alone.
  for (size_t i = 0; i < plan.cases.size(); ++i) {
    cases.push_back({plan.cases[i], StudyFigures(done->trueVisits, done->shows[i], done->until)});
  }
  // Printed before the files are written, so the figures are not lost when one of those writes
  // fails.
  std::fputs(FormatStudyTable(cases, plan.runs).c_str(), stdout);
  if (a.json) {
    Status written = WriteOutputFile("--json", *a.json, StudyJson(cases, plan.runs));
    if (!written) return Fail(written.error());
  }
  if (a.report) {
    Status written = WriteOutputFile("--report", *a.report, StudyHtml(cases, plan.runs));
    if (!written) return Fail(written.error());
  }
  return 0;
}

}  // namespace sitewalk
