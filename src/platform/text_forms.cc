#include "platform/text_forms.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace sitewalk {
namespace {

// The C library's printf and strtod read and write decimals exactly and round to nearest, ties
// to even, in every C library this builds with; they need neither iostreams nor a locale beyond
// the C one, whose decimal point the app never changes.

// A decimal: `digits` (no sign, no point, the first not 0) times ten to the power of `exponent`,
// counted from the last digit.
struct Decimal {
  uint64_t digits = 0;
  int count = 0;  // how many digits
  int exponent = 0;
};

uint64_t PowerOfTen(int n) {
  uint64_t power = 1;
  while (n-- > 0) power *= 10;
  return power;
}

// `value` (finite, above 0) rounded to `count` significant digits.
Decimal Rounded(double value, int count) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", count - 1, value);
  Decimal decimal;
  const char* at = text;
  for (; *at != 'e'; ++at) {
    if (*at != '.') decimal.digits = decimal.digits * 10 + static_cast<uint64_t>(*at - '0');
  }
  decimal.count = count;
  decimal.exponent = std::atoi(at + 1) - (count - 1);
  return decimal;
}

// The same decimal with its last digit one more or less, carried into a digit more or less.
Decimal Neighbour(Decimal decimal, int step) {
  decimal.digits = step > 0 ? decimal.digits + 1 : decimal.digits - 1;
  if (decimal.digits == PowerOfTen(decimal.count)) {
    decimal.digits /= 10;
    ++decimal.exponent;
  } else if (decimal.count > 1 && decimal.digits < PowerOfTen(decimal.count - 1)) {
    decimal.digits = decimal.digits * 10 + 9;
    --decimal.exponent;
  }
  return decimal;
}

// The decimal read back as a double and as `T`.
template <typename T>
double ValueOf(const Decimal& decimal, T* back) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.digits),
                decimal.exponent);
  const double value = std::strtod(text, nullptr);
  if constexpr (std::is_same_v<T, float>) {
    *back = std::strtof(text, nullptr);
  } else {
    *back = value;
  }
  return value;
}

// The powers of ten that are doubles exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// `digits` times ten to the power of `exponent` (within +-22), rounded once to a double.
double Scaled(double digits, int exponent) {
  return exponent >= 0 ? digits * kExactPowersOfTen[exponent]
                       : digits / kExactPowersOfTen[-exponent];
}

// Whether `digits` times ten to the power of `exponent` reads back as `value`: the double nearest
// to that decimal rounds to the same float as the decimal itself unless it lies exactly halfway
// between two floats (then nothing, for the exact reading to settle).
std::optional<bool> ReadsBackAs(uint64_t digits, int exponent, float value) {
  const double near = Scaled(static_cast<double>(digits), exponent);
  const float rounded = static_cast<float>(near);
  if (static_cast<double>(rounded) != near) {
    const float beyond = std::nextafter(rounded, near > rounded ? INFINITY : 0.0f);
    if (near - rounded == static_cast<double>(beyond) - near) return std::nullopt;
  }
  return rounded == value;
}

// Shortest for the floats of everyday sizes in double arithmetic, which is exact where it is
// used; nothing where it cannot be sure, for the exact decimal reading to answer.
std::optional<Decimal> QuickShortest(float value) {
  const double exact = value;
  int firstDigit = static_cast<int>(std::floor(std::log10(exact)));
  if (firstDigit < -12 || firstDigit > 12) return std::nullopt;
  if (Scaled(exact, -firstDigit) < 1) --firstDigit;
  if (Scaled(exact, -firstDigit) >= 10) ++firstDigit;
  for (int count = 1; count <= std::numeric_limits<float>::max_digits10; ++count) {
    const int scale = count - 1 - firstDigit;
    const double scaled = Scaled(exact, scale);
    const double nearest = std::nearbyint(scaled);
    // Near a tie the scaled value's rounding may have picked the wrong neighbour.
    if (std::fabs(std::fabs(scaled - nearest) - 0.5) < 1e-6) return std::nullopt;
    const auto digits = static_cast<uint64_t>(nearest);
    // Of the nearest and, just above a power of two, its neighbours: the first that reads back.
    for (uint64_t candidate : {digits, digits - 1, digits + 1}) {
      const std::optional<bool> back = ReadsBackAs(candidate, -scale, value);
      if (!back) return std::nullopt;
      if (*back) return Decimal{candidate, count, -scale};
    }
  }
  return std::nullopt;
}

// The fewest digits that read back as `value` (finite, above 0); of several, the nearest.
template <typename T>
Decimal Shortest(T value) {
  if constexpr (std::is_same_v<T, float>) {
    if (const std::optional<Decimal> quick = QuickShortest(value)) return *quick;
  }
  constexpr int kEnough = std::numeric_limits<T>::max_digits10;
  const double exact = value;
  for (int count = 1;; ++count) {
    const Decimal nearest = Rounded(exact, count);
    T back = 0;
    ValueOf(nearest, &back);
    if (back == value || count >= kEnough) return nearest;
    // Just above a power of two the values below are closer together than those above, so a
    // neighbour of the nearest decimal may read back where the nearest does not.
    std::optional<Decimal> best;
    double bestDistance = INFINITY;
    for (int step : {-1, 1}) {
      const Decimal candidate = Neighbour(nearest, step);
      const double distance = std::fabs(ValueOf(candidate, &back) - exact);
      if (back == value && distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
    }
    if (best) return *best;
  }
}

void AppendExponent(std::string& out, int exponent) {
  char text[16];
  std::snprintf(text, sizeof text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  out += text;
}

// `decimal` in fixed notation, or with an exponent when its first digit is below the fourth
// decimal or at the sixteenth integer digit or above.
void AppendGeneral(std::string& out, Decimal decimal) {
  while (decimal.digits >= 10 && decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    ++decimal.exponent;
  }
  const std::string digits = std::to_string(decimal.digits);
  const int count = static_cast<int>(digits.size());
  const int firstDigitExponent = decimal.exponent + count - 1;
  if (firstDigitExponent < -4 || firstDigitExponent >= 16) {
    out += digits[0];
    if (count > 1) out.append(".").append(digits, 1);
    AppendExponent(out, firstDigitExponent);
  } else if (decimal.exponent >= 0) {
    out.append(digits).append(static_cast<size_t>(decimal.exponent), '0');
  } else if (firstDigitExponent >= 0) {
    const size_t integerDigits = static_cast<size_t>(firstDigitExponent + 1);
    out.append(digits, 0, integerDigits).append(".").append(digits, integerDigits);
  } else {
    out.append("0.").append(static_cast<size_t>(-firstDigitExponent - 1), '0').append(digits);
  }
}

template <typename T>
std::string FormatShortest(T value) {
  std::string out = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return out + "nan";
  if (std::isinf(value)) return out + "inf";
  if (value == 0) return out + "0";
  AppendGeneral(out, Shortest(std::fabs(value)));
  return out;
}

}  // namespace

std::string FormatPosition(glm::vec3 position) {
  char text[160];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(position.x),
                static_cast<double>(position.y), static_cast<double>(position.z));
  return text;
}

std::string FormatFloat(float value) {
  return FormatShortest(value);
}

std::string FormatDouble(double value) {
  return FormatShortest(value);
}

std::string FormatSignificant(double value, int digits) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

}  // namespace sitewalk
