#include "platform/decimal_reader.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace sitewalk {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Where the parts of a number in the grammar begin; npos for a part that is not there.
struct DecimalParts {
  std::size_t digitsAt = 0;  // after the sign
  std::size_t pointAt = std::string_view::npos;
  std::size_t exponentAt = std::string_view::npos;  // the 'e' or 'E'
};

std::optional<DecimalParts> Split(std::string_view text, DecimalGrammar grammar) {
  DecimalParts parts;
  std::size_t i = 0;
  if (grammar.sign && i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  parts.digitsAt = i;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      anyDigit = true;
    } else if (text[i] == '.' && parts.pointAt == std::string_view::npos) {
      parts.pointAt = i;
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i == text.size()) return parts;
  if (!grammar.exponent || (text[i] != 'e' && text[i] != 'E')) return std::nullopt;
  parts.exponentAt = i++;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t exponentDigits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == exponentDigits || i != text.size()) return std::nullopt;
  return parts;
}

// strtod reads the decimal separator of the current C locale, so the point is swapped for it; the
// grammar has been checked already, so strtod can only read what we accepted.
double ConvertWithStrtod(std::string_view text, std::size_t pointAt) {
  std::string copy;
  copy.reserve(text.size() + 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == pointAt) {
      const char* separator = std::localeconv()->decimal_point;
      copy += separator != nullptr && *separator != '\0' ? separator : ".";
    } else {
      copy += text[i];
    }
  }
  return std::strtod(copy.c_str(), nullptr);
}

// When the digits make an integer below 2^53 and there are at most 22 after the point, both it and
// the power of ten are exact doubles, so one division rounds correctly; anything else goes to
// strtod.
double Convert(std::string_view text, const DecimalParts& parts) {
  if (parts.exponentAt != std::string_view::npos) return ConvertWithStrtod(text, parts.pointAt);
  constexpr std::uint64_t kMaxExact = std::uint64_t{1} << 53;
  constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t mantissa = 0;
  for (std::size_t i = parts.digitsAt; i < text.size(); ++i) {
    if (i == parts.pointAt) continue;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (mantissa >= kMaxExact) return ConvertWithStrtod(text, parts.pointAt);
  }
  std::size_t fractionDigits =
      parts.pointAt == std::string_view::npos ? 0 : text.size() - parts.pointAt - 1;
  if (fractionDigits >= std::size(kPowersOfTen)) return ConvertWithStrtod(text, parts.pointAt);
  double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
  return text.front() == '-' ? -magnitude : magnitude;
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text, DecimalGrammar grammar) {
  std::optional<DecimalParts> parts = Split(text, grammar);
  if (!parts) return std::nullopt;
  return Convert(text, *parts);
}

}  // namespace sitewalk
