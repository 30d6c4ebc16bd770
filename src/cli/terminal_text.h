#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sitewalk {

// Text from the command line, a file or a typed line as it goes into a message on the terminal:
// control characters (C0, DEL and the C1 range as UTF-8 encodes it) shown as \xNN, so that no
// input can move the cursor, clear the screen or cut the line; everything else as it is.
std::string ForTerminal(std::string_view text);

// The same in double quotes, shortened to its first 40 bytes and "..." when longer.
std::string QuotedForTerminal(std::string_view text);

// The columns `text` takes in a table on the terminal: one per code point of its UTF-8, which is
// also how the tables' padding counts.
size_t TerminalWidth(std::string_view text);

}  // namespace sitewalk
