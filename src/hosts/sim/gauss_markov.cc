#include "hosts/sim/gauss_markov.h"

#include <cmath>

#include "platform/portable_math.h"

namespace sitewalk {
namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Random::NextBits() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

double Random::NextUniform() {
  return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

double Random::NextGaussian() {
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  // The polar method needs no sine or cosine; its log is the portable one, since the C libraries'
  // logs differ in the last bit between builds. sqrt is exact on every IEEE host.
  double u = 0, v = 0, s = 0;
  do {
    u = 2 * NextUniform() - 1;
    v = 2 * NextUniform() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  const double factor = std::sqrt(-2 * portable::Log(s) / s);
  spare_ = v * factor;
  hasSpare_ = true;
  return u * factor;
}

double GaussMarkov::Next(Random& random, double dtSeconds) {
  const double w = random.NextGaussian();
  if (!started_ || tau_ <= 0) {
    started_ = true;
    value_ = sigma_ * w;
    return value_;
  }
  const double a = portable::Exp(-dtSeconds / tau_);
  value_ = a * value_ + sigma_ * std::sqrt(1 - a * a) * w;
  return value_;
}

}  // namespace sitewalk
