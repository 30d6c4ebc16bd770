#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "sites/site_value.h"

namespace sitewalk {

// How much a JSON text may hold. The reader refuses more before it builds anything deeper or
// larger, so that a hostile file costs no more than its own bytes to reject.
struct JsonLimits {
  size_t maxDepth = 32;        // arrays and objects inside one another, the outermost counted
  size_t maxItems = 10000;     // members of one object or items of one array
  size_t maxValues = 1000000;  // values in the whole text
};

// `text` (UTF-8 JSON, RFC 8259) as a value, object members in their order. A failure is one line:
// "not JSON: at byte N" (N from 1; one past the end for a text that stops early), or the limit
// that was passed and the byte where.
Result<SiteValue> ReadJson(std::string_view text, const JsonLimits& limits = {});

// `value` as JSON text indented by two spaces, each member and item on a line of its own, numbers
// in the shortest form that reads back as the same double.
std::string WriteJson(const SiteValue& value);

// `text` quoted as a JSON string at the end of `out`: quote, backslash, newline, tab and carriage
// return by their short escapes, the other control bytes as \u00XX, every other byte as it is.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace sitewalk
