#pragma once

#include <optional>
#include <string_view>

namespace sitewalk {

// Reads a decimal number as track files write it, the whole text and nothing else: an optional
// sign, digits, an optional point with digits ("44.5", "-.5", "12."). No spaces, exponents,
// commas, "inf" or "nan"; at most 64 characters. Independent of the C locale. Returns nothing for
// anything else.
std::optional<double> ReadTrackDecimal(std::string_view text);

// The same without a sign: only digits and one point.
std::optional<double> ReadTrackUnsignedDecimal(std::string_view text);

// The text without leading and trailing XML white space (space, tab, CR, LF).
std::string_view TrimXmlSpace(std::string_view text);

}  // namespace sitewalk
