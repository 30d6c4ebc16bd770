#pragma once

#include <map>
#include <string>
#include <vector>

#include "hosts/sim/walker.h"

namespace sitewalk {

// A span of the simulated clock, seconds since the app started.
struct Span {
  double start = 0;
  double end = 0;
};

// Per site, the spans in time order.
using SiteSpans = std::map<std::string, std::vector<Span>>;

// Where the visitor truly is inside a zone, per site: `path` sampled every 1 / framesPerSecond
// seconds up to `until` through the level-17 cells of the site table; adjacent zones of one site
// make one visit.
SiteSpans TrueVisits(const WalkPath& path, int framesPerSecond, double until);

// What one site, or all of them together, shows over the runs against the true visits.
struct Figures {
  std::string site;           // "total" for all sites
  int visits = 0;             // true visits per run
  double shownAtAll = 0;      // share of runs in which some true visit saw the object
  double showsPerVisit = 0;   // shows overlapping a true visit, per true visit
  double delaySeconds = 0;    // from truly entering to the first show, mean over seen visits
  double absenceSeconds = 0;  // longest absence after the first show, mean over seen visits
  double falseShows = 0;      // shows while truly outside the zone, per run
  double lingerSeconds = 0;   // shown after truly leaving, mean over seen visits that end
};

// Per site (in order of first true visit, then sites only shown falsely) and the total last.
// `shows` holds one entry per run: the spans each site's object was shown, ending at `until`
// when still shown.
std::vector<Figures> StudyFigures(const SiteSpans& visits, const std::vector<SiteSpans>& shows,
                                  double until);

}  // namespace sitewalk
