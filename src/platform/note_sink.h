#pragma once

#include <cstdio>
#include <functional>
#include <string_view>

namespace sitewalk {

// Where a host service tells the user something: each note is one line of text, without its
// newline ("cannot reach gpsd at localhost:2947 (...); retrying").
using NoteSink = std::function<void(std::string_view note)>;

// Writes `note` to `out` as the line "sitewalk: <note>".
void WriteNoteLine(std::FILE* out, std::string_view note);

// The sink of a command: each note as a line "sitewalk: <note>" on standard error.
void NoteOnStandardError(std::string_view note);

}  // namespace sitewalk
