#pragma once

#include <string>
#include <string_view>

namespace sitewalk {

// The rules for the text of a site file that reaches a log line, a screen or a URL.

// Whether `text` is UTF-8 that shows as it reads: no control characters (C0, DEL, C1), no
// line or paragraph separators and no bidirectional controls, any of which would let a name
// forge a log line or draw itself reversed.
bool IsPrintableText(std::string_view text);
inline constexpr std::string_view kPrintableTextRule =
    "printable text (no control or bidirectional characters)";

// The characters a plain file name may not hold: each leads out of the site file's folder or
// makes a URL name something other than that file.
inline constexpr std::string_view kFileNameForbidden = "/\\:?#%";

// Whether `name` is a plain file name in the site file's folder: printable text with none of
// kFileNameForbidden and no "..", so no scheme, host or path can reach another place.
bool IsPlainFileName(std::string_view name);
inline constexpr std::string_view kPlainFileNameRule =
    "a plain file name in the site file's folder (no '/', '\\', ':', '?', '#', '%' or '..')";

// `text` for a message: as it is when printable, else with each control byte, and each byte of
// a text that is not printable beyond ASCII, as \xNN.
std::string ShownText(std::string_view text);

}  // namespace sitewalk
