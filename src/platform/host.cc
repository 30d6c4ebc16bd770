/*
 * Gives hosts that do not override Note a standard error fallback.
 */
#include "platform/host.h"

#include "platform/note_sink.h"

namespace sitewalk {

void Host::Note(std::string_view note) {
  NoteOnStandardError(note);
}

}  // namespace sitewalk
