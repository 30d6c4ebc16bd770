#include "hosts/sim/gauss_markov.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sitewalk {
namespace {

constexpr int kDraws = 200000;

struct Moments {
  double mean = 0;
  double deviation = 0;
  double correlationAtLag = 0;
};

// The mean, the standard deviation and the correlation `lag` draws apart.
Moments Measure(const std::vector<double>& values, size_t lag) {
  Moments m;
  for (double v : values) m.mean += v;
  m.mean /= values.size();
  double variance = 0, covariance = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    variance += (values[i] - m.mean) * (values[i] - m.mean);
    if (i + lag < values.size()) covariance += (values[i] - m.mean) * (values[i + lag] - m.mean);
  }
  m.deviation = std::sqrt(variance / values.size());
  m.correlationAtLag = (covariance / (values.size() - lag)) / (variance / values.size());
  return m;
}

TEST(Random, TheSameSeedGivesTheSameNumbersAndAnotherSeedOthers) {
  Random a(7), b(7), c(8);
  for (int i = 0; i < 1000; ++i) {
    const double x = a.NextGaussian();
    EXPECT_EQ(x, b.NextGaussian());
    EXPECT_NE(x, c.NextGaussian());
  }
}

// The noise of a seed is the same on the native and the browser build: this suite runs on both.
TEST(Random, GivesThePinnedBitsOnEveryBuild) {
  Random random(7);
  EXPECT_EQ(random.NextGaussian(), 0x1.edc0d635eea0bp-1);
  EXPECT_EQ(random.NextGaussian(), -0x1.1052212a30fdep+0);
  EXPECT_EQ(random.NextGaussian(), -0x1.3739755916c21p-2);
  GaussMarkov drift(5, 30);
  Random seeded(7);
  EXPECT_EQ(drift.Next(seeded, 2), 0x1.349885e1b5247p+2);
  EXPECT_EQ(drift.Next(seeded, 2), 0x1.50daa61bc1a9dp+1);
}

TEST(Random, UniformsStayInTheHalfOpenUnitInterval) {
  Random random(3);
  for (int i = 0; i < kDraws; ++i) {
    const double u = random.NextUniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(GaussMarkov, MeanDeviationAndCorrelationAtLagTauMatchTheModel) {
  struct Case {
    double sigma;
    double tau;
    double step;
    double correlationAtTau;  // exp(-1) for a drift, 0 for independent fixes
  };
  const Case cases[] = {
      {5.0, 0.0, 1.0, 0.0},
      {2.0, 30.0, 1.0, std::exp(-1.0)},
      {10.0, 10.0, 0.5, std::exp(-1.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sigma " << c.sigma << " tau " << c.tau);
    Random random(42);
    GaussMarkov error(c.sigma, c.tau);
    std::vector<double> values;
    for (int i = 0; i < kDraws; ++i) values.push_back(error.Next(random, c.step));
    const size_t lag = c.tau > 0 ? static_cast<size_t>(c.tau / c.step) : 1;
    const Moments m = Measure(values, lag);
    // Correlated draws carry less information: the tolerances allow for the effective count.
    EXPECT_NEAR(m.mean, 0.0, 0.05 * c.sigma);
    EXPECT_NEAR(m.deviation, c.sigma, 0.03 * c.sigma);
    EXPECT_NEAR(m.correlationAtLag, c.correlationAtTau, 0.05);
  }
}

}  // namespace
}  // namespace sitewalk
