/*
 * Decides which text may be shown or used as a file name, and escapes text for messages.
 * IsPrintableText decodes the bytes one code point at a time and stops at the first that is
 * malformed or hidden. The other two public functions build on its verdict.
 */
#include "sites/site_text.h"

#include <cstdint>
#include <cstdio>

namespace sitewalk {
namespace {

bool IsHidden(uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
         code == 0x200F || code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

bool IsPrintableText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    if (length == 0 || i + length > text.size()) return false;
    // The mask strips the length bits from the lead byte, and each following byte adds six bits:
    // E2 80 AE gives 2, then 0x80, then 0x202E, which IsHidden refuses.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (IsHidden(code)) return false;
    i += length;
  }
  return true;
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && IsPrintableText(name) &&
         name.find_first_of(kFileNameForbidden) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

std::string ShownText(std::string_view text) {
  const bool printable = IsPrintableText(text);
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The verdict covers the whole text, so one malformed sequence also turns well-formed
    // non-ASCII letters elsewhere in it into escapes.
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !printable)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace sitewalk
