/*
 * Reads numbers and screen sizes from typed text and formats doubles back into text.
 * ParseFloatNumber first lets ParseNumber judge the text, and ParseScreenSize hands each side to
 * ParseInteger, so the errors keep one form: what was read, the quoted text and the reason.
 */
#include "cli/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "cli/terminal_text.h"
#include "platform/decimal_reader.h"

namespace sitewalk {

Result<double> ParseNumber(std::string_view text, std::string_view what) {
  std::optional<double> value = ReadDecimal(text, kScientificDecimal);
  if (!value) {
    return Result<double>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                 " is not a number");
  }
  if (std::isinf(*value)) {
    return Result<double>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                 " is out of range");
  }
  return *value;
}

Result<float> ParseFloatNumber(std::string_view text, std::string_view what) {
  Result<double> wide = ParseNumber(text, what);
  if (!wide) return wide.status();
  // Read again rather than narrowed, which could round twice.
  std::string copy(text);
  float value = std::strtof(copy.c_str(), nullptr);
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so strtof gives
  // infinity and the text is refused here.
  if (std::isinf(value)) {
    return Result<float>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                " is out of range");
  }
  return value;
}

std::string FormatNumber(double value) {
  return fmt::format("{}", value);
}

Result<long long> ParseInteger(std::string_view text, std::string_view what, long long min,
                               long long max) {
  std::string copy(text);
  size_t start = (!copy.empty() && (copy[0] == '+' || copy[0] == '-')) ? 1 : 0;
  // A sign alone is refused: "-" has size 1 and start 1. Empty text fails as 0 > 0. The digit
  // check is needed because strtoll skips leading spaces and stops quietly at the first other
  // character.
  bool digitsOnly = copy.size() > start;
  for (size_t i = start; i < copy.size(); ++i)
    digitsOnly = digitsOnly && copy[i] >= '0' && copy[i] <= '9';
  if (!digitsOnly) {
    return Result<long long>::Error(std::string(what) + " " + QuotedForTerminal(text) +
                                    " is not a whole number");
  }
  // strtoll does not reset errno on success, so an old ERANGE would look like an overflow.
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
  // Splits at the first 'x': "10x20x30" leaves "20x30" as the height, which ParseInteger refuses.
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
