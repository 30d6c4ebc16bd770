/*
 * Prints notes as prefixed lines.
 */
#include "platform/note_sink.h"

namespace sitewalk {

void WriteNoteLine(std::FILE* out, std::string_view note) {
  // A string_view need not end in a null, hence the precision.
  std::fprintf(out, "sitewalk: %.*s\n", static_cast<int>(note.size()), note.data());
}

void NoteOnStandardError(std::string_view note) {
  WriteNoteLine(stderr, note);
}

}  // namespace sitewalk
