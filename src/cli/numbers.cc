#include "cli/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "cli/terminal_text.h"

namespace sitewalk {
namespace {

// Whether text is [+-]digits[.digits][(e|E)[+-]digits] with at least one digit in the mantissa.
bool IsPlainDecimal(std::string_view text) {
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

}  // namespace

Result<double> ParseDecimal(std::string_view text, std::string_view what) {
  std::string copy(text);
  if (!IsPlainDecimal(copy)) {
    return Result<double>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                 " is not a number");
  }
  errno = 0;
  double value = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) {
    return Result<double>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                 " is out of range");
  }
  return value;
}

Result<float> ParseDecimalFloat(std::string_view text, std::string_view what) {
  Result<double> wide = ParseDecimal(text, what);
  if (!wide) return Result<float>::Error(wide.error());
  std::string copy(text);
  errno = 0;
  float value = std::strtof(copy.c_str(), nullptr);
  if (std::isinf(value)) {
    return Result<float>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                " is out of range");
  }
  return value;
}

Result<long long> ParseInteger(std::string_view text, std::string_view what, long long min,
                               long long max) {
  std::string copy(text);
  size_t start = (!copy.empty() && (copy[0] == '+' || copy[0] == '-')) ? 1 : 0;
  bool digitsOnly = copy.size() > start;
  for (size_t i = start; i < copy.size(); ++i)
    digitsOnly = digitsOnly && copy[i] >= '0' && copy[i] <= '9';
  if (!digitsOnly) {
    return Result<long long>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                    " is not a whole number");
  }
  errno = 0;
  long long value = std::strtoll(copy.c_str(), nullptr, 10);
  if (errno == ERANGE || value < min || value > max) {
    return Result<long long>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                    " is not in " + std::to_string(min) + ".." +
                                    std::to_string(max));
  }
  return value;
}

Result<ScreenSize> ParseScreenSize(std::string_view text) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return Result<ScreenSize>::Error("screen size " + QuotedForTerminal(text) +
                                     " is not WIDTHxHEIGHT (for example 1080x2340)");
  }
  Result<long long> width = ParseInteger(text.substr(0, x), "screen width", 1, 100000);
  if (!width) return Result<ScreenSize>::Error(width.error());
  Result<long long> height = ParseInteger(text.substr(x + 1), "screen height", 1, 100000);
  if (!height) return Result<ScreenSize>::Error(height.error());
  return ScreenSize{static_cast<int>(*width), static_cast<int>(*height)};
}

}  // namespace sitewalk
