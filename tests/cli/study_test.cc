#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "cli/study_figures.h"
#include "cli/study_output.h"
#include "cli/study_runs.h"
#include "geofence/s2_cell_id.h"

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
  const StudyPlan plan{.cases = {{0, 0, 0}, {0, 0, 16}}, .runs = 2, .progress = false};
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

TEST(Study, OneJobAndSeveralGiveTheSameFigures) {
  StudyPlan plan{.cases = {{5, 0, 0}, {5, 30, 8}}, .runs = 5, .jobs = 1, .progress = false};
  const std::string alone = StudyJson(Study(InAndOutTwice(), plan), plan.runs);
  plan.jobs = 3;
  EXPECT_EQ(StudyJson(Study(InAndOutTwice(), plan), plan.runs), alone);
}

}  // namespace
}  // namespace sitewalk
