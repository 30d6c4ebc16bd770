#pragma once

#include <string>
#include <string_view>

namespace sitewalk {

// Appends `text` to `out` so that it reads as itself in HTML text and in a quoted attribute
// value: & < > " ' become character references; bytes that are not well-formed UTF-8 and the
// control characters HTML forbids (all but tab, line feed and carriage return) become U+FFFD.
void AppendEscaped(std::string& out, std::string_view text);

std::string Escaped(std::string_view text);

}  // namespace sitewalk
