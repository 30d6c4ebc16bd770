#include "tracks/decimal.h"

#include "platform/decimal_reader.h"

namespace sitewalk {
namespace {

// Bounds the work a hostile file can ask for one field; no coordinate or accuracy needs more.
constexpr std::size_t kMaxDecimalLength = 64;

}  // namespace

std::optional<double> ReadTrackDecimal(std::string_view text) {
  if (text.size() > kMaxDecimalLength) return std::nullopt;
  return ReadDecimal(text, kPlainDecimal);
}

std::optional<double> ReadTrackUnsignedDecimal(std::string_view text) {
  if (text.size() > kMaxDecimalLength) return std::nullopt;
  return ReadDecimal(text, kUnsignedPlainDecimal);
}

std::string_view TrimXmlSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace sitewalk
