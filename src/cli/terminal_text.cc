/*
 * Makes foreign text fit for terminal messages by escaping control characters, and measures text
 * for table columns.
 */
#include "cli/terminal_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitewalk {
namespace {

constexpr size_t kQuotedBytes = 40;

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::string ForTerminal(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (IsControl(byte)) {
      shown += fmt::format("\\x{:02x}", byte);
    } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // U+0080 to U+009F are encoded as 0xc2 plus one byte; both are shown, and the second is
      // skipped.
      shown += fmt::format("\\x{:02x}\\x{:02x}", byte, next);
      ++i;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

std::string QuotedForTerminal(std::string_view text) {
  // Cut before escaping, so the 40 bytes count input, and the result can be longer.
  std::string quoted = "\"" + ForTerminal(text.substr(0, kQuotedBytes));
  if (text.size() > kQuotedBytes) quoted += "...";
  return quoted + "\"";
}

size_t TerminalWidth(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Counts all but continuation bytes: "é" has two bytes and counts once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace sitewalk
