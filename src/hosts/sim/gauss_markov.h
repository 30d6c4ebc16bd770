#pragma once

#include <cstdint>

namespace sitewalk {

// A small generator of our own (xoshiro256**, seeded through splitmix64): the same seed gives the
// same numbers on every standard library and every host, which the library's engines and
// distributions do not promise.
class Random {
 public:
  explicit Random(uint64_t seed);

  uint64_t NextBits();
  // Uniform in [0, 1), 53 bits.
  double NextUniform();
  // Standard normal (mean 0, standard deviation 1), by the polar method.
  double NextGaussian();

 private:
  uint64_t state_[4];
  bool hasSpare_ = false;
  double spare_ = 0;
};

// A first-order Gauss–Markov error: stationary with mean 0 and standard deviation `sigma`, and
// correlated exp(-lag / tau) between two values `lag` seconds apart. With tau 0 every value is
// independent of the previous one.
class GaussMarkov {
 public:
  GaussMarkov(double sigma, double tauSeconds) : sigma_(sigma), tau_(tauSeconds) {}

  // The error `dtSeconds` after the previous value (the first value is drawn from the stationary
  // distribution, whatever `dtSeconds`).
  double Next(Random& random, double dtSeconds);

 private:
  double sigma_;
  double tau_;
  double value_ = 0;
  bool started_ = false;
};

}  // namespace sitewalk
