/*
 * Measures how well the spans in which objects were shown match the times a visitor is truly
 * inside each site's zones. TrueVisits samples a path into visit spans; StudyFigures compares them
 * with the shows of every run, feeding one Tally per site and one for the total. A Tally only sums
 * while runs are added and divides at the end. Span lists must be in time order, because their
 * first and last elements are taken as earliest and latest.
 */
#include "study/study_figures.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "cli/zone_check.h"
#include "geofence/s2_geofence.h"
#include "geofence/zone_level.h"

namespace sitewalk {
namespace {

// Spans that only touch do not overlap: a show ending at 10 is no part of a visit starting at 10.
bool Overlaps(const Span& a, const Span& b) {
  return a.start < b.end && b.start < a.end;
}

struct Tally {
  int visitedRuns = 0;
  int runsSeen = 0;
  long long visits = 0;
  long long seenVisits = 0;
  long long endedSeenVisits = 0;
  long long shows = 0;
  long long falseShows = 0;
  double delay = 0;
  double absence = 0;
  double linger = 0;

  void Add(const std::vector<Span>& truth, const std::vector<Span>& shown, double until) {
    bool seen = false;
    for (const Span& visit : truth) {
      ++visits;
      std::vector<Span> during;
      for (const Span& show : shown) {
        if (Overlaps(show, visit)) during.push_back(show);
      }
      // A show that reaches across two visits counts once for each of them.
      shows += static_cast<long long>(during.size());
      if (during.empty()) continue;
      seen = true;
      ++seenVisits;
      // A show already up when the visitor enters gives a delay of 0 rather than a negative one.
      const double firstSeen = std::max(visit.start, during.front().start);
      delay += firstSeen - visit.start;
      double covered = firstSeen, longest = 0;
      for (const Span& show : during) {
        // `covered` is how far the shows reach so far. For a visit from 10 to 100 with shows 20 to
        // 40 and 70 to 90, the gap is 30 and the uncovered tail added below is 10, so the absence
        // is 30.
        longest = std::max(longest, std::min(show.start, visit.end) - covered);
        covered = std::max(covered, show.end);
      }
      absence += std::max(longest, visit.end - std::min(covered, visit.end));
      // A visit that lasts to `until` was cut off by the end of the run, so it has no leaving time
      // to measure linger from.
      if (visit.end < until) {
        ++endedSeenVisits;
        const Span& last = during.back();
        if (last.end > visit.end) linger += last.end - visit.end;
      }
    }
    for (const Span& show : shown) {
      bool inside = false;
      for (const Span& visit : truth) inside = inside || Overlaps(show, visit);
      if (!inside) ++falseShows;
    }
    if (!truth.empty()) ++visitedRuns;
    if (seen) ++runsSeen;
  }

  Figures Result(std::string site, int visitsPerRun, size_t runs) const {
    // A zero count gives 0 instead of a division by zero, as for a site with no true visit.
    auto share = [](double part, long long whole) { return whole ? part / whole : 0.0; };
    return {std::move(site),
            visitsPerRun,
            share(runsSeen, visitedRuns),
            share(shows, visits),
            share(delay, seenVisits),
            share(absence, seenVisits),
            share(falseShows, static_cast<long long>(runs)),
            share(linger, endedSeenVisits)};
  }
};

}  // namespace

SiteSpans TrueVisits(const WalkPath& path, int framesPerSecond, double until) {
  std::unordered_map<std::string, std::string> siteOfZone;
  for (const ZoneCheck& check : CheckZones()) {
    siteOfZone.emplace(std::string(check.zone), std::string(check.site));
  }
  SiteSpans visits;
  Walker walker(path);
  std::string inside;
  const int64_t frames = static_cast<int64_t>(until * framesPerSecond);
  for (int64_t frame = 0; frame <= frames; ++frame) {
    const double time = static_cast<double>(frame) / framesPerSecond;
    const GeoPoint at = walker.PositionAt(time);
    auto zone = siteOfZone.find(S2Geofence::CellIdFromCoord(at.latitude, at.longitude, kZoneLevel));
    const std::string site = zone == siteOfZone.end() ? std::string() : zone->second;
    if (site == inside) continue;
    if (!inside.empty()) visits[inside].back().end = time;
    // The end is provisional: the first sample outside the site overwrites it, and a visit still
    // open at the last sample keeps `until`.
    if (!site.empty()) visits[site].push_back({time, until});
    inside = site;
  }
  return visits;
}

std::vector<Figures> StudyFigures(const SiteSpans& visits, const std::vector<SiteSpans>& shows,
                                  double until) {
  std::vector<std::string> order;
  for (const auto& [site, spans] : visits) order.push_back(site);
  // front() needs at least one span per site in `visits`; TrueVisits creates an entry only when it
  // adds a span.
  std::sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
    return visits.at(a).front().start < visits.at(b).front().start;
  });
  for (const SiteSpans& run : shows) {
    for (const auto& [site, spans] : run) {
      if (std::find(order.begin(), order.end(), site) == order.end()) order.push_back(site);
    }
  }
  // A named empty list, because spansOf returns a reference that has to outlive the call.
  const std::vector<Span> none;
  auto spansOf = [&none](const SiteSpans& spans, const std::string& site) -> const auto& {
    auto found = spans.find(site);
    return found == spans.end() ? none : found->second;
  };
  std::vector<Figures> figures;
  Tally total;
  int totalVisits = 0;
  for (const std::string& site : order) {
    Tally tally;
    const std::vector<Span>& truth = spansOf(visits, site);
    for (const SiteSpans& run : shows) {
      tally.Add(truth, spansOf(run, site), until);
      // The total gets one Add per site and run, so its share of runs counts pairs: two visited
      // sites over 100 runs make 200.
      total.Add(truth, spansOf(run, site), until);
    }
    totalVisits += static_cast<int>(truth.size());
    figures.push_back(tally.Result(site, static_cast<int>(truth.size()), shows.size()));
  }
  figures.push_back(total.Result("total", totalVisits, shows.size()));
  return figures;
}

}  // namespace sitewalk
