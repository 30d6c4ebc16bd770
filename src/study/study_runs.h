#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cli/visit_options.h"
#include "platform/result.h"
#include "study/study_figures.h"
#include "tracks/track.h"

namespace sitewalk {

// One combination of the studied settings.
struct StudyCase {
  double noiseMeters = 0;
  double noiseTauSeconds = 0;
  double zoneHoldSeconds = 0;
};

struct StudyPlan {
  std::vector<StudyCase> cases;
  int runs = 100;
  uint64_t firstSeed = 1;  // run i of every case uses seed firstSeed + i
  int jobs = 1;            // worker processes; 1 runs in this process
  bool progress = true;    // a bar on standard error when it is a terminal
  // The visit each run makes, but for the case's noise and hold and the end of the run.
  VisitOptions visit;
};

struct StudyRuns {
  SiteSpans trueVisits;
  double until = 0;  // the end of every run
  // Per case, per run: the spans each site's object was shown.
  std::vector<std::vector<SiteSpans>> shows;
};

// Runs every case `plan.runs` times along `track`, `plan.visit` with the case's noise and hold.
// The results do not depend on the number of jobs. The error is one line: a worker's own when a
// worker failed, and an error too when the true walk enters no zone, as nothing is then studied.
Result<StudyRuns> RunStudy(const Track& track, const StudyPlan& plan);

}  // namespace sitewalk
