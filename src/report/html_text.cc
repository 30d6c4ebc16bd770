#include "report/html_text.h"

#include <array>
#include <cstdint>

namespace sitewalk {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The well-formed UTF-8 sequences by their first byte: the sequence's length and the range its
// second byte must lie in (later bytes are always 80..BF). This rules out overlong forms,
// surrogates and code points past U+10FFFF.
struct LeadByte {
  uint8_t first;
  uint8_t last;
  int length;
  uint8_t secondLow;
  uint8_t secondHigh;
};

constexpr std::array<LeadByte, 8> kLeadBytes = {{
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};

struct Escape {
  char c;
  std::string_view reference;
};

constexpr std::array<Escape, 5> kEscapes = {{
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
    {'\'', "&#39;"},
}};

bool ForbiddenControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// The length of the well-formed sequence at the start of `text`, or, when there is none, minus
// the number of bytes that began one (at least 1), all of which one U+FFFD replaces.
int SequenceLength(std::string_view text) {
  auto first = static_cast<unsigned char>(text[0]);
  for (const LeadByte& lead : kLeadBytes) {
    if (first < lead.first || first > lead.last) continue;
    for (int i = 1; i < lead.length; ++i) {
      if (static_cast<size_t>(i) >= text.size()) return -i;
      auto next = static_cast<unsigned char>(text[i]);
      uint8_t low = i == 1 ? lead.secondLow : 0x80;
      uint8_t high = i == 1 ? lead.secondHigh : 0xBF;
      if (next < low || next > high) return -i;
    }
    return lead.length;
  }
  return -1;
}

// C1 controls (U+0080..U+009F) and the noncharacters U+FFFE and U+FFFF.
bool ForbiddenSequence(std::string_view sequence) {
  return (sequence[0] == '\xC2' && static_cast<unsigned char>(sequence[1]) < 0xA0) ||
         sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF";
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  while (!text.empty()) {
    auto c = static_cast<unsigned char>(text[0]);
    if (c < 0x80) {
      text.remove_prefix(1);
      if (ForbiddenControl(c)) {
        out += kReplacement;
        continue;
      }
      bool escaped = false;
      for (const Escape& escape : kEscapes) {
        if (escape.c == static_cast<char>(c)) {
          out += escape.reference;
          escaped = true;
        }
      }
      if (!escaped) out += static_cast<char>(c);
      continue;
    }
    int length = SequenceLength(text);
    if (length < 0 || ForbiddenSequence(text.substr(0, length))) {
      out += kReplacement;
      text.remove_prefix(length < 0 ? -length : length);
      continue;
    }
    out += text.substr(0, length);
    text.remove_prefix(length);
  }
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

}  // namespace sitewalk
