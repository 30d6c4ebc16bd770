#include "tracks/decimal.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace sitewalk {
namespace {

constexpr std::size_t kMaxDecimalLength = 64;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the text is digits with at most one point somewhere, at least one digit; pointAt is
// where the point is, npos without one.
bool IsUnsignedDecimal(std::string_view text, std::size_t& pointAt) {
  pointAt = std::string_view::npos;
  bool anyDigit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      anyDigit = true;
    } else if (text[i] == '.' && pointAt == std::string_view::npos) {
      pointAt = i;
    } else {
      return false;
    }
  }
  return anyDigit;
}

// strtod reads the decimal separator of the current C locale, so the point is swapped for it; the
// grammar has been checked already, so strtod can only read what we accepted.
double ConvertWithStrtod(std::string_view text, std::size_t pointAt) {
  constexpr std::size_t kMaxSeparatorLength = 8;
  char buffer[kMaxDecimalLength + kMaxSeparatorLength + 1];
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == pointAt) {
      std::string_view separator = std::localeconv()->decimal_point;
      if (separator.empty() || separator.size() > kMaxSeparatorLength) separator = ".";
      std::memcpy(buffer + length, separator.data(), separator.size());
      length += separator.size();
    } else {
      buffer[length++] = text[i];
    }
  }
  buffer[length] = '\0';
  return std::strtod(buffer, nullptr);
}

// Digits and a point already checked. When the digits make an integer below 2^53 and there are at
// most 22 after the point, both it and the power of ten are exact doubles, so one division rounds
// correctly; anything longer goes to strtod.
double ConvertChecked(std::string_view text, std::size_t pointAt) {
  constexpr std::uint64_t kMaxExact = std::uint64_t{1} << 53;
  constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t mantissa = 0;
  for (char c : text) {
    if (c == '.') continue;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    if (mantissa >= kMaxExact) return ConvertWithStrtod(text, pointAt);
  }
  std::size_t fractionDigits = pointAt == std::string_view::npos ? 0 : text.size() - pointAt - 1;
  if (fractionDigits >= std::size(kPowersOfTen)) return ConvertWithStrtod(text, pointAt);
  return static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
}

}  // namespace

std::optional<double> ParseUnsignedDecimal(std::string_view text) {
  std::size_t pointAt = 0;
  if (text.size() > kMaxDecimalLength || !IsUnsignedDecimal(text, pointAt)) return std::nullopt;
  return ConvertChecked(text, pointAt);
}

std::optional<double> ParseDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = text.front() == '-';
  std::string_view magnitude = text;
  if (negative || text.front() == '+') magnitude.remove_prefix(1);
  std::optional<double> value = ParseUnsignedDecimal(magnitude);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

std::string_view TrimXmlSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace sitewalk
