#include "platform/portable_math.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace sitewalk::portable {
namespace {

// pi/2 in three parts: the first two have 33 significant bits, so that k times either is exact
// for every |k| < 2^20.
constexpr double kPiOver2Part1 = 0x1.921fb544p+0;
constexpr double kPiOver2Part2 = 0x1.0b4611a6p-34;
constexpr double kPiOver2Part3 = 0x1.3198a2e037073p-69;
constexpr double k2OverPi = 0x1.45f306dc9c883p-1;
// pi, pi/2, pi/4 and atan(1/2) as a double and the rest.
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiLow = 0x1.1a62633145c07p-53;
constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
constexpr double kPiOver2Low = 0x1.1a62633145c07p-54;
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kPiOver4Low = 0x1.1a62633145c07p-55;
constexpr double kAtanHalf = 0x1.dac670561bb4fp-2;
constexpr double kAtanHalfLow = 0x1.a2b7f222f65e2p-56;
// ln 2 with 32 significant bits, so that k times it is exact, and the rest.
constexpr double kLn2High = 0x1.62e42feep-1;
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
constexpr double k1OverLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;

// Taylor coefficients, each a quotient the compiler rounds correctly on every build.
// A double-double: hi + lo, |lo| at most half a unit in the last place of hi. The leading terms of
// the sine and cosine series go through these, so that their results are the correctly rounded
// ones but for rare ties, as the C library's mostly are.
struct Double2 {
  double hi = 0;
  double lo = 0;
};

constexpr Double2 TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Veltkamp's split into halves of 26 bits, whose products are exact.
constexpr Double2 Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

constexpr Double2 TwoProduct(double a, double b) {
  const double p = a * b;
  const Double2 x = Split(a), y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr Double2 Add(Double2 a, Double2 b) {
  const Double2 s = TwoSum(a.hi, b.hi);
  return TwoSum(s.hi, s.lo + a.lo + b.lo);
}

constexpr Double2 Multiply(Double2 a, Double2 b) {
  const Double2 p = TwoProduct(a.hi, b.hi);
  return TwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// 1/n as a double-double.
constexpr Double2 Reciprocal(double n) {
  const double hi = 1.0 / n;
  const Double2 back = TwoProduct(hi, n);
  return {hi, ((1.0 - back.hi) - back.lo) / n};
}

constexpr Double2 Negated(Double2 a) {
  return {-a.hi, -a.lo};
}

// Taylor coefficients: the two leading ones of each series as double-doubles, the rest as
// quotients the compiler rounds correctly on every build.
constexpr Double2 kSin3 = Negated(Reciprocal(6));
constexpr Double2 kSin5 = Reciprocal(120);
constexpr double kSinRest[] = {-1.0 / 5040,      1.0 / 362880,         -1.0 / 39916800,
                               1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000};
constexpr Double2 kCos4 = Reciprocal(24);
constexpr Double2 kCos6 = Negated(Reciprocal(720));
constexpr double kCosRest[] = {1.0 / 40320,        -1.0 / 3628800,       1.0 / 479001600,
                               -1.0 / 87178291200, 1.0 / 20922789888000, -1.0 / 6402373705728000};

constexpr std::array<double, 15> ExpCoefficients() {
  std::array<double, 15> coefficients{};
  double factorial = 1;
  for (int n = 0; n < 15; ++n) {
    coefficients[n] = 1.0 / factorial;
    factorial *= n + 1;
  }
  return coefficients;
}
constexpr std::array<double, 15> kExpCoefficients = ExpCoefficients();

template <size_t N>
double Horner(const double (&coefficients)[N], double z) {
  double sum = coefficients[N - 1];
  for (size_t i = N - 1; i-- > 0;) sum = coefficients[i] + z * sum;
  return sum;
}

// sin and cos of r + tail, |r| <= pi/4 or so: the series' leading terms in double-double.
double SinKernel(double r, double tail) {
  const Double2 x{r, tail};
  const Double2 z = Multiply(x, x);
  const double rest = Horner(kSinRest, z.hi);
  const Double2 w = Add(kSin3, Multiply(z, Add(kSin5, {z.hi * rest, 0})));
  const Double2 sin = Add(x, Multiply(Multiply(x, z), w));
  return sin.hi + sin.lo;
}

double CosKernel(double r, double tail) {
  const Double2 x{r, tail};
  const Double2 z = Multiply(x, x);
  const double rest = Horner(kCosRest, z.hi);
  const Double2 w = Add(kCos4, Multiply(z, Add(kCos6, {z.hi * rest, 0})));
  const Double2 cos = Add({1.0, 0}, Add(Multiply(z, {-0.5, 0}), Multiply(Multiply(z, z), w)));
  return cos.hi + cos.lo;
}

// x = k pi/2 + (r + tail), |r| <= pi/4 or so; the quadrant k mod 4.
int Reduce(double x, double& r, double& tail) {
  const double k = std::nearbyint(x * k2OverPi);
  const double a = x - k * kPiOver2Part1;
  const double b = a - k * kPiOver2Part2;
  const double c = k * kPiOver2Part3;
  r = b - c;
  tail = ((a - b) - k * kPiOver2Part2) + ((b - r) - c);
  return static_cast<int>(static_cast<long long>(k) & 3);
}

// atan(t) for 0 <= t <= 1: below 7/16 by its series, above from 1/2 or 1 as atan t = atan c +
// atan((t - c) / (1 + t c)), where t - c is exact and u stays within 0.19; terms to u^43 are
// enough for |u| <= 7/16.
double AtanUnit(double t) {
  double base = 0, baseLow = 0, u = t;
  if (t >= 0.6875) {
    u = (t - 1.0) / (1.0 + t);
    base = kPiOver4;
    baseLow = kPiOver4Low;
  } else if (t >= 0.4375) {
    u = (t - 0.5) / (1.0 + 0.5 * t);
    base = kAtanHalf;
    baseLow = kAtanHalfLow;
  }
  const double z = u * u;
  double sum = 0;
  for (int n = 43; n >= 3; n -= 2) sum = ((n & 2) ? -1.0 : 1.0) / n + z * sum;
  return base + (baseLow + (u + u * z * sum));
}

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return x;
  double r = 0, tail = 0;
  switch (Reduce(x, r, tail)) {
    case 0:
      return SinKernel(r, tail);
    case 1:
      return CosKernel(r, tail);
    case 2:
      return -SinKernel(r, tail);
    default:
      return -CosKernel(r, tail);
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return 1.0;
  double r = 0, tail = 0;
  switch (Reduce(x, r, tail)) {
    case 0:
      return CosKernel(r, tail);
    case 1:
      return -SinKernel(r, tail);
    case 2:
      return -CosKernel(r, tail);
    default:
      return SinKernel(r, tail);
  }
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ax = std::fabs(x), ay = std::fabs(y);
  double angle = 0;
  if (ay == 0) {
    angle = std::signbit(x) ? kPi : 0.0;
  } else if (ax == 0 || std::isinf(ay)) {
    angle = std::isinf(ax) ? kPiOver2 / 2 * (std::signbit(x) ? 3 : 1) : kPiOver2;
  } else if (std::isinf(ax)) {
    angle = std::signbit(x) ? kPi : 0.0;
  } else if (ay <= ax) {
    const double a = AtanUnit(ay / ax);
    angle = std::signbit(x) ? kPi + (kPiLow - a) : a;
  } else {
    const double a = AtanUnit(ax / ay);
    angle = std::signbit(x) ? kPiOver2 + (kPiOver2Low + a) : kPiOver2 + (kPiOver2Low - a);
  }
  return std::copysign(angle, y);
}

double Log(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  int e = 0;
  double m = std::frexp(x, &e);  // [0.5, 1)
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  // log(1 + f) = 2 atanh s = f - f^2/2 + s (f^2/2 + R), s = f / (2 + f), R = 2s^2/3 + 2s^4/5 +
  // ...; |s| <= 0.1716 needs terms to s^22.
  const double f = m - 1.0;
  const double s = f / (2.0 + f);
  const double z = s * s;
  double sum = 0;
  for (int n = 23; n >= 3; n -= 2) sum = 2.0 / n + z * sum;
  const double halfSquare = 0.5 * f * f;
  const double logM = f - (halfSquare - s * (halfSquare + z * sum));
  const double k = static_cast<double>(e);
  return k * kLn2High + (logM + k * kLn2Low);
}

double Exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
  if (x < -745.1332191019412) return 0.0;
  const double k = std::nearbyint(x * k1OverLn2);
  const double hi = x - k * kLn2High;
  const double lo = k * kLn2Low;
  const double r = hi - lo;
  const double tail = (hi - r) - lo;
  // e^r = 1 + r + r^2 (1/2! + r/3! + ...): |r| <= 0.347 needs terms to r^14.
  double sum = 0;
  for (int n = 14; n >= 2; --n) sum = kExpCoefficients[n] + r * sum;
  const double value = 1.0 + (r + (tail + r * r * sum));
  return std::ldexp(value, static_cast<int>(k));
}

double Hypot(double x, double y) {
  if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<double>::infinity();
  if (std::isnan(x) || std::isnan(y)) return x + y;
  double a = std::fabs(x), b = std::fabs(y);
  if (a < b) std::swap(a, b);
  if (a == 0) return 0;
  // Scaled by a power of two near 1/a, exactly, so that the squares neither overflow nor vanish.
  int e = 0;
  std::frexp(a, &e);
  a = std::ldexp(a, -e);
  b = std::ldexp(b, -e);
  return std::ldexp(std::sqrt(a * a + b * b), e);
}

}  // namespace sitewalk::portable
