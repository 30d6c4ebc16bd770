#pragma once

#include <optional>
#include <string_view>

namespace sitewalk {

// The forms of decimal number a reader accepts. Every form is digits with at most one point and at
// least one digit ("44.5", ".5", "12."), the whole text and nothing else: no spaces, commas,
// hexadecimal, "inf" or "nan".
struct DecimalGrammar {
  bool sign;      // an optional leading '+' or '-'
  bool exponent;  // an optional (e|E)[+-]digits after the digits
};

inline constexpr DecimalGrammar kPlainDecimal{true, false};
inline constexpr DecimalGrammar kUnsignedPlainDecimal{false, false};
inline constexpr DecimalGrammar kScientificDecimal{true, true};
inline constexpr DecimalGrammar kUnsignedScientificDecimal{false, true};

// The text read in that grammar, rounded to nearest as the C library rounds and independent of
// the C locale. A magnitude beyond double reads as infinity with its sign, one below the smallest
// double as zero or a subnormal. Nothing for text outside the grammar.
std::optional<double> ReadDecimal(std::string_view text, DecimalGrammar grammar);

}  // namespace sitewalk
