#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace sitewalk {

// Strict readers for numbers typed on the command line or in batch input: decimal notation (an
// optional sign, digits, an optional fraction and exponent), nothing before or after, finite.
// The error says what was expected and quotes the text.
Result<double> ParseNumber(std::string_view text, std::string_view what);
Result<float> ParseFloatNumber(std::string_view text, std::string_view what);
// The shortest text that ParseNumber reads back as `value` (finite), e.g. "2", "0.1", "1e+20":
// a default shown in the help and typed for an option that was not given.
std::string FormatNumber(double value);
// A whole number in [min, max].
Result<long long> ParseInteger(std::string_view text, std::string_view what, long long min,
                               long long max);

struct ScreenSize {
  int width;
  int height;
};
// "WxH" with each side 1..100000 pixels.
Result<ScreenSize> ParseScreenSize(std::string_view text);

}  // namespace sitewalk
