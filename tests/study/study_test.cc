#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "cli/study_output.h"
#include "cli/visit_command.h"
#include "geofence/s2_cell_id.h"
#include "placement/site_table.h"
#include "study/study_figures.h"
#include "study/study_runs.h"

namespace sitewalk {
namespace {

constexpr std::string_view kMedusaZone = "477fd41034";
// Far enough north of the zone to be in no zone at all, metres of latitude.
constexpr double kOutsideNorthDegrees = 0.004;
constexpr int kLegSeconds = 60;
constexpr double kStart = 1779000000;

// A walk that goes into the Medusa zone and out again twice, with a fix every second as a
// receiver gives: a minute standing outside, a minute walking in, a minute inside, a minute out.
Track InAndOutTwice() {
  const S2CellId::LatLon centre = S2CellId::FromToken(kMedusaZone).CenterLatLon();
  Track track;
  const double offsets[] = {1, 1, 0, 0, 1, 1, 0, 0, 1};
  for (size_t leg = 0; leg + 1 < std::size(offsets); ++leg) {
    for (int second = 0; second < kLegSeconds; ++second) {
      const double along = static_cast<double>(second) / kLegSeconds;
      const double north = offsets[leg] + (offsets[leg + 1] - offsets[leg]) * along;
      TrackPoint point;
      point.latitude = centre.lat + north * kOutsideNorthDegrees;
      point.longitude = centre.lon;
      point.time = kStart + kLegSeconds * leg + second;
      track.points.push_back(point);
    }
  }
  return track;
}

// A plan of `runs` runs per case, each the visit that `tour` makes by default.
StudyPlan Plan(std::vector<StudyCase> cases, int runs, int jobs) {
  return {.cases = std::move(cases),
          .runs = runs,
          .jobs = jobs,
          .progress = false,
          .visit = ResolveVisitArguments(VisitArguments{}).value()};
}

std::vector<CaseFigures> Study(const Track& track, const StudyPlan& plan) {
  Result<StudyRuns> runs = RunStudy(track, plan);
  EXPECT_TRUE(runs) << runs.error();
  std::vector<CaseFigures> cases;
  for (size_t i = 0; i < plan.cases.size(); ++i) {
    cases.push_back({plan.cases[i], StudyFigures(runs->trueVisits, runs->shows[i], runs->until)});
  }
  return cases;
}

TEST(Study, AWalkInAndOutOfOneZoneShowsItOncePerVisitWithoutNoise) {
  const StudyPlan plan = Plan({{0, 0, 0}, {0, 0, 16}}, 2, 1);
  for (const CaseFigures& c : Study(InAndOutTwice(), plan)) {
    SCOPED_TRACE(c.studyCase.zoneHoldSeconds);
    ASSERT_EQ(c.figures.size(), 2u);
    const Figures& medusa = c.figures.front();
    EXPECT_EQ(medusa.site, "Medusa");
    EXPECT_EQ(medusa.visits, 2);
    EXPECT_EQ(medusa.shownAtAll, 1.0);
    EXPECT_EQ(medusa.showsPerVisit, 1.0);
    EXPECT_EQ(medusa.falseShows, 0.0);
    EXPECT_EQ(medusa.absenceSeconds, 0.0);
    // The app sees a fix with its location service's next update, the controller at its next check.
    EXPECT_GT(medusa.delaySeconds, 0.0);
    EXPECT_LT(medusa.delaySeconds, 5.0);
    EXPECT_GE(medusa.lingerSeconds, c.studyCase.zoneHoldSeconds);
    EXPECT_LT(medusa.lingerSeconds, c.studyCase.zoneHoldSeconds + 5.0);
    EXPECT_EQ(c.figures.back().site, "total");
  }
}

// Site names reach the figures whole from the workers, whatever they hold.
TEST(Study, OneJobAndSeveralGiveTheSameFigures) {
  const std::string names[] = {"", "Bow \"Bridge\" of 'Stone' \\ 100% {x} \u00e9t\u00e9",
                               std::string(300, 'n')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const S2CellId::LatLon centre = S2CellId::FromToken(kMedusaZone).CenterLatLon();
    SiteEntry site{.name = name.empty() ? "Medusa" : name,
                   .lat = static_cast<float>(centre.lat),
                   .lon = static_cast<float>(centre.lon),
                   .zones = {std::string(kMedusaZone)}};
    if (!name.empty()) UseSiteTable(SiteTable::From({site}).value());
    StudyPlan plan = Plan({{5, 0, 0}, {5, 30, 8}}, 5, 1);
    const std::vector<CaseFigures> alone = Study(InAndOutTwice(), plan);
    EXPECT_EQ(alone.front().figures.front().site, site.name);
    plan.jobs = 3;
    EXPECT_EQ(StudyJson(Study(InAndOutTwice(), plan), plan.runs), StudyJson(alone, plan.runs));
    UseSiteTable(nullptr);
  }
}

TEST(Study, AWalkThatEntersNoZoneIsAnError) {
  Track away = InAndOutTwice();
  for (TrackPoint& point : away.points) point.latitude += 1;
  Result<StudyRuns> runs = RunStudy(away, Plan({{5, 0, 0}}, 2, 2));
  ASSERT_FALSE(runs);
  EXPECT_EQ(runs.error(),
            "the walk enters no zone of the site table, so there is nothing to study");
}

}  // namespace
}  // namespace sitewalk
